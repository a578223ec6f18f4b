/*
 * Sets five popup-menu colours in the constructor body, which runs after LookAndFeel_V2's own
 * constructor, so these replace the base class's values.
 */
#include "model/PopupLook.h"

PopupLook::PopupLook()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
}
