#include "ArtPictures.h"
#include "ArtStyle.h"

namespace
{
using juce::Rectangle;

// Dim LCD glass inside a metal bezel; only vertical gradients, so any
// column between the ends looks like any other and widgets may cut it.
void lcdGlass (juce::Graphics& g, Rectangle<float> glass, float radius)
{
    g.setGradientFill (juce::ColourGradient (ArtStyle::lcdTop, 0, glass.getY(), ArtStyle::lcdBottom, 0, glass.getBottom(), false));
    g.fillRoundedRectangle (glass, radius);

    // Inner shadow under the bezel's upper edge.
    auto shade = glass.withHeight (juce::jmin (10.0f, glass.getHeight() * 0.2f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0, shade.getY(),
                                             juce::Colours::transparentBlack, 0, shade.getBottom(), false));
    g.fillRoundedRectangle (shade, radius);

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (glass, radius, 1.0f);
}

void bezel (juce::Graphics& g, Rectangle<float> r, float radius)
{
    ArtStyle::bevelBox (g, r, radius, ArtStyle::bezelLight, ArtStyle::bezelDark, true, 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
}

void ledHorizontal (juce::Image& image, bool lit)
{
    juce::Graphics g (image);
    ArtStyle::ledLens (g, { 3.0f, 3.0f, 68.0f, 23.0f }, 5.0f, lit);
}

// Drawn at half size; the widget outlines (1, 3, 25, 47) on top of it.
void ledVertical (juce::Image& image, bool lit)
{
    juce::Graphics g (image);
    ArtStyle::ledLens (g, { 6.0f, 10.0f, 42.0f, 80.0f }, 6.0f, lit);
}

void squareButton (juce::Image& image, bool lit)
{
    juce::Graphics g (image);
    ArtStyle::softShadow (g, [] { juce::Path p; p.addRoundedRectangle (1.5f, 1.5f, 29.0f, 29.0f, 4.0f); return p; }(), 0.5f, 3, { 1, 1 });
    ArtStyle::bevelBox (g, { 1.5f, 1.5f, 29.0f, 29.0f }, 4.0f, juce::Colour (0xff5a5f66), juce::Colour (0xff25282c), true);
    ArtStyle::ledLens (g, { 9.0f, 9.0f, 14.0f, 14.0f }, 3.0f, lit);
}

void checkBox (juce::Image& image, int state) // 0 off, 1 on, 2 held down
{
    juce::Graphics g (image);
    const Rectangle<float> box (0.5f, 0.5f, 19.0f, 10.0f);
    ArtStyle::bevelBox (g, box, 2.5f,
                        state == 2 ? juce::Colour (0xff6a7077) : juce::Colour (0xff3a3e43),
                        state == 2 ? juce::Colour (0xff4a5056) : juce::Colour (0xff1c1e21), state != 2);
    ArtStyle::ledLens (g, { 3.0f, 2.5f, 14.0f, 6.0f }, 1.5f, state == 1);
}

void smallLcd (juce::Image& image, float bezelWidth, float radius)
{
    juce::Graphics g (image);
    const auto all = image.getBounds().toFloat();
    bezel (g, all, radius);
    lcdGlass (g, all.reduced (bezelWidth), radius * 0.6f);
}
} // namespace

namespace ArtPlates
{
void ledHorizontalOn (juce::Image& image)  { ledHorizontal (image, true); }
void ledHorizontalOff (juce::Image& image) { ledHorizontal (image, false); }
void ledVerticalOn (juce::Image& image)    { ledVertical (image, true); }
void ledVerticalOff (juce::Image& image)   { ledVertical (image, false); }

// Effect switch: four 80 x 26 frames at y 0, 28, 56, 84 for the values
// 0 (both dark), 1 (A lit), 2 (B lit) and 3 (both lit); A is the left lamp.
void fxSelect (juce::Image& image)
{
    juce::Graphics g (image);
    for (int frame = 0; frame < 4; ++frame)
    {
        const float y = 28.0f * (float) frame;
        ArtStyle::bevelBox (g, { 0.5f, y + 0.5f, 79.0f, 25.0f }, 6.0f, juce::Colour (0xff3a3e43), juce::Colour (0xff15171a), true);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRoundedRectangle ({ 30.0f, y + 11.0f, 20.0f, 4.0f }, 2.0f);
        ArtStyle::ledLens (g, { 3.0f, y + 4.0f, 24.0f, 18.0f }, 4.0f, (frame & 1) != 0);
        ArtStyle::ledLens (g, { 53.0f, y + 4.0f, 24.0f, 18.0f }, 4.0f, (frame & 2) != 0);
    }
}

// Value display of the selectors: the left part is cut to the control's
// width and the right end (172..212) is drawn after it.
void valueDisplay (juce::Image& image) { smallLcd (image, 5.0f, 10.0f); }

// Value-menu plate: a sunk dark strip in the top 19 rows, which is all the
// menus show; its right end sits in the last four columns.
void labelPlate (juce::Image& image)
{
    juce::Graphics g (image);
    const Rectangle<float> strip (0.5f, 0.5f, 238.0f, 18.0f);
    ArtStyle::bevelBox (g, strip, 4.0f, juce::Colour (0xff0e1114), juce::Colour (0xff1d2328), false);
}

void squareOn (juce::Image& image)  { squareButton (image, true); }
void squareOff (juce::Image& image) { squareButton (image, false); }

// Push-button plate: only the upper half is drawn, stretched to the button's
// height; columns 2-11 are stretched across its width, columns 0-1 and 98-99
// are its ends. The lower half holds a darker copy.
void greyPlate (juce::Image& image)
{
    const int w = image.getWidth(), half = image.getHeight() / 2;
    for (int part = 0; part < 2; ++part)
    {
        const int y0 = part * half;
        const auto top = part == 0 ? ArtStyle::plateTop : ArtStyle::plateBottom.darker (0.15f);
        const auto bottom = part == 0 ? ArtStyle::plateBottom : ArtStyle::plateTop.darker (0.25f);
        for (int y = 0; y < half; ++y)
        {
            auto c = top.interpolatedWith (bottom, half > 1 ? (float) y / (float) (half - 1) : 0.0f);
            if (y == 0)
                c = c.interpolatedWith (juce::Colours::white, 0.55f);
            if (y == half - 1)
                c = ArtStyle::plateRim;
            for (int x = 0; x < w; ++x)
            {
                auto p = c;
                if (x == 0 || x == w - 1)
                    p = ArtStyle::plateRim;
                else if (x == 1 && y != half - 1)
                    p = c.interpolatedWith (juce::Colours::white, 0.4f);
                else if (x == w - 2 && y != half - 1)
                    p = c.darker (0.2f);
                const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == half - 1);
                image.setPixelAt (x, y0 + y, corner ? p.withAlpha (0.45f) : p);
            }
        }
    }
}

// Image button: a dark rounded body whose left end is at x 0 and which runs
// on to the right edge; the cap closes it on the right.
void imageButtonBody (juce::Image& image)
{
    juce::Graphics g (image);
    ArtStyle::bevelBox (g, { 1.0f, 2.0f, 240.0f, 44.0f }, 12.0f, juce::Colour (0xff565c65), juce::Colour (0xff24282d), true, 2.0f);
}

void imageButtonCap (juce::Image& image)
{
    juce::Graphics g (image);
    ArtStyle::bevelBox (g, { -231.0f, 2.0f, 240.0f, 44.0f }, 12.0f, juce::Colour (0xff565c65), juce::Colour (0xff24282d), true, 2.0f);
}

void checkOn (juce::Image& image)   { checkBox (image, 1); }
void checkOff (juce::Image& image)  { checkBox (image, 0); }
void checkDown (juce::Image& image) { checkBox (image, 2); }

// LED switch: the dark lamp in the frame at x 0, the lit one at x 15.
void switchLed (juce::Image& image)
{
    juce::Graphics g (image);
    ArtStyle::ledLens (g, { 0.5f, 0.5f, 13.0f, 8.0f }, 2.0f, false);
    ArtStyle::ledLens (g, { 15.0f, 0.5f, 12.5f, 8.0f }, 2.0f, true);
}

// Program display, drawn at half size; the program grid also cuts its row
// backgrounds out of the glass from (40, 40).
void programLcd (juce::Image& image) { smallLcd (image, 12.0f, 18.0f); }

// Row picture of the oscillator list, stretched behind each row.
void listLcd (juce::Image& image) { smallLcd (image, 5.0f, 8.0f); }

// Number plate of the velocity setter.
void velocityPlate (juce::Image& image)
{
    juce::Graphics g (image);
    ArtStyle::bevelBox (g, { 0.5f, 0.5f, 26.0f, 12.0f }, 3.0f, juce::Colour (0xff0b1216), juce::Colour (0xff18242c), false);
}
} // namespace ArtPlates
