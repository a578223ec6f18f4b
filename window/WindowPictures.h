#pragma once

// The embedded pictures only the main window draws (the shared ones live in
// the shared image store). Each is decoded once per process; empty when it
// does not decode.

#include <juce_graphics/juce_graphics.h>

namespace WindowPictures
{
juce::Image splash();        // 733 x 363, the about panel's picture
juce::Image instrumentLogo(); // 200 x 67, on the application bar
} // namespace WindowPictures
