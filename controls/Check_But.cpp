/*
 * Keeps two flags apart: `on` flips with each press and lasts, while `pressed` holds from press to
 * release and only selects the picture. The change message is delivered later, so two quick
 * presses can merge into one and the receiver finds the state as it is by then.
 */
#include "controls/Check_But.h"

#include "controls/KitPicture.h"

Check_But::Check_But()
{
    onImage = KIT_PICTURE (resource_Check_But_ch_on_png);
    offImage = KIT_PICTURE (resource_Check_But_ch_off_png);
    downImage = KIT_PICTURE (resource_Check_But_ch_dn_png);
    setSize (30, 30);
}

Check_But::~Check_But() = default;

void Check_But::pointerDown()
{
    pressed = true;
    on = ! on;
    repaint();
    sendChangeMessage();
}

void Check_But::pointerUp()
{
    pressed = false;
    repaint();
}

void Check_But::mouseDown (const juce::MouseEvent&) { pointerDown(); }
void Check_But::mouseUp (const juce::MouseEvent&) { pointerUp(); }

void Check_But::paint (juce::Graphics& g)
{
    // While the button is held the down picture shows, whatever the state.
    const auto& picture = pressed ? downImage : (on ? onImage : offImage);
    g.drawImage (picture, 2, 2, 20, 11, 0, 0, picture.getWidth(), picture.getHeight());
}

void Check_But::PrintOver (juce::Graphics& g)
{
    if (captionMode != 0)
        return;
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    // Parent coordinates: a box at x 10 puts its text at 40.
    g.drawText (caption, getX() + 30, getY(), 300, 15, juce::Justification::centredLeft, true);
}
