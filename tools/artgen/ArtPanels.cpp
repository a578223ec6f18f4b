#include "ArtPictures.h"
#include "ArtStyle.h"
#include "controls/HvsResor.h"

namespace
{
using juce::Rectangle;

// Brushed panel metal that repeats every 200 pixels both ways, so the
// 200 x 200 square that the windows tile (at 0, 300) has no seams.
void panelTexture (juce::Image& image, bool neoModel)
{
    const auto base = ArtStyle::panelBase (neoModel);
    const std::uint32_t seed = neoModel ? 71u : 17u;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const float fx = (float) x, fy = (float) y;
            const float streak = ArtStyle::periodicNoise (fx, fy, 200, 100, 1, seed);
            const float grain  = ArtStyle::periodicNoise (fx, fy, 200, 20, 2, seed + 1);
            const float cloud  = ArtStyle::periodicNoise (fx, fy, 200, 50, 50, seed + 2);
            const float light = 1.0f + 0.07f * (streak - 0.5f) + 0.04f * (grain - 0.5f) + 0.06f * (cloud - 0.5f);
            image.setPixelAt (x, y, base.withMultipliedBrightness (light));
        }
}

// The frame line of the bank panel's grid, 3 pixels wide at x 7 (and 587),
// drawn at half size.
void frameLine (juce::Graphics& g, const juce::Path& p)
{
    g.setColour (juce::Colour (0xff030303));
    g.strokePath (p, juce::PathStrokeType (5.0f));
    g.setColour (juce::Colour (0xff6b737c));
    g.strokePath (p, juce::PathStrokeType (2.5f));
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.strokePath (p, juce::PathStrokeType (0.8f));
}

juce::Path frameArch (bool top)
{
    juce::Path p;
    const float r = 14.0f;
    if (top)
    {
        p.startNewSubPath (7.0f, 31.0f);
        p.lineTo (7.0f, 7.0f + r);
        p.quadraticTo (7.0f, 7.0f, 7.0f + r, 7.0f);
        p.lineTo (587.0f - r, 7.0f);
        p.quadraticTo (587.0f, 7.0f, 587.0f, 7.0f + r);
        p.lineTo (587.0f, 31.0f);
    }
    else
    {
        p.startNewSubPath (7.0f, -1.0f);
        p.lineTo (7.0f, 23.0f - r);
        p.quadraticTo (7.0f, 23.0f, 7.0f + r, 23.0f);
        p.lineTo (587.0f - r, 23.0f);
        p.quadraticTo (587.0f, 23.0f, 587.0f, 23.0f - r);
        p.lineTo (587.0f, -1.0f);
    }
    return p;
}

void screw (juce::Graphics& g, juce::Point<float> c)
{
    const auto r = Rectangle<float> (9.0f, 9.0f).withCentre (c);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8a9098), r.getX(), r.getY(), juce::Colour (0xff2a2d31), r.getRight(), r.getBottom(), false));
    g.fillEllipse (r);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (r, 0.8f);
    g.drawLine (c.x - 3.0f, c.y + 1.5f, c.x + 3.0f, c.y - 1.5f, 1.2f);
}
} // namespace

namespace ArtPanels
{
void ravuZiduTexture (juce::Image& image) { panelTexture (image, false); }
void neoTexture (juce::Image& image)      { panelTexture (image, true); }

// The square of the texture that the windows tile, kept as a picture of its
// own so that a window's first paint decodes 200 x 200 pixels, not the whole
// texture.
void textureTile (juce::Image& image, bool neoModel)
{
    juce::Image texture (juce::Image::ARGB, 756, 1008, true);
    panelTexture (texture, neoModel);
    juce::Graphics g (image);
    g.drawImageAt (texture, 0, -HvsResor::tileTop);
}

void ravuZiduTile (juce::Image& image) { textureTile (image, false); }
void neoTile (juce::Image& image)      { textureTile (image, true); }

// Envelope frame, drawn opaque at half size; the envelope graph covers the
// window from (28, 24) to (656, 176).
void envelopeFrame (juce::Image& image)
{
    juce::Graphics g (image);
    const auto all = image.getBounds().toFloat();
    g.setColour (juce::Colour (0xff0d0e10));
    g.fillRoundedRectangle (all, 16.0f);
    ArtStyle::bevelBox (g, all.reduced (1.0f), 15.0f, juce::Colour (0xff474c53), juce::Colour (0xff1b1e21), true, 2.0f);

    const Rectangle<float> window (24.0f, 20.0f, 636.0f, 160.0f);
    ArtStyle::bevelBox (g, window, 6.0f, juce::Colour (0xff030405), juce::Colour (0xff0b0d0f), false, 2.0f);

    for (auto c : { juce::Point<float> (12, 12), juce::Point<float> (678, 12), juce::Point<float> (12, 196), juce::Point<float> (678, 196) })
        screw (g, c);
}

void bankFrameTop (juce::Image& image)
{
    juce::Graphics g (image);
    frameLine (g, frameArch (true));
}

void bankFrameBottom (juce::Image& image)
{
    juce::Graphics g (image);
    frameLine (g, frameArch (false));
}

// Both side pieces: the frame line's cross-section, stretched down the sides.
void bankFrameSide (juce::Image& image)
{
    juce::Graphics g (image);
    juce::Path p;
    p.startNewSubPath (7.0f, -2.0f);
    p.lineTo (7.0f, 4.0f);
    frameLine (g, p);
}

void listBackground (juce::Image& image)
{
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34363a), 0, 0, juce::Colour (0xff232427), 0, 360, false));
    g.fillAll();
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRect (image.getBounds(), 1);
}

void listSide (juce::Image& image)
{
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1a1b1e), 0, 0, juce::Colour (0xff2b2d31), 29, 0, false));
    g.fillAll();
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillRect (14, 4, 1, 352);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.fillRect (15, 4, 1, 352);
}

// Row separator: a fine groove.
void listSeparator (juce::Image& image)
{
    juce::Graphics g (image);
    g.setColour (juce::Colours::black.withAlpha (0.65f));
    g.fillRect (0, 0, 280, 1);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.fillRect (0, 1, 280, 1);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRect (0, 2, 280, 1);
}
} // namespace ArtPanels
