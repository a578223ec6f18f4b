#include "controls/HvsBut.h"

#include "controls/ButtonPlate.h"
#include "controls/KitPicture.h"

HvsBut::HvsBut (juce::String captionText, int id, int)
    : caption (std::move (captionText)), commandId (id)
{
}

HvsBut::~HvsBut() = default;

void HvsBut::InitializeMe (int x, int y, int w, int h)
{
    plateHeight = h;
    if (h <= 16)
        plate = KIT_PICTURE (resource_HvsBut_button_gray_16_png);
    else if (h <= 20)
        plate = KIT_PICTURE (resource_HvsBut_button_gray_18_png);
    else
        plate = KIT_PICTURE (resource_HvsBut_button_gray_22_png);

    textColour = juce::Colour (ButtonPlate::captionColour);
    pressedTextColour = juce::Colour (ButtonPlate::pressedCaptionColour);
    fontHeight = ButtonPlate::captionHeight;
    setBounds (x, y, w, h);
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

void HvsBut::pointerEnter()
{
    hover = true;
    repaint();
}

void HvsBut::pointerExit()
{
    hover = false;
    repaint();
}

void HvsBut::pointerDown()
{
    pressed = true;
    repaint();
}

void HvsBut::pointerUp (juce::Point<int> position)
{
    if (! pressed)
        return;
    pressed = false;
    if (! ButtonPlate::releasedInside (position, getWidth(), getHeight()))
        return;   // the mouse-exit that follows repaints

    repaint();
    const int id = commandId;
    listeners.callLastFirst (this, [this, id] (hvsbutListener& l) { l.Action_HvsButton (this, id); });
}

void HvsBut::mouseEnter (const juce::MouseEvent&) { pointerEnter(); }
void HvsBut::mouseExit (const juce::MouseEvent&) { pointerExit(); }
void HvsBut::mouseDown (const juce::MouseEvent&) { pointerDown(); }
void HvsBut::mouseUp (const juce::MouseEvent& e) { pointerUp (e.getPosition()); }

void HvsBut::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    if (ledMode)
    {
        // The category names are drawn above the LEDs by the bank panel; an
        // LED shows neither caption nor hover and press shading.
        g.drawImage (lit ? ledOnImage : ledOffImage, 0, 0, 27, 50, 0, 0, 54, 100);
        g.setColour (juce::Colour (lit ? litOutline : darkOutline));
        g.drawRoundedRectangle (1.0f, 3.0f, 25.0f, 47.0f, 2.75f, 2.05f);
        return;
    }

    ButtonPlate::paintPlate (g, plate, plateHeight, w, h);
    ButtonPlate::paintShades (g, w, h, hover, pressed);
    ButtonPlate::paintCaption (g, caption, fontHeight, pressed ? pressedTextColour : textColour, w, h);
}
