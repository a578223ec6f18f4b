#include "ArtPictures.h"
#include "ArtStyle.h"

namespace
{
using juce::Rectangle;

// White key, 25 x 152 with the gap to the next key in its last column. A
// pressed key sinks: darker, shaded deeper under the panel edge and by its
// neighbours, its front lip almost hidden.
void whiteKey (juce::Image& image, bool down)
{
    juce::Graphics g (image);
    const float lipTop = down ? 146.0f : 139.0f;
    const auto ivoryTop = down ? juce::Colour (0xffc9c4b9) : juce::Colour (0xfff7f5ef);
    const auto ivoryBottom = down ? juce::Colour (0xffd6d1c6) : juce::Colour (0xffe6e2d8);

    g.setGradientFill (juce::ColourGradient (ivoryTop, 0, 0, ivoryBottom, 0, lipTop, false));
    g.fillRect (Rectangle<float> (0.0f, 0.0f, 24.0f, lipTop));

    // Front lip with rounded lower corners.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe9e5db), 0, lipTop, juce::Colour (0xffb9b4a8), 0, 152, false));
    g.fillRoundedRectangle (Rectangle<float> (0.0f, lipTop - 3.0f, 24.0f, 155.0f - lipTop), 2.5f);
    g.setColour (juce::Colour (0xffa9a397));
    g.fillRect (Rectangle<float> (0.0f, lipTop, 24.0f, 1.0f));

    // Shade under the panel edge at the top.
    const float shade = down ? 40.0f : 10.0f;
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (down ? 0.6f : 0.35f), 0, 0,
                                             juce::Colours::transparentBlack, 0, shade, false));
    g.fillRect (Rectangle<float> (0.0f, 0.0f, 24.0f, shade));

    // Sides: light left edge, shaded right edge; a sunk key is shaded on both.
    if (down)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.3f), 0, 0, juce::Colours::transparentBlack, 4, 0, false));
        g.fillRect (Rectangle<float> (0.0f, 0.0f, 4.0f, lipTop));
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 20, 0, juce::Colours::black.withAlpha (0.3f), 24, 0, false));
        g.fillRect (Rectangle<float> (20.0f, 0.0f, 4.0f, lipTop));
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.fillRect (Rectangle<float> (0.0f, 0.0f, 1.0f, lipTop));
        g.setColour (juce::Colours::black.withAlpha (0.12f));
        g.fillRect (Rectangle<float> (22.0f, 0.0f, 2.0f, lipTop));
    }

    // Gap to the next key.
    g.setColour (juce::Colour (0xff111111));
    g.fillRect (Rectangle<float> (24.0f, 0.0f, 1.0f, 152.0f));
}

// Black key, 16 x 100: top face with a sheen and a lighter front bevel, which
// shrinks when the key is pressed.
void blackKey (juce::Image& image, bool down)
{
    juce::Graphics g (image);
    const float bevelTop = down ? 94.0f : 86.0f;

    g.setColour (juce::Colour (0xff0b0b0c));
    g.fillRoundedRectangle (Rectangle<float> (0.0f, -4.0f, 16.0f, 104.0f), 2.0f);

    // Up: glossy, light at the far end. Down: tipped away from the light,
    // dark at the far end and lighter towards the player.
    g.setGradientFill (juce::ColourGradient (juce::Colour (down ? 0xff08090a : 0xff34363b), 0, 0,
                                             juce::Colour (down ? 0xff2a2c30 : 0xff141517), 0, bevelTop, false));
    g.fillRect (Rectangle<float> (1.5f, 0.0f, 13.0f, bevelTop));

    // Sheen along the left of the top face.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (down ? 0.08f : 0.2f), 0, 10,
                                             juce::Colours::white.withAlpha (0.0f), 0, bevelTop, false));
    g.fillRect (Rectangle<float> (3.0f, 4.0f, 2.5f, bevelTop - 8.0f));

    g.setGradientFill (juce::ColourGradient (juce::Colour (down ? 0xff2e3135 : 0xff4a4e54), 0, bevelTop,
                                             juce::Colour (0xff1a1b1e), 0, 99, false));
    g.fillRoundedRectangle (Rectangle<float> (1.5f, bevelTop, 13.0f, 99.0f - bevelTop), 1.5f);
}

// Miniature of all 128 notes, 25 pixels per octave (3.57 per white key).
void drawNoteStrip (juce::Image& image, float brightness)
{
    juce::Graphics g (image);
    constexpr float whiteWidth = 25.0f / 7.0f;
    g.setColour (juce::Colour (0xff141517));
    g.fillAll();

    for (int i = 0; i < 75; ++i) // 10 octaves and C to G
    {
        const float x = (float) i * whiteWidth;
        const bool isC = i % 7 == 0;
        const auto top = juce::Colour (isC ? 0xffe8e4da : 0xfff2f0ea).withMultipliedBrightness (brightness);
        const auto bottom = juce::Colour (0xffc4c0b6).withMultipliedBrightness (brightness);
        g.setGradientFill (juce::ColourGradient (top, 0, 0, bottom, 0, 17, false));
        g.fillRect (Rectangle<float> (x + 0.35f, 0.0f, whiteWidth - 0.7f, 17.0f));
    }

    // Black keys sit across the boundaries after C, D, F, G and A.
    static constexpr int blackAfter[] = { 0, 1, 3, 4, 5 };
    for (int octave = 0; octave <= 10; ++octave)
        for (int w : blackAfter)
        {
            const int whiteIndex = octave * 7 + w;
            if (whiteIndex >= 74)
                continue;
            const float x = (float) (whiteIndex + 1) * whiteWidth - 1.2f;
            g.setColour (juce::Colour (0xff141517));
            g.fillRect (Rectangle<float> (x, 0.0f, 2.4f, 10.5f));
        }
}
} // namespace

namespace ArtKeyboard
{
void whiteKeyUp (juce::Image& image)   { whiteKey (image, false); }
void whiteKeyDown (juce::Image& image) { whiteKey (image, true); }
void blackKeyUp (juce::Image& image)   { blackKey (image, false); }
void blackKeyDown (juce::Image& image) { blackKey (image, true); }

// Handle strip along the keyboard panel's top, stretched over its width.
void topStrip (juce::Image& image)
{
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34383d), 0, 0, juce::Colour (0xff16181b), 0, 20, false));
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.fillRect (0, 0, 100, 1);
    g.setColour (juce::Colours::black);
    g.fillRect (0, 19, 100, 1);
}

// Housing of a wheel: the wheel covers the slot at the upper left; the
// housing's wider right side shows beside it.
void wheelBevel (juce::Image& image)
{
    juce::Graphics g (image);
    const Rectangle<float> housing (0.5f, 0.5f, 80.0f, 205.0f);
    ArtStyle::bevelBox (g, housing, 9.0f, juce::Colour (0xff3b4045), juce::Colour (0xff121416), true, 1.5f);
    const Rectangle<float> slot (1.5f, 3.0f, 60.0f, 200.0f);
    g.setColour (juce::Colour (0xff030304));
    g.fillRoundedRectangle (slot, 6.0f);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.drawRoundedRectangle (slot.expanded (0.5f), 6.0f, 1.0f);
}

void noteStrip (juce::Image& image)     { drawNoteStrip (image, 1.0f); }
void noteStripDark (juce::Image& image) { drawNoteStrip (image, 0.5f); }
} // namespace ArtKeyboard
