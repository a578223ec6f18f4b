#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

#include "controls/KeysBack.h"
#include "controls/KitListeners.h"
#include "controls/LibBut.h"
#include "controls/TextField.h"

class QuorelAudioProcessor;

// Told which button of the text-input dialog was pressed, with the two
// numbers the owner handed in when it showed the dialog.
class textmsgListener
{
public:
    virtual ~textmsgListener() {}
    virtual void Msg_Action_OK (int id1, int id2) = 0;
    virtual void Msg_Action_NO (int id1, int id2) = 0;
    virtual void Msg_Action_CANCEL (int id1, int id2) = 0;
};

// The small in-window dialog for a program name or a question: a title, a
// one-line name field, up to three answer buttons (OK, NO, Cancel from left
// to right) and, when asked for, a box from which one of the eight program
// categories is picked. A button press answers at once, and so do Return
// (OK) and Escape (Cancel; OK where OK is the only answer); the dialog never
// hides itself: the owner reads textEditor and category, then hides it.
// While it is shown it holds the keys (its field, or itself for a question):
// none reaches the page or the window behind it.
class TextInputCont : public juce::Component,
                      public LibButListener
{
public:
    explicit TextInputCont (QuorelAudioProcessor* processor);
    ~TextInputCont() override;

    void addListener (textmsgListener* listener);

    // Fills the dialog for one use and lays it out. An empty caption hides
    // its button; a negative category hides the category box. The owner
    // shows the dialog and decides whether the text editor is shown. The
    // field opens with the text selected, so that typing replaces it, and
    // takes no more than a program name holds.
    void showTextInp (juce::String title, juce::String text, juce::String cancelCaption, juce::String okCaption,
                      juce::String noCaption, int category, int id1, int id2);

    // The category menu's answer: item n (1-8) picks category n - 1; 0
    // (dismissed) changes nothing.
    void chooseCategory (int menuResult);

    // How the category menu is shown. By default asynchronously at the text
    // editor; tests replace it to script the choice. The callback receives
    // the chosen item (0 when dismissed).
    std::function<void (const juce::PopupMenu&, std::function<void (int)>)> showMenu;

    void LibBut_Clicked (LibBut* button, int buttonId) override;
    void LibBut_Enter (LibBut*, int) override {}
    void LibBut_Exit (LibBut*, int) override {}

    // A press; the framework's event and the tests both come through here.
    void pressAt (int x, int y);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Shown with its text field, the dialog gives the field the keys, and
    // hidden it gives them back to where they were.
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& e) override { pressAt (e.x, e.y); }
    void mouseUp (const juce::MouseEvent&) override {}
    // The keys of a question (no field shown): Return and Escape answer,
    // nothing goes on behind the dialog.
    bool keyPressed (const juce::KeyPress& key) override;

    // What Return (accept) and Escape (cancel) answer with the buttons shown.
    int acceptAnswer() const;
    int cancelAnswer() const;
    // Answers as a press on that button does.
    void answer (int buttonId);

    static constexpr int noId = 1200;
    static constexpr int okId = 1201;
    static constexpr int cancelId = 1202;

    QuorelAudioProcessor* processor = nullptr;
    KitListenerList<textmsgListener> listeners;
    std::unique_ptr<TextField> textEditor;
    juce::uint32 backgroundColour = 0xff191919;
    juce::Rectangle<int> categoryBox { 0, 0, 150, 30 };
    bool categoryShown = false;
    juce::String categoryText;
    int category = -1;
    float categoryFontHeight = 15.0f;
    int answerId1 = 0, answerId2 = 0;
    std::unique_ptr<LibBut> okButton, cancelButton, noButton;
    std::unique_ptr<juce::Label> titleLabel;

private:
    // Typing goes into the field from the moment it shows, never to the
    // computer-keyboard router behind it (where capitals play notes).
    void takeKeys();

    // The lines a long title wraps onto, as many as fit above buttons
    // ending at buttonsBottom within the dialog's height; and one line's height.
    int titleLines (int buttonsBottom) const;
    int titleLineHeight() const;

    bool neoModel() const;
    KeysHeld keys;
    juce::String upperCaseCategory (int c) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
