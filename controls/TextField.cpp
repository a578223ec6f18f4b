#include "controls/TextField.h"

TextField::TextField (int length) : maxLength (length)
{
    setMultiLine (false, false);
    setReturnKeyStartsNewLine (false);
    setReadOnly (false);
    setScrollbarsShown (false);
    setCaretVisible (true);
    setPopupMenuEnabled (true);
    setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (maxLength, {}), true);
}

void TextField::open (const juce::String& text)
{
    // The filter holds typing and pastes to the length; a text put in
    // whole is cut here.
    setText (text.substring (0, maxLength), false);
    selectAll();
}

bool TextField::keyPressed (const juce::KeyPress& key)
{
    // Whatever the modifiers: Return never starts a new line here, and a
    // shifted Escape is an Escape to a musician.
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (onAccept)
            onAccept();
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        if (onCancel)
            onCancel();
        return true;
    }

    juce::TextEditor::keyPressed (key);
    // Typed into a name, a key never reaches the window behind it.
    return true;
}
