#pragma once

// The target-slot chooser behind SET CURRENT: the user types the name under
// which the edit buffer is stored and picks which of the 300 plug-in bank
// slots it replaces, from a menu of every slot with its program name. The
// chooser itself stores nothing; its page does, on OK. While it is shown its
// name field holds the keys: Return answers OK, Escape CANCEL, and no key
// reaches the preset manager behind it.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KeysBack.h"
#include "controls/KitListeners.h"
#include "controls/LibBut.h"
#include "controls/TextField.h"
#include "library/PageMenus.h"

class QuorelAudioProcessor;

class textSetCurListener
{
public:
    virtual ~textSetCurListener() = default;
    virtual void SetCur_Action_OK (int slot) = 0;
    virtual void SetCur_Action_CANCEL() = 0;
};

class TextSetCurCont : public juce::Component,
                       public LibButListener,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int okId = 1201;
    static constexpr int cancelId = 1202;
    static constexpr int firstSlotItem = 1000;

    explicit TextSetCurCont (QuorelAudioProcessor* processor);
    ~TextSetCurCont() override;

    void addListener (textSetCurListener* listener);

    // 1201 answers SetCur_Action_OK (targetSlot), 1202 SetCur_Action_CANCEL.
    void LibBut_Clicked (LibBut* button, int id) override;
    void LibBut_Enter (LibBut*, int) override {}
    void LibBut_Exit (LibBut*, int) override {}

    // The slot menu: items 1000 + i, "i+1    name of record i".
    juce::PopupMenu buildSlotMenu() const;
    // A menu answer: r >= 1000 chooses slot r - 1000; anything else nothing.
    void applyMenuResult (int result);
    // "n    name" for a slot, n counted from 1.
    juce::String slotTextFor (int slot) const;
    // Opens the slot menu when (x, y) lies strictly inside the slot box.
    void pressAt (int x, int y);

    // The name the program is stored under, all of it selected (typing
    // replaces it), no longer than a program name holds.
    void openName (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return true; }
    void resized() override;
    void visibilityChanged() override;

    QuorelAudioProcessor* processor;
    std::unique_ptr<TextField> nameEditor;
    juce::Colour backgroundColour { 0xFF191919 };
    juce::Rectangle<int> slotBox { 0, 140, 280, 30 };
    int targetSlot = 0;
    std::unique_ptr<LibBut> okButton, cancelButton;
    juce::String slotText;

    // How the slot menu is shown; tests replace it to script the choice.
    PageMenus::Shower showMenu;

private:
    void answerOk();
    void answerCancel();

    KitListenerList<textSetCurListener> listeners;
    KeysHeld keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};
