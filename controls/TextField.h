#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// The one-line text field of every dialog that asks for a name. It takes no
// more characters than the name is kept in (a paste is cut there, so what
// shows is what is stored), it opens with its text selected so that typing
// replaces it, Return accepts and Escape cancels, and it keeps every key it
// is given: none goes on to what lies behind the dialog (the window's
// commands, the computer keys that play notes).
class TextField : public juce::TextEditor
{
public:
    explicit TextField (int maxLength);

    // What Return and Escape do; the owner answers as its OK and Cancel do.
    std::function<void()> onAccept, onCancel;

    // Puts the text in (no more than the field takes), all of it selected.
    void open (const juce::String& text);

    bool keyPressed (const juce::KeyPress& key) override;

    const int maxLength;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextField)
};
