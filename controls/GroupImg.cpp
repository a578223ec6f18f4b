/*
 * Parks itself at construction and again on the first timer tick, which also stops the timer, so
 * one start gives one hide; a press only reports and leaves the overlay up.
 */
#include "controls/GroupImg.h"

GroupImg::GroupImg (juce::uint32 c) : colour (c)
{
    setBounds (parkedBounds());
}

GroupImg::~GroupImg()
{
    stopTimer();
}

void GroupImg::press()
{
    sendChangeMessage();
}

void GroupImg::hideTick()
{
    shown = false;
    setVisible (false);
    setBounds (parkedBounds());
    stopTimer();
}

void GroupImg::paint (juce::Graphics& g)
{
    if (! shown)
        return;
    if (colour != 0)
        g.fillAll (juce::Colour (colour));
    else if (image.isValid())
        g.drawImageAt (image, 0, 0);
}
