/*
 * Draws a strip picture with a translucent shade from the split key's pixel to the right edge.
 * Set_SplitKey stores the value unclamped and requests a repaint; paint limits it and applies the
 * scale.
 */
#include "controls/ZoneKeyClass.h"
#include "controls/KitPicture.h"
#include "controls/OctaveStrip.h"

ZoneKeyClass::ZoneKeyClass()
{
    image = KIT_PICTURE (resource_ZoneKeyClass_uOct127_png);
    setSize (269, 28);
}

ZoneKeyClass::~ZoneKeyClass() = default;

void ZoneKeyClass::Set_SplitKey (int v)
{
    splitKey = v;
    repaint();
}

void ZoneKeyClass::releaseAt (int x, int y)
{
    // Both far edges count as inside, so a release at x equal to the width still sends the
    // message.
    if (x >= 0 && x <= getWidth() && y >= 0 && y <= getHeight())
        sendChangeMessage();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    // A split key outside the notes (a damaged program) shows at the nearest end.
    const int x = (int) ((float) OctaveStrip::notePixel (juce::jlimit (0, 127, splitKey)) * scale);
    const int h = (int) (18.0f * scale);
    g.drawImage (image, 0, 0, (int) (269.0f * scale), h, 0, 0, image.getWidth(), image.getHeight());
    g.setColour (juce::Colour (0x66000000));
    g.fillRect (x, 0, getWidth() - x, h);
}
