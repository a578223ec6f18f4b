#include "controls/CorButton.h"
#include "controls/KitPicture.h"

CorButton::CorButton()
{
    image = KIT_PICTURE (resource_CorButton_buttonSlv_png);
    smallImage = KIT_PICTURE (resource_NewJucerComponent_button1414_png);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setSize (50, 14);
}

CorButton::~CorButton() = default;

void CorButton::report (int newCode)
{
    code = newCode;
    sendChangeMessage();
}

void CorButton::moveOver (int x)
{
    setMouseCursor (x < gripLeft ? juce::MouseCursor::NormalCursor : juce::MouseCursor::UpDownResizeCursor);
}

void CorButton::pressAt (int x, float y)
{
    // Every press starts from no travel, and only a press on the grip arms
    // a resize: otherwise a later drag or release would replay the travel
    // of a drag that has long ended.
    dx = 0;
    dy = 0;

    if (x <= percentRight)
    {
        mode = idle;
        pressX = x;
        pressY = juce::roundToInt (y);
        report (percentClick);
        return;
    }

    if (x == percentRight + 1)
    {
        mode = deadColumn;
        return;
    }

    mode = resizeArmed;
    pressX = x;
    pressY = juce::roundToInt (y);
    pressOrigin = getPosition();
    pressWidth = startWidth;
    pressHeight = startHeight;
    report (dragStart);
}

void CorButton::dragTo (int x, float y)
{
    if (mode != resizeArmed)
        return;

    // Travel in the panel's pixels: where the corner is now, plus where the
    // pointer is in it, against the same at the press.
    dx = x + getX() - (pressX + pressOrigin.x);
    dy = juce::roundToInt (y) + getY() - (pressY + pressOrigin.y);
    code = dragging;
    newWidth = pressWidth - dx;
    newHeight = pressHeight + dy;
    if (newHeight != lastHeight)
        sendChangeMessage();
    lastWidth = newWidth;
    lastHeight = newHeight;
}

void CorButton::release()
{
    if (mode != resizeArmed)
        return;

    newWidth = pressWidth - dx;
    newHeight = pressHeight + dy;
    // The drag is over: nothing may act on its travel again.
    mode = idle;
    report (dragEnd);
}

void CorButton::mouseMove (const juce::MouseEvent& e) { moveOver (e.x); }
void CorButton::mouseDown (const juce::MouseEvent& e) { pressAt (e.x, e.position.y); }
void CorButton::mouseDrag (const juce::MouseEvent& e) { dragTo (e.x, e.position.y); }
void CorButton::mouseUp (const juce::MouseEvent&) { release(); }

void CorButton::paint (juce::Graphics& g)
{
    if (getWidth() < 15)
    {
        g.drawImage (smallImage, 0, 0, 14, 14, 0, 0, smallImage.getWidth(), smallImage.getHeight());
        return;
    }

    g.setColour (juce::Colours::black);
    g.drawImage (image, 0, 0, 50, 14, 0, 0, image.getWidth(), image.getHeight());
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.drawText (juce::String (zoomPercent) + "%", 0, 0, 38, 14, juce::Justification::centred, true);
}
