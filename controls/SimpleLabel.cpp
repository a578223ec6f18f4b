/*
 * Fills its background and draws its text, if there is one, in a single line that ends in an
 * ellipsis when too wide.
 */
#include "controls/SimpleLabel.h"

SimpleLabel::SimpleLabel() = default;

SimpleLabel::SimpleLabel (juce::Colour background, juce::Colour textCol, float height, int style, int just,
                          juce::String t)
    : backgroundColour (background), textColour (textCol), fontHeight (height), fontStyle (style),
      justification (just), text (std::move (t))
{
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (text.isEmpty())
        return;
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", fontHeight, fontStyle));
    // Centring happens within textLineHeight: in a label 40 high, centred text sits around y 10.
    g.drawText (text, 0, 0, getWidth(), textLineHeight, juce::Justification (justification), true);
}
