#include "ArtPictures.h"
#include "ArtStyle.h"

namespace
{
using juce::Rectangle;

void triangle (juce::Graphics& g, Rectangle<float> r, int direction, juce::Colour c) // 0 left, 1 right, 2 up, 3 down
{
    juce::Path p;
    switch (direction)
    {
        case 0:  p.addTriangle (r.getRight(), r.getY(), r.getRight(), r.getBottom(), r.getX(), r.getCentreY()); break;
        case 1:  p.addTriangle (r.getX(), r.getY(), r.getX(), r.getBottom(), r.getRight(), r.getCentreY()); break;
        case 2:  p.addTriangle (r.getX(), r.getBottom(), r.getRight(), r.getBottom(), r.getCentreX(), r.getY()); break;
        default: p.addTriangle (r.getX(), r.getY(), r.getRight(), r.getY(), r.getCentreX(), r.getBottom()); break;
    }
    g.setColour (c);
    g.fillPath (p);
}

void silver (juce::Graphics& g, Rectangle<float> r, float radius)
{
    ArtStyle::bevelBox (g, r, radius, ArtStyle::silverTop, ArtStyle::silverBottom, true);
    g.setColour (ArtStyle::plateRim);
    g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
}

// A vertical handle: silver, rounded across its width, with grip lines.
void handle (juce::Graphics& g, Rectangle<float> r, float radius)
{
    juce::ColourGradient across (ArtStyle::silverBottom, r.getX(), 0, ArtStyle::silverBottom.darker (0.2f), r.getRight(), 0, false);
    across.addColour (0.35, ArtStyle::silverTop);
    g.setGradientFill (across);
    g.fillRoundedRectangle (r, radius);
    g.setColour (ArtStyle::plateRim);
    g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
    for (int i = -1; i <= 1; ++i)
    {
        const float y = r.getCentreY() + 3.0f * (float) i;
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (r.getX() + 3.0f, y, r.getWidth() - 6.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.fillRect (r.getX() + 3.0f, y + 1.0f, r.getWidth() - 6.0f, 1.0f);
    }
}

void windowButtons (juce::Image& image, bool lit)
{
    juce::Graphics g (image);
    const juce::Colour litColours[] = { juce::Colour (0xffe0443a), juce::Colour (0xffe2a53a), juce::Colour (0xff4fae4a) };
    for (int i = 0; i < 3; ++i)
    {
        const Rectangle<float> r (1.5f + 17.0f * (float) i, 2.0f, 13.0f, 13.0f);
        const auto c = lit ? litColours[i] : juce::Colour (0xff6e737a);
        g.setGradientFill (juce::ColourGradient (c.brighter (0.35f), r.getX(), r.getY(), c.darker (0.35f), r.getX(), r.getBottom(), false));
        g.fillEllipse (r);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (r.reduced (0.5f), 1.0f);

        // Glyphs: close, shrink, grow.
        g.setColour (juce::Colours::black.withAlpha (lit ? 0.7f : 0.35f));
        const auto c0 = r.getCentre();
        if (i == 0)
        {
            g.drawLine (c0.x - 3, c0.y - 3, c0.x + 3, c0.y + 3, 1.5f);
            g.drawLine (c0.x - 3, c0.y + 3, c0.x + 3, c0.y - 3, 1.5f);
        }
        else
        {
            g.drawLine (c0.x - 3.5f, c0.y, c0.x + 3.5f, c0.y, 1.5f);
            if (i == 2)
                g.drawLine (c0.x, c0.y - 3.5f, c0.x, c0.y + 3.5f, 1.5f);
        }
    }
}

// Delay slider: arrow boxes at 0-17 and 182-199 around a lit track; the
// widget blacks out the track right of the value and prints the value on it.
void rateSlider (juce::Image& image, bool pressed)
{
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff0e1012));
    g.fillRoundedRectangle (image.getBounds().toFloat(), 3.0f);

    juce::ColourGradient track (juce::Colour (0xff4b9cc6), 0, 1, juce::Colour (0xff1c5877), 0, 17, false);
    g.setGradientFill (track);
    g.fillRect (Rectangle<float> (18.0f, 1.0f, 164.0f, 16.0f));
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.fillRect (Rectangle<float> (18.0f, 1.0f, 164.0f, 1.0f));

    for (int side = 0; side < 2; ++side)
    {
        const Rectangle<float> box (side == 0 ? 0.5f : 182.5f, 0.5f, 17.0f, 17.0f);
        if (pressed)
            ArtStyle::bevelBox (g, box, 3.0f, juce::Colour (0xff24272b), juce::Colour (0xff3c4147), false);
        else
            ArtStyle::bevelBox (g, box, 3.0f, juce::Colour (0xff61676e), juce::Colour (0xff2f3337), true);
        triangle (g, box.reduced (5.0f, 4.5f), side == 0 ? 0 : 1, pressed ? ArtStyle::ledLit : juce::Colour (0xffe8e8e8));
    }
}
} // namespace

namespace ArtFittings
{
// Thumb of the program grid and the oscillator list.
void gridThumb (juce::Image& image)
{
    juce::Graphics g (image);
    handle (g, { 1.0f, 1.0f, 12.0f, 29.0f }, 3.0f);
}

// Thumb of the library and plug-in bank lists: the handle covers the first
// 25 columns, over the list's 24-pixel track; the rest stays clear.
void listThumb (juce::Image& image)
{
    juce::Graphics g (image);
    handle (g, { 1.0f, 1.0f, 24.0f, 41.0f }, 5.0f);
}

// Scroll bar: columns 5-6 of the top 14 rows are stretched over the bar and
// its thumb, so they carry the whole silver profile; the arrows sit right of them.
void scrollBar (juce::Image& image)
{
    juce::Graphics g (image);
    juce::ColourGradient profile (ArtStyle::silverTop, 0, 0, ArtStyle::silverBottom.darker (0.15f), 0, 14, false);
    profile.addColour (0.5, ArtStyle::silverBottom.brighter (0.2f));
    g.setGradientFill (profile);
    g.fillRect (0, 0, 153, 14);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.fillRect (0, 0, 153, 1);
    g.setColour (ArtStyle::plateRim);
    g.fillRect (0, 13, 153, 1);
    g.setColour (juce::Colour (0xff2a2d31));
    g.fillRect (0, 14, 153, 4);
    triangle (g, { 7.5f, 3.5f, 5.0f, 7.0f }, 0, juce::Colour (0xff2a2d31));
    triangle (g, { 140.5f, 3.5f, 5.0f, 7.0f }, 1, juce::Colour (0xff2a2d31));
}

// Zoom corner: the percentage sits left of x 38, the resize grip right of it.
void zoomCorner (juce::Image& image)
{
    juce::Graphics g (image);
    silver (g, image.getBounds().toFloat(), 2.0f);
    g.setColour (ArtStyle::plateRim);
    g.fillRect (38, 1, 1, 12);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.fillRect (39, 1, 1, 12);
    triangle (g, { 41.5f, 2.0f, 6.0f, 4.0f }, 2, juce::Colour (0xff2a2d31));
    triangle (g, { 41.5f, 8.0f, 6.0f, 4.0f }, 3, juce::Colour (0xff2a2d31));
}

void zoomCornerSmall (juce::Image& image)
{
    juce::Graphics g (image);
    silver (g, image.getBounds().toFloat(), 2.0f);
    triangle (g, { 4.0f, 2.0f, 6.0f, 4.0f }, 2, juce::Colour (0xff2a2d31));
    triangle (g, { 4.0f, 8.0f, 6.0f, 4.0f }, 3, juce::Colour (0xff2a2d31));
}

// Window buttons (close, shrink, grow); the close button is the left 16 x 17.
void windowButtonsOff (juce::Image& image) { windowButtons (image, false); }
void windowButtonsOn (juce::Image& image)  { windowButtons (image, true); }

void rateSliderUp (juce::Image& image)   { rateSlider (image, false); }
void rateSliderDown (juce::Image& image) { rateSlider (image, true); }

// Close box of the global settings panel, drawn at half size.
void closeMark (juce::Image& image)
{
    juce::Graphics g (image);
    const Rectangle<float> r (2.0f, 2.0f, 26.0f, 26.0f);
    g.setColour (juce::Colour (0xff2a2f35));
    g.fillEllipse (r);
    g.setColour (juce::Colour (0xff9fb8c8));
    g.drawEllipse (r.reduced (1.0f), 2.0f);
    g.setColour (juce::Colour (0xffeef3f6));
    g.drawLine (10, 10, 20, 20, 3.0f);
    g.drawLine (10, 20, 20, 10, 3.0f);
}
} // namespace ArtFittings
