/*
 * Stateless painting steps that draw over one another. A caller wants plate, shades and caption in
 * that order, or the shade would tint the text.
 */
#include "controls/ButtonPlate.h"

namespace ButtonPlate
{
void paintPlate (juce::Graphics& g, const juce::Image& plate, int plateHeight, int width, int height)
{
    if (! plate.isValid() || width <= 0 || height <= 0)
        return;

    const int halfPlate = plate.getHeight() / 2;
    // A 22-pixel button with a plateHeight of 18 starts at y 2. The cast drops the fraction, so a
    // difference of one pixel gives no shift.
    const int y0 = (int) ((height - plateHeight) * 0.5);

    if (width < 100)
    {
        g.drawImage (plate, 0, y0, width, height, 0, 0, width, halfPlate);
    }
    else
    {
        g.drawImage (plate, 0, y0, width, height, 2, 0, 10, halfPlate);
        g.drawImage (plate, 0, y0, 2, height, 0, 0, 2, halfPlate);
    }
    // Runs for both widths. Source column 98 is the right edge of a plate 100 pixels wide.
    g.drawImage (plate, width - 2, y0, 2, height, 98, 0, 2, halfPlate);
}

void paintShades (juce::Graphics& g, int width, int height, bool hover, bool pressed)
{
    if (hover)
    {
        g.setColour (juce::Colour (hoverShade));
        g.fillRect (0, 0, width, height);
    }
    if (pressed)
    {
        g.setColour (juce::Colour (pressShade));
        g.fillRect (0, 0, width, height);
    }
}

void paintCaption (juce::Graphics& g, const juce::String& caption, float fontHeight, juce::Colour colour,
                   int width, int height)
{
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.setColour (colour);
    g.drawText (caption, 0, 0, width, height, juce::Justification::centred, false);
}
}
