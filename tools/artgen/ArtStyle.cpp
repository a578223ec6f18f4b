/*
 * Supplies the shared palette and the drawing primitives the picture painters build on: bevelled
 * boxes, lamps, knobs, shadows and tileable noise. The drawing functions paint straight into the
 * caller's Graphics in layers, with later layers covering the edges of earlier ones, and leave
 * their last fill set. No state is kept between calls. Sizes derive mostly from the given
 * rectangle or radius, with minimum widths so that thin lines survive on small pictures.
 */
#include "ArtStyle.h"
#include "controls/QuorelFonts.h"

namespace ArtStyle
{
juce::Colour panelBase (bool neoModel)
{
    // RavuZIDU: warm graphite; DediROVE ZOV: cool blue steel. Both stay light
    // enough for black captions after the window's darkening gradient.
    return neoModel ? juce::Colour (0xff7f8c99) : juce::Colour (0xff8f8a86);
}

const juce::Colour knobBody    (0xff2a2d31);
const juce::Colour knobEdge    (0xff101113);
const juce::Colour knobPointer (0xfff4f0e4);

// Base tones only: ledLens brightens and darkens them for its gradients, so a change here shifts
// the whole lamp.
const juce::Colour ledLit  (0xffff3a22);
const juce::Colour ledDark (0xff4a1712);

// A const at namespace scope is private to its source file unless declared extern beforehand, so
// other painters can use these colours only while ArtStyle.h is included above.
const juce::Colour lcdTop     (0xff15232a);
const juce::Colour lcdBottom  (0xff0a1216);
const juce::Colour bezelLight (0xff5b6168);
const juce::Colour bezelDark  (0xff17191c);

const juce::Colour plateTop    (0xffdfe2e5);
const juce::Colour plateBottom (0xffa9aeb3);
const juce::Colour plateRim    (0xff4d5157);

const juce::Colour silverTop    (0xffe3e6e9);
const juce::Colour silverBottom (0xff9aa0a6);

const juce::Colour accent (0xffd8321e);

juce::Image blank (int width, int height)
{
    // The last argument clears the pixels; without it the areas a painter leaves alone could hold
    // arbitrary data instead of transparency.
    return juce::Image (juce::Image::ARGB, width, height, true);
}

// Fills the body with a vertical gradient, then strokes the same rim twice, clipped once to the
// upper and once to the lower half. Swapping the light and dark rims is what makes the box look
// raised or sunk.
void bevelBox (juce::Graphics& g, juce::Rectangle<float> r, float radius,
               juce::Colour top, juce::Colour bottom, bool raised, float rimWidth)
{
    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, radius);

    const auto light = juce::Colours::white.withAlpha (raised ? 0.45f : 0.18f);
    const auto dark  = juce::Colours::black.withAlpha (raised ? 0.55f : 0.75f);
    // A stroke is centred on its path, so insetting by half the rim width keeps it inside r: a 1.5
    // rim moves in by 0.75.
    const auto inner = r.reduced (rimWidth * 0.5f);

    // Upper rim light on a raised body, dark on a sunk one; the lower rim the opposite.
    juce::Path upper, lower;
    upper.addRoundedRectangle (inner, radius);
    g.saveState();
    g.reduceClipRegion (r.withHeight (r.getHeight() * 0.5f).toNearestInt());
    g.setColour (raised ? light : dark);
    g.strokePath (upper, juce::PathStrokeType (rimWidth));
    g.restoreState();
    // The first clip has to be undone before this one, since clips intersect and the two halves
    // have next to nothing in common.
    g.saveState();
    g.reduceClipRegion (r.withTrimmedTop (r.getHeight() * 0.5f).toNearestInt());
    g.setColour (raised ? dark : light);
    g.strokePath (upper, juce::PathStrokeType (rimWidth));
    g.restoreState();
}

void ledLens (juce::Graphics& g, juce::Rectangle<float> r, float radius, bool lit)
{
    // Bezel around the lens.
    g.setColour (juce::Colour (0xff0b0c0d));
    g.fillRoundedRectangle (r, radius);
    // The bezel takes 12 percent of the shorter side but at least one pixel. A 24 x 18 lamp gets
    // 2.16, while a 14 x 6 one would get 0.72 and is raised to 1.
    auto lens = r.reduced (juce::jmax (1.0f, juce::jmin (r.getWidth(), r.getHeight()) * 0.12f));

    // A lit lens glows radially from its centre to the corners; a dark one just fades downwards.
    if (lit)
    {
        juce::ColourGradient glow (ledLit.brighter (0.9f), lens.getCentreX(), lens.getCentreY(),
                                   ledLit.darker (0.25f), lens.getX(), lens.getY(), true);
        g.setGradientFill (glow);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (ledDark.brighter (0.25f), lens.getX(), lens.getY(),
                                                 ledDark.darker (0.5f), lens.getX(), lens.getBottom(), false));
    }
    g.fillRoundedRectangle (lens, radius * 0.7f);

    // Glass reflection along the top.
    auto shine = lens.reduced (lens.getWidth() * 0.08f, 0).withHeight (lens.getHeight() * 0.42f)
                     .translated (0, lens.getHeight() * 0.06f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (lit ? 0.55f : 0.22f), shine.getX(), shine.getY(),
                                             juce::Colours::white.withAlpha (0.0f), shine.getX(), shine.getBottom(), false));
    g.fillRoundedRectangle (shine, radius * 0.5f);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (lens, radius * 0.7f, juce::jmax (0.6f, r.getHeight() * 0.04f));
}

// The angle is in radians, clockwise from twelve o'clock. Only the pointer depends on it, so the
// lighting stays put from frame to frame while the knob turns.
void knob (juce::Graphics& g, juce::Point<float> centre, float radius, float angle)
{
    const auto R = radius;
    auto circle = [&] (float r) { return juce::Rectangle<float> (r * 2, r * 2).withCentre (centre); };

    // Skirt with a knurled rim.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4e54), centre.x - R, centre.y - R,
                                             knobEdge, centre.x + R * 0.7f, centre.y + R, false));
    g.fillEllipse (circle (R));
    // Ridges every 10 degrees, from 0.84 to 0.99 of the radius; the cap ends at 0.8, so it does
    // not cover them.
    for (int i = 0; i < 36; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 36.0f;
        const auto p1 = centre.getPointOnCircumference (R * 0.84f, a);
        const auto p2 = centre.getPointOnCircumference (R * 0.99f, a);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawLine ({ p1, p2 }, juce::jmax (0.8f, R * 0.045f));
    }
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (circle (R - 0.5f), 1.0f);

    // Cap: lit from the upper left.
    const auto capR = R * 0.8f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5f66), centre.x - capR, centre.y - capR,
                                             juce::Colour (0xff1a1c1f), centre.x + capR * 0.6f, centre.y + capR, false));
    g.fillEllipse (circle (capR));
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawEllipse (circle (capR - 0.5f), juce::jmax (0.8f, R * 0.03f));
    auto spec = circle (capR * 0.7f).translated (-capR * 0.25f, -capR * 0.3f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.18f), spec.getCentreX(), spec.getCentreY(),
                                             juce::Colours::white.withAlpha (0.0f), spec.getRight(), spec.getBottom(), true));
    g.fillEllipse (spec);

    // Pointer: a light bar from near the centre to the rim, outlined so it
    // reads on the dark cap at half size.
    const auto from = centre.getPointOnCircumference (R * 0.22f, angle);
    const auto to   = centre.getPointOnCircumference (R * 0.93f, angle);
    const float w = juce::jmax (2.0f, R * 0.14f);
    juce::Path pointer;
    pointer.startNewSubPath (from);
    pointer.lineTo (to);
    juce::Path stroke;
    // Turns the line into a closed outline that can be both stroked and filled. The dark stroke
    // goes first and the light fill then covers its inner half.
    juce::PathStrokeType (w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, pointer);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (stroke, juce::PathStrokeType (juce::jmax (1.0f, R * 0.04f)));
    g.setColour (knobPointer);
    g.fillPath (stroke);
}

// Draws the shadow alone, so the caller must paint the shape itself afterwards.
void softShadow (juce::Graphics& g, const juce::Path& path, float alpha, int blurRadius, juce::Point<int> offset)
{
    juce::DropShadow (juce::Colours::black.withAlpha (alpha), blurRadius, offset).drawForPath (g, path);
}

namespace
{
// Gives each grid point a repeatable pseudo-random value from 0 to 1. Unsigned arithmetic makes
// the overflow in the hash well defined.
float lattice (int ix, int iy, int cellsX, int cellsY, std::uint32_t seed)
{
    // The added cellsX handles negative indices, for which % gives a negative remainder: with 8
    // cells, -1 becomes 7 and 8 becomes 0. This wrap is what makes the noise repeat.
    ix = ((ix % cellsX) + cellsX) % cellsX;
    iy = ((iy % cellsY) + cellsY) % cellsY;
    std::uint32_t h = (std::uint32_t) ix * 374761393u + (std::uint32_t) iy * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (float) (h & 0xffffu) / 65535.0f;
}

// Maps 0, 0.5 and 1 to themselves but flattens the slope at both ends, so no creases show along
// cell borders.
float smooth (float t) { return t * t * (3.0f - 2.0f * t); }
} // namespace

// Blends the values of the four surrounding grid points, so the result stays within 0 to 1. Cell
// sizes are divisors and must be above zero.
float periodicNoise (float x, float y, int period, int cellWidth, int cellHeight, std::uint32_t seed)
{
    // Integer division, so the noise tiles exactly only if the period is a multiple of the cell
    // size. With 200 and 25 there are 8 cells and x = 200 matches x = 0; with 200 and 30 the 6
    // cells repeat after 180.
    const int cellsX = juce::jmax (1, period / cellWidth), cellsY = juce::jmax (1, period / cellHeight);
    const float fx = x / (float) cellWidth, fy = y / (float) cellHeight;
    // Floor rather than a plain cast keeps the fractions below between 0 and 1 for negative
    // coordinates too.
    const int ix = (int) std::floor (fx), iy = (int) std::floor (fy);
    const float tx = smooth (fx - (float) ix), ty = smooth (fy - (float) iy);
    const float a = lattice (ix, iy, cellsX, cellsY, seed),     b = lattice (ix + 1, iy, cellsX, cellsY, seed);
    const float c = lattice (ix, iy + 1, cellsX, cellsY, seed), d = lattice (ix + 1, iy + 1, cellsX, cellsY, seed);
    return juce::jmap (ty, juce::jmap (tx, a, b), juce::jmap (tx, c, d));
}

juce::Font sans (float height, bool bold)
{
    return juce::Font ("Arial", height, bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace ArtStyle
