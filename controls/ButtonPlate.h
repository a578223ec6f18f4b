#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the kit's push buttons (PlateButton: HvsBut, HvBut) draw: a grey
// plate picture stretched to the button, translucent black for hover and
// press, and a centred caption.
namespace ButtonPlate
{
    // Hover and press shades, drawn over the whole button (both when both hold).
    constexpr juce::uint32 hoverShade = 0x11000000;
    constexpr juce::uint32 pressShade = 0x22000000;

    constexpr juce::uint32 captionColour = 0xff000000;
    constexpr juce::uint32 pressedCaptionColour = 0xffffffff;
    constexpr float captionHeight = 12.0f;

    // Only the plate's upper half is drawn, stretched over the button's
    // height. A button under 100 pixels wide takes the plate's left part as
    // it is; a wider one stretches a slice of the middle and keeps the
    // 2-pixel left and right edges sharp. `plateHeight` is the height the
    // plate was chosen for: a button of another height is shifted by half
    // the difference.
    void paintPlate (juce::Graphics& g, const juce::Image& plate, int plateHeight, int width, int height);

    void paintShades (juce::Graphics& g, int width, int height, bool hover, bool pressed);

    // Arial, plain, centred in the whole button, never shortened.
    void paintCaption (juce::Graphics& g, const juce::String& caption, float fontHeight, juce::Colour colour,
                       int width, int height);

    // A release counts as inside up to and including the right and bottom edges.
    inline bool releasedInside (juce::Point<int> p, int width, int height)
    {
        return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height;
    }
}
