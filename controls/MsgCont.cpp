/*
 * Lays out and draws a message panel centred in a box the size of its parent, and turns the
 * button's release into an answer for the listeners. The constructor and resized place both
 * children from the same offsets, which must stay equal; paint follows the panelX and panelY they
 * leave.
 */
#include "controls/MsgCont.h"

MsgCont::MsgCont (juce::String message, int parentWidth, int parentHeight)
{
    panelWidth = 460;
    panelHeight = 100;
    panelX = (parentWidth - panelWidth) / 2;
    panelY = (parentHeight - panelHeight) / 2;

    messageLabel = std::make_unique<juce::Label> ("message", message);
    messageLabel->setFont (juce::Font ("Arial", 18.0f, juce::Font::plain));
    messageLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    messageLabel->setEditable (false);
    messageLabel->setBounds (panelX, panelY + 10, panelWidth, 24);
    addAndMakeVisible (*messageLabel);

    okButton = std::make_unique<HvBut> ("OK", okId);
    okButton->InitializeMe (panelX + 368, panelY + 64, 60, 24);
    okButton->addListener (this);
    addAndMakeVisible (*okButton);

    // Comes last because a change of size calls resized, which uses both children.
    setSize (juce::jmax (0, parentWidth), juce::jmax (0, parentHeight));
}

MsgCont::~MsgCont()
{
    okButton = nullptr;
    messageLabel = nullptr;
}

void MsgCont::addListener (msgListener* listener)
{
    listeners.add (listener);
}

void MsgCont::Action_HvBut (int code, int buttonId)
{
    if (code != HvBut::releasedCode)
        return;
    // Copied before the walk, so each listener gets the same code even if one changes boxCode.
    const int answerCode = boxCode;
    listeners.callLastFirst (this, [&] (msgListener& l) { l.Action_msg (answerCode, buttonId); });
}

void MsgCont::resized()
{
    // In a box of 1000 x 600 the panel starts at 270, 250 and the button at 638, 314; a box
    // narrower than the panel gives a negative panelX.
    panelX = (getWidth() - panelWidth) / 2;
    panelY = (getHeight() - panelHeight) / 2;
    messageLabel->setBounds (panelX, panelY + 10, panelWidth, 24);
    okButton->SetPosition (panelX + 368, panelY + 64);
}

void MsgCont::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> panel ((float) panelX, (float) panelY, (float) panelWidth, (float) panelHeight);
    g.fillAll (juce::Colour (0x55000000));
    g.setColour (juce::Colour (0x22000000));
    // Drawn before the panel, which then covers all but the right and lower edges of this shadow.
    g.fillRoundedRectangle (panel.translated (10.0f, 10.0f), 10.0f);
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (0xff777777));
    g.drawRoundedRectangle (panel, 10.0f, 2.0f);
}
