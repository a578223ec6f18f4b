#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HvsBut.h"
#include "controls/HvsGrid.h"
#include "controls/KeysBack.h"
#include "controls/LCD_Comp.h"
#include "controls/TextField.h"

class QuorelAudioProcessor;

// The small rename panel the write dialog lays over its program display:
// a one-line name field with "Cancel" (1113) and "OK" (1111) below it. It
// paints itself opaque black; the write dialog handles its buttons, and
// Return and Escape in the field as them.
class RenameCnt : public juce::Component
{
public:
    static constexpr int okCommand = 1111;
    static constexpr int cancelCommand = 1113;

    // `width` is the display's width; the field takes at most `maxLength`
    // characters and opens with the name selected.
    RenameCnt (int width, const juce::String& name, int maxLength, hvsbutListener* listener);
    ~RenameCnt() override;

    void paint (juce::Graphics& g) override;

    std::unique_ptr<HvsBut> okButton;
    std::unique_ptr<HvsBut> cancelButton;
    std::unique_ptr<TextField> editor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};

// The write dialog: the user picks the slot of the instrument bank the
// edited program goes to, and its name and category. A row chosen in the
// grid becomes the target number on the display; a press on the display's
// left part lets the main window open the rename panel (ChangeName), on its
// right part the main window's category menu. "WRITE" and "CANCEL" (both
// 999) go to the main window, which performs the write with GetWriteTarget
// and deletes the dialog. The dialog itself writes nothing.
class WriteSnd : public juce::Component,
                 public juce::ChangeListener,
                 public hvsbutListener,
                 public GridListener,
                 public juce::ChangeBroadcaster,
                 private juce::AsyncUpdater
{
public:
    static constexpr int buttonCommand = 999;
    static constexpr int gridRowHeight = 38;
    // A program record holds 12 name characters: a longer name could not be
    // stored, so the rename panel takes no more.
    static constexpr int nameLength = 12;

    explicit WriteSnd (QuorelAudioProcessor* processor);
    ~WriteSnd() override;

    // Shows the edit buffer's name and category on the display: at the
    // opening, and whenever the program is replaced while the dialog is open
    // (the host or the instrument chose another), so that the dialog always
    // names the program WRITE stores. What the user has chosen in the dialog
    // (the slot, a new name, a category) stays as chosen; so does a name
    // typed into the open rename field, while a field nobody typed in takes
    // the new name.
    void setNameCat();

    // The category the user chose from the category menu (value and name).
    void chooseCategory (int value, const juce::String& text);

    // Opens the rename panel over the display with the name, trimmed; while
    // it is open a second request gives its field the keys again and keeps
    // what was typed there.
    void ChangeName (juce::String name);

    // Lays the dialog out over the main window's area below the application
    // bar (the last two arguments play no part).
    void SetPosition (int width, int height, int unused1 = 0, int unused2 = 0);

    // What WRITE stores: the slot on the display (0-299); the name the user
    // gave, also one still being typed in the open rename field (empty: the
    // program keeps its own); the category the user chose (-1: its own).
    struct WriteTarget
    {
        int slot;
        juce::String name;
        int category;
    };
    WriteTarget GetWriteTarget() const;

    void Action_Grid (HvsGrid* grid) override;
    void Action_HvsButton (HvsBut* button, int commandId) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}

    QuorelAudioProcessor* processor;
    std::unique_ptr<HvsGrid> grid;
    std::unique_ptr<HvsBut> writeButton;
    std::unique_ptr<HvsBut> cancelButton;
    std::unique_ptr<LCD_Comp> display;
    bool renameOpen = false;
    std::unique_ptr<RenameCnt> renamePanel;   // null while closed
    juce::String name;

private:
    // A name exactly as long as a stored one: cut, or filled with spaces.
    static juce::String storedName (const juce::String& typed);
    // The open rename field holds something other than the name it was
    // opened with (or last given): the user typed there.
    bool nameTyped() const;
    // OK: the field's text becomes the dialog's name.
    void acceptRename();
    // Hides the rename panel now and deletes it once the button or key that
    // closed it has returned.
    void closeRename();
    void handleAsyncUpdate() override;

    std::unique_ptr<RenameCnt> closedPanel;
    // The keys the rename field holds while it is open.
    KeysHeld renameKeys;
    // The display shows a slot (the opening one or the user's); the user
    // gave a name; the user chose a category.
    bool slotShown = false, nameChosen = false, categoryChosen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};
