#include "controls/HvBut.h"

#include "controls/ButtonPlate.h"
#include "controls/KitPicture.h"

HvBut::HvBut (juce::String captionText, int id, int)
    : caption (std::move (captionText)), buttonId (id)
{
}

HvBut::~HvBut() = default;

void HvBut::InitializeMe (int newX, int newY, int w, int h, bool)
{
    x = newX;
    y = newY;
    width = w;
    height = h;
    plateHeight = h;
    if (h <= 18)
        plate = KIT_PICTURE (resource_HvBut_button_gray_18_png);
    else if (h <= 20)
        plate = KIT_PICTURE (resource_HvBut_button_gray_20_png);
    else
        plate = KIT_PICTURE (resource_HvBut_button_gray_22_png);

    textColour = juce::Colour (ButtonPlate::captionColour);
    pressedTextColour = juce::Colour (ButtonPlate::pressedCaptionColour);
    fontHeight = ButtonPlate::captionHeight;
    setBounds (x, y, w, h);
}

void HvBut::SetPosition (int newX, int newY)
{
    x = newX;
    y = newY;
    setBounds (x, y, width, height);
}

void HvBut::addListener (HvButListener* listener)
{
    listeners.add (listener);
}

void HvBut::pointerEnter()
{
    hover = true;
    repaint();
}

void HvBut::pointerExit()
{
    hover = false;
    repaint();
}

void HvBut::pointerDown()
{
    const int id = buttonId;
    if (! listeners.callLastFirst (this, [id] (HvButListener& l) { l.Action_HvBut (pressedCode, id); }))
        return;
    pressed = true;
    repaint();
}

void HvBut::pointerUp (juce::Point<int> position)
{
    if (! pressed)
        return;
    pressed = false;
    if (! ButtonPlate::releasedInside (position, getWidth(), getHeight()))
        return;   // the mouse-exit that follows repaints

    repaint();
    sendChangeMessage();
    const int id = buttonId;
    listeners.callLastFirst (this, [id] (HvButListener& l) { l.Action_HvBut (releasedCode, id); });
}

void HvBut::mouseEnter (const juce::MouseEvent&) { pointerEnter(); }
void HvBut::mouseExit (const juce::MouseEvent&) { pointerExit(); }
void HvBut::mouseDown (const juce::MouseEvent&) { pointerDown(); }
void HvBut::mouseUp (const juce::MouseEvent& e) { pointerUp (e.getPosition()); }

void HvBut::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    ButtonPlate::paintPlate (g, plate, plateHeight, w, h);
    ButtonPlate::paintShades (g, w, h, hover, pressed);
    ButtonPlate::paintCaption (g, caption, fontHeight, pressed ? pressedTextColour : textColour, w, h);
}
