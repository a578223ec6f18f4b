#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one palette and the drawing habits every picture shares, so that knobs,
// plates, LEDs and panels look like parts of one instrument.
namespace ArtStyle
{
    // Panel metal: mid-tone, because the panels print their captions in black.
    juce::Colour panelBase (bool neoModel);

    // Knobs: dark body, light pointer.
    extern const juce::Colour knobBody, knobEdge, knobPointer;

    // LEDs: one red for every lit lamp, and its dark state.
    extern const juce::Colour ledLit, ledDark;

    // Dim LCD glass that light text reads well on, and its bezel.
    extern const juce::Colour lcdTop, lcdBottom, bezelLight, bezelDark;

    // Light grey of the push-button plates (their captions are black).
    extern const juce::Colour plateTop, plateBottom, plateRim;

    // Silver of the scroll bar, zoom corner and other small fittings.
    extern const juce::Colour silverTop, silverBottom;

    // Accent of the brand marks.
    extern const juce::Colour accent;

    // Drawing starts on a transparent picture of the given size.
    juce::Image blank (int width, int height);

    // A raised or sunk rounded body: vertical gradient, light upper rim, dark lower rim.
    void bevelBox (juce::Graphics& g, juce::Rectangle<float> r, float radius,
                   juce::Colour top, juce::Colour bottom, bool raised, float rimWidth = 1.0f);

    // A rectangular LED lens, lit or dark, with its glow when lit.
    void ledLens (juce::Graphics& g, juce::Rectangle<float> r, float radius, bool lit);

    // A round knob seen from above: soft shadowless body, knurled rim and a
    // pointer at `angle` radians clockwise from twelve o'clock.
    void knob (juce::Graphics& g, juce::Point<float> centre, float radius, float angle);

    // Soft black blur of a path, for shadows under raised parts.
    void softShadow (juce::Graphics& g, const juce::Path& path, float alpha, int blurRadius,
                     juce::Point<int> offset);

    // Smooth noise in 0..1 that repeats every `period` pixels in x and y, so a
    // texture built from it tiles without seams.
    // Cells of cellWidth x cellHeight; both must divide the period.
    float periodicNoise (float x, float y, int period, int cellWidth, int cellHeight, std::uint32_t seed);

    // Fonts of the pictures: the product's own faces (Arial and Calibri
    // through the font mapping).
    juce::Font sans (float height, bool bold = false);
}
