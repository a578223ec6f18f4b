/*
 * Paints the brand pictures: the badge of the application bar, the about card and the maker's
 * logo. Each painter opens a Graphics on an image that already has its size and works from back to
 * front, so a later call covers an earlier one. Small helpers without state supply the metallic
 * text, the arc mark and the bevelled plate. Text, controls and keys stand at fixed pixel
 * positions that suit the sizes in the picture table, so another size there needs new coordinates
 * here.
 */
#include "ArtPictures.h"
#include "ArtStyle.h"

namespace
{
using juce::Rectangle;

// Draws the text twice: first a dark copy 1.5 pixels right and down as a shadow, then the silver
// one over it. The gradient spans the box, not the letters, so a box much taller than the font
// shows just its middle tones.
void silverText (juce::Graphics& g, const juce::String& text, juce::Font font, Rectangle<float> box,
                 juce::Justification just = juce::Justification::centredLeft)
{
    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawText (text, box.translated (1.5f, 1.5f), just, false);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff4f6f8), 0, box.getY(), juce::Colour (0xff9aa1a9), 0, box.getBottom(), false));
    g.drawText (text, box, just, false);
}

// The maker's mark: three rising arcs, like a wave leaving a point.
void waveMark (juce::Graphics& g, juce::Point<float> origin, float size)
{
    g.setColour (ArtStyle::accent);
    g.fillEllipse (Rectangle<float> (size * 0.16f, size * 0.16f).withCentre (origin));
    for (int i = 1; i <= 3; ++i)
    {
        const float r = size * 0.22f * (float) i;
        juce::Path arc;
        // JUCE measures arc angles clockwise from twelve o'clock, so 0.15 pi to 0.85 pi (27 to 153
        // degrees) centres the arc on three o'clock and the waves open to the right. Size 34 gives
        // radii of 7.48, 14.96 and 22.44.
        arc.addCentredArc (origin.x, origin.y, r, r, 0.0f, 0.15f * juce::MathConstants<float>::pi, 0.85f * juce::MathConstants<float>::pi, true);
        g.setColour (ArtStyle::accent.withAlpha (1.0f - 0.2f * (float) (i - 1)));
        g.strokePath (arc, juce::PathStrokeType (size * 0.07f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void plate (juce::Graphics& g, Rectangle<float> r, float radius)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff262a2f), 0, r.getY(), juce::Colour (0xff0d0e10), 0, r.getBottom(), false));
    g.fillRoundedRectangle (r, radius);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.drawRoundedRectangle (r.reduced (1.0f), radius, 1.0f);
    g.setColour (juce::Colours::black);
    // Drawn after the light line on purpose: the black edge covers the outer half of it and leaves
    // a thin highlight just inside.
    g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
}
} // namespace

namespace ArtBrand
{
// Instrument badge of the application bar.
void barLogo (juce::Image& image)
{
    juce::Graphics g (image);
    plate (g, { 1.0f, 1.0f, 198.0f, 65.0f }, 8.0f);
    silverText (g, "RavuZIDU", juce::Font ("Arial", 31.0f, juce::Font::bold | juce::Font::italic), { 14.0f, 6.0f, 180.0f, 34.0f });
    g.setColour (ArtStyle::accent);
    // The rule ends at x = 103, five pixels before the box of the second name.
    g.fillRect (Rectangle<float> (15.0f, 42.0f, 88.0f, 2.0f));
    g.setFont (juce::Font ("Arial", 17.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xffe7e9ec));
    g.drawText ("Quorel", Rectangle<float> (108.0f, 35.0f, 80.0f, 22.0f), juce::Justification::centredRight, false);
}

// About card, shown at its natural size; the version line is printed by the
// panel at (400, 210, 300, 30), which stays plain.
void splash (juce::Image& image)
{
    juce::Graphics g (image);
    const auto all = image.getBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2f35), 0, 0, juce::Colour (0xff0b0c0e), 0, all.getBottom(), false));
    g.fillRoundedRectangle (all, 14.0f);
    g.setColour (juce::Colour (0xff4a5058));
    g.drawRoundedRectangle (all.reduced (1.0f), 14.0f, 1.5f);
    g.setColour (ArtStyle::accent);
    g.fillRect (Rectangle<float> (40.0f, 34.0f, 120.0f, 3.0f));

    silverText (g, "RavuZIDU", juce::Font ("Arial", 66.0f, juce::Font::bold | juce::Font::italic), { 36.0f, 42.0f, 420.0f, 76.0f });
    g.setFont (juce::Font ("Arial", 50.0f, juce::Font::plain));
    g.setColour (juce::Colour (0xffeceef1));
    g.drawText ("Quorel", Rectangle<float> (40.0f, 112.0f, 300.0f, 58.0f), juce::Justification::centredLeft, false);
    g.setFont (ArtStyle::sans (17.0f));
    g.setColour (juce::Colour (0xff9aa3ad));
    g.drawText ("Editor and Librarian", Rectangle<float> (42.0f, 172.0f, 300.0f, 24.0f), juce::Justification::centredLeft, false);

    // A row of controls, as on the instrument's panel.
    const float angles[] = { -2.0f, -0.6f, 0.4f, 1.4f, 2.1f };
    for (int i = 0; i < 5; ++i)
    {
        const juce::Point<float> c (70.0f + 62.0f * (float) i, 248.0f);
        juce::Path disc;
        disc.addEllipse (Rectangle<float> (44.0f, 44.0f).withCentre (c));
        // The shadow goes down before the knob, and its 44-pixel disc matches the knob's radius of
        // 22.
        ArtStyle::softShadow (g, disc, 0.7f, 6, { 2, 4 });
        ArtStyle::knob (g, c, 22.0f, angles[i]);
        ArtStyle::ledLens (g, Rectangle<float> (16.0f, 7.0f).withCentre (c.translated (0.0f, -33.0f)), 2.0f, i == 1 || i == 3);
    }

    // Keyboard along the bottom edge.
    const Rectangle<float> keys (20.0f, 296.0f, 693.0f, 52.0f);
    g.setColour (juce::Colour (0xff050506));
    g.fillRoundedRectangle (keys.expanded (4.0f), 5.0f);
    // Six octaves of seven white keys make 42, each 16.5 pixels wide. The octave loop below relies
    // on the same count.
    constexpr float whiteWidth = 693.0f / 42.0f;
    for (int i = 0; i < 42; ++i)
    {
        const Rectangle<float> key (keys.getX() + whiteWidth * (float) i + 0.5f, keys.getY(), whiteWidth - 1.0f, keys.getHeight());
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd7d3ca), 0, key.getY(), juce::Colour (0xfff7f5ef), 0, key.getBottom(), false));
        g.fillRoundedRectangle (key, 1.5f);
    }
    static constexpr int blackAfter[] = { 0, 1, 3, 4, 5 };
    for (int octave = 0; octave < 6; ++octave)
        for (int w : blackAfter)
        {
            // Centres a black key on the boundary after white key w; the third and seventh keys of
            // an octave have none. For octave 0 and w = 0 the boundary is 20 + 16.5 = 36.5, so the
            // 9.9-pixel key starts at 31.55.
            const float x = keys.getX() + whiteWidth * (float) (octave * 7 + w + 1) - whiteWidth * 0.3f;
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2d31), 0, keys.getY(), juce::Colour (0xff0b0b0c), 0, keys.getY() + 32, false));
            g.fillRoundedRectangle (Rectangle<float> (x, keys.getY(), whiteWidth * 0.6f, 32.0f), 1.5f);
        }

    // The maker, right of the controls and below the version line.
    waveMark (g, { 560.0f, 262.0f }, 34.0f);
    g.setFont (juce::Font ("Arial", 24.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xffc9ced4));
    // Starts at x = 584, just clear of the outermost arc, which reaches about 583.6 with its
    // stroke.
    g.drawText ("Halvane", Rectangle<float> (584.0f, 246.0f, 130.0f, 30.0f), juce::Justification::centredLeft, false);
}

// The maker's logo.
void makerLogo (juce::Image& image)
{
    juce::Graphics g (image);
    plate (g, image.getBounds().toFloat().reduced (1.0f), 16.0f);
    // The origin's y of 81 is half the picture's height of 162; the arcs reach x = 101 or so, well
    // before the name at 128.
    waveMark (g, { 48.0f, 81.0f }, 76.0f);
    silverText (g, "Halvane", juce::Font ("Arial", 64.0f, juce::Font::bold), { 128.0f, 40.0f, 250.0f, 80.0f });
}
} // namespace ArtBrand
