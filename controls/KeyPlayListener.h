#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What a computer-keyboard router tells the windows: command codes of keys
// (with the router's context and the modifiers) and mouse events on the
// router itself, in the coordinates of the router's parent. Implemented by
// the main window, the preset manager and the keyboard panel.
class KeyPlayListener
{
public:
    virtual ~KeyPlayListener() = default;

    // Declared for the windows; the router never calls it.
    virtual void KeyPressed (const juce::KeyPress&, int) {}
    // True when the listener acted on the code.
    virtual bool KeyPlayCommand (int context, unsigned char code, bool shift, bool alt, bool command, bool control) = 0;
    virtual void KPMouseDown (int x, int y) { juce::ignoreUnused (x, y); }
    virtual void KPMouseUp (int x, int y) { juce::ignoreUnused (x, y); }
    virtual void KPMouseDrag (int x, int y) { juce::ignoreUnused (x, y); }
};
