#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Remembers which component has the keys when something takes them for a
// while (a text field, a menu), and gives them back when it is done: a field
// or menu that closes leaves the keys nowhere, and the window's own keys
// would stop working until the user clicked into it again.
class KeysBack
{
public:
    KeysBack() : hadKeys (juce::Component::getCurrentlyFocusedComponent()) {}

    // Back to where they were, if that is still on screen.
    void giveBack() const
    {
        if (hadKeys != nullptr && hadKeys->isShowing())
            hadKeys->grabKeyboardFocus();
    }

private:
    juce::Component::SafePointer<juce::Component> hadKeys;
};

// The keys a dialog holds while it is up: taken from wherever they were
// when it shows, given back there once when it hides.
class KeysHeld
{
public:
    // `taker` (the dialog's field, or the dialog) gets the keys when it is on screen.
    void take (juce::Component& taker)
    {
        if (! taker.isShowing())
            return;
        if (! holding)
            before = KeysBack();
        holding = true;
        if (! taker.hasKeyboardFocus (false))
            taker.grabKeyboardFocus();
    }

    void giveBack()
    {
        if (! holding)
            return;
        holding = false;
        before.giveBack();
    }

private:
    KeysBack before;
    bool holding = false;
};
