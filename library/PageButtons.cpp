/*
 * Makes a page's hint label and sets or empties its text without notifying the label's listeners.
 */
#include "library/PageButtons.h"

std::unique_ptr<juce::Label> makeHintLine (juce::Component& page)
{
    auto line = std::make_unique<juce::Label>();
    line->setFont (juce::Font (15.0f));
    line->setJustificationType (juce::Justification::centredLeft);
    line->setEditable (false);
    line->setColour (juce::Label::textColourId, juce::Colour (0xFFCEBDBD));
    line->setSize (400, 24);
    // The page only refers to the label; the caller must keep the returned pointer, since dropping
    // it deletes the label.
    page.addAndMakeVisible (line.get());
    return line;
}

void showHint (juce::Label* line, const LibBut* button)
{
    if (line != nullptr && button != nullptr)
        line->setText (button->hintText, juce::dontSendNotification);
}

void clearHint (juce::Label* line)
{
    if (line != nullptr)
        line->setText ({}, juce::dontSendNotification);
}
