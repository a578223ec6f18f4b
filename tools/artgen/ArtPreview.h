#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A scene that draws the pictures the way their widgets do (half-size
// filmstrip frames, stretched plates, the keyboard and its wheels) on the
// tiled panel, so the set can be judged in place rather than one by one.
juce::Image artPreview (bool neoModel);
