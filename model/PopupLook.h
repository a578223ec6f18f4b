#pragma once

// The look every popup menu of the system shares: black background, white
// text, grey highlight; everything else as LookAndFeel_V2 draws it.

#include <juce_gui_basics/juce_gui_basics.h>

class PopupLook : public juce::LookAndFeel_V2
{
public:
    PopupLook();
};
