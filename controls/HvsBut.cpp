/*
 * Draws a push button as a captioned plate or as a two-state LED and reports a release to its
 * listeners. InitializeMe has to follow construction, because it alone picks the plate picture;
 * setLedMode swaps only the drawing, so releases are reported in the same way in both modes.
 */
#include "controls/HvsBut.h"

#include "controls/KitPicture.h"

HvsBut::HvsBut (juce::String captionText, int id, int)
    : PlateButton (std::move (captionText)), commandId (id)
{
}

HvsBut::~HvsBut() = default;

void HvsBut::InitializeMe (int x, int y, int w, int h)
{
    const auto picture = h <= 16   ? KIT_PICTURE (resource_HvsBut_button_gray_16_png)
                         : h <= 20 ? KIT_PICTURE (resource_HvsBut_button_gray_18_png)
                                   : KIT_PICTURE (resource_HvsBut_button_gray_22_png);
    initializePlate (picture, x, y, w, h);
}

void HvsBut::addListener (hvsbutListener* listener)
{
    listeners.add (listener);
}

void HvsBut::setLedMode (const juce::Image& onImage, const juce::Image& offImage)
{
    ledMode = true;
    ledOnImage = onImage;
    ledOffImage = offImage;
    repaint();
}

void HvsBut::announceRelease()
{
    // Read once before the calls, so every listener gets the same id even if one of them changes
    // commandId.
    const int id = commandId;
    listeners.callLastFirst (this, [this, id] (hvsbutListener& l) { l.Action_HvsButton (this, id); });
}

void HvsBut::paint (juce::Graphics& g)
{
    if (! ledMode)
    {
        PlateButton::paint (g);
        return;
    }

    // The category names are drawn above the LEDs by the bank panel; an
    // LED shows neither caption nor hover and press shading.
    g.drawImage (lit ? ledOnImage : ledOffImage, 0, 0, 27, 50, 0, 0, 54, 100);
    g.setColour (juce::Colour (lit ? litOutline : darkOutline));
    g.drawRoundedRectangle (1.0f, 3.0f, 25.0f, 47.0f, 2.75f, 2.05f);
}
