/*
 * Draws one line of text over an optional box and turns a press inside its bounds into a change
 * message.
 */
#include "controls/HvsLabel.h"

HvsLabel::HvsLabel() = default;
HvsLabel::~HvsLabel() = default;

void HvsLabel::pointerDown (juce::Point<int> p)
{
    if (p.x > 0 && p.x < getWidth() && p.y > 0 && p.y < getHeight())
        sendChangeMessage();
}

void HvsLabel::mouseDown (const juce::MouseEvent& e)
{
    pointerDown (e.getPosition());
}

void HvsLabel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (frameMode > 0)
    {
        g.setColour (backgroundColour);
        g.fillRect (0, 0, w, h);
    }
    if (frameMode >= 2)
    {
        g.setColour (frameColour);
        g.drawRect (0, 0, w, h, 1);
    }

    juce::Font font (fontHeight, fontStyle);
    // An empty name must not reach the font, or it would replace the default face.
    if (fontName.isNotEmpty())
        font.setTypefaceName (fontName);
    g.setFont (font);
    g.setColour (textColour);
    // The last argument turns off the ellipsis, so text too wide for the label is not shortened
    // with dots.
    g.drawText (text, 0, 0, w, h, juce::Justification (justification), false);
}
