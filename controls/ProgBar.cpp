/*
 * Lays out a centred progress display once, in the constructor, and afterwards changes only the
 * caption text and the width of the fill. ValuePBChanged clamps the new value, and fillWidthFor
 * turns it into pixels of the track. With no resized() here, a later change of size leaves the
 * children where they are.
 */
#include "controls/ProgBar.h"

ProgBar::ProgBar (int max, int areaWidth, int areaHeight, int, int)
    : maximum (max)
{
    // Centres a block of 400 x 40: an area of 600 x 400 puts its corner at (100, 180). The caption
    // and the button hang 40 pixels below that corner.
    const int x = (areaWidth - 400) / 2;
    const int y = (areaHeight - 40) / 2;

    track = std::make_unique<juce::TextButton> ("new button");
    track->setButtonText ({});
    track->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff767681));
    track->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff9b9ba6));
    track->setBounds (x, y, trackWidth, 24);
    addAndMakeVisible (*track);

    fill = std::make_unique<juce::TextButton> ("new button");
    fill->setButtonText ({});
    fill->setConnectedEdges (juce::Button::ConnectedOnRight);
    fill->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff37a6c8));
    fill->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff113f48));
    // Starts with no width; ValuePBChanged lets it grow from the track's left edge.
    fill->setBounds (x, y, 0, 24);
    addAndMakeVisible (*fill);

    caption = std::make_unique<juce::Label> ("-", "-");
    caption->setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    caption->setJustificationType (juce::Justification::centredLeft);
    caption->setEditable (false, false, false);
    caption->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    caption->setBounds (x, y + 40, 200, 24);
    addAndMakeVisible (*caption);

    cancelButton = std::make_unique<HvsBut> ("CANCEL", cancelCommand);
    cancelButton->InitializeMe (x + 319, y + 40, 60, 24);
    addAndMakeVisible (*cancelButton);

    setBounds (0, 0, areaWidth, areaHeight);
}

ProgBar::~ProgBar()
{
    cancelButton.reset();
    caption.reset();
    fill.reset();
    track.reset();
}

int ProgBar::fillWidthFor (int v) const
{
    if (maximum < 1)
        return 0;
    // The product is formed in 64 bits, as a large value times 384 could overflow an int. Dividing
    // last keeps the fraction until the end: 50 of 100 gives 192 pixels, 1 of 300 gives 1.
    return juce::jlimit (0, trackWidth, (int) ((juce::int64) v * trackWidth / maximum));
}

void ProgBar::ValuePBChanged (int newValue, juce::String text)
{
    // The inner jmax keeps the limits in order when maximum is below minimum: a maximum of -1
    // gives the range 0 to 0.
    value = juce::jlimit (minimum, juce::jmax (minimum, maximum), newValue);
    caption->setText (text, juce::dontSendNotification);
    fill->setBounds (fill->getX(), fill->getY(), fillWidthFor (value), 24);
}

void ProgBar::paint (juce::Graphics& g)
{
    // Partly transparent, so the window behind stays visible but dimmed.
    g.fillAll (juce::Colour (0xaa000000));
    const auto t = track->getBounds().withWidth (trackWidth).toFloat();
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (t, 10.0f);
    g.fillRoundedRectangle (caption->getBounds().toFloat(), 5.0f);
    g.fillRect (t);
    g.setColour (juce::Colours::black);
    g.fillRect (cancelButton->getBounds());
}
