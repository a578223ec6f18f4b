#include "window/AboutPanel.h"

AboutPanel::AboutPanel (const juce::String& version, const juce::Image& splash)
    : versionText (version), splashImage (splash)
{
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    // The panel covers the window: any click closes it. The owner deletes
    // it on the change message, after this call has returned.
    sendChangeMessage();
}

void AboutPanel::timerCallback()
{
    timerFlag = false;
    stopTimer();
    sendChangeMessage();
}

juce::String AboutPanel::versionLine() const
{
    return "Version " + versionText + " " + " - March 18, 2025" + " *";
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xCC000000));

    if (splashImage.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImage (splashImage, cardX, cardY, splashImage.getWidth(), splashImage.getHeight(),
                     0, 0, splashImage.getWidth(), splashImage.getHeight());
    }

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    g.drawText (versionLine(), cardX + 400, cardY + 210, 300, 30, juce::Justification::centred, true);
}
