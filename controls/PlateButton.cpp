/*
 * Turns pointer events into hover and press states and paints the plate from them. A press takes
 * hold only after announcePress agrees, and pointerUp ends it, passing it on through
 * announceRelease if the pointer is still inside. Both calls can run foreign code, so their place
 * among the member accesses matters.
 */
#include "controls/PlateButton.h"

#include "controls/ButtonPlate.h"

PlateButton::PlateButton (juce::String captionText)
    : caption (std::move (captionText))
{
}

PlateButton::~PlateButton() = default;

void PlateButton::initializePlate (const juce::Image& picture, int x, int y, int w, int h)
{
    plateHeight = h;
    plate = picture;
    textColour = juce::Colour (ButtonPlate::captionColour);
    pressedTextColour = juce::Colour (ButtonPlate::pressedCaptionColour);
    fontHeight = ButtonPlate::captionHeight;
    setBounds (x, y, w, h);
}

void PlateButton::pointerEnter()
{
    hover = true;
    repaint();
}

void PlateButton::pointerExit()
{
    // Leaves pressed alone; pointerUp ends a press.
    hover = false;
    repaint();
}

void PlateButton::pointerDown()
{
    // On false the object may already be gone, so no member may be touched after this return.
    if (! announcePress())
        return;
    pressed = true;
    repaint();
}

void PlateButton::pointerUp (juce::Point<int> position)
{
    // A release whose press never took hold announces nothing.
    if (! pressed)
        return;
    pressed = false;
    if (! ButtonPlate::releasedInside (position, getWidth(), getHeight()))
        return;   // the mouse-exit that follows repaints

    repaint();
    // Kept last, so that no member is used once the subclass has told its listeners.
    announceRelease();
}

void PlateButton::mouseEnter (const juce::MouseEvent&) { pointerEnter(); }
void PlateButton::mouseExit (const juce::MouseEvent&) { pointerExit(); }
void PlateButton::mouseDown (const juce::MouseEvent&) { pointerDown(); }
void PlateButton::mouseUp (const juce::MouseEvent& e) { pointerUp (e.getPosition()); }

void PlateButton::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    ButtonPlate::paintPlate (g, plate, plateHeight, w, h);
    ButtonPlate::paintShades (g, w, h, hover, pressed);
    ButtonPlate::paintCaption (g, caption, fontHeight, pressed ? pressedTextColour : textColour, w, h);
}
