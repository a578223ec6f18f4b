#include "controls/SwitchLED.h"

#include "controls/KitPicture.h"

SwitchLED::SwitchLED (juce::String captionText, juce::Colour colour, float height)
    : caption (std::move (captionText)), textColour (colour), fontHeight (height)
{
    ledImage = KIT_PICTURE (resource_SwitchLED_ledXx_png);
}

SwitchLED::~SwitchLED() = default;

void SwitchLED::pointerDown (juce::Point<int> p)
{
    if (p.x >= ledWidth)
        return;
    on = ! on;
    sendChangeMessage();
    repaint();
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    pointerDown (e.getPosition());
}

void SwitchLED::paint (juce::Graphics& g)
{
    // The lit frame starts at x 15 and the picture ends at 28, so its last
    // column lies outside: the drawing clips the source to the picture and
    // shows 13 columns rather than reading past its edge.
    g.drawImage (ledImage, 0, 5, 14, 9, on ? 15 : 0, 0, 14, 9);
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (caption, 20, 0, 140, 18, juce::Justification::centredLeft, true);
}
