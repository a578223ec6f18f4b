#pragma once

// The about overlay: the splash picture with the version line, over the
// whole window. It only draws and reports (a click, or its timer running
// out); the main component places, opens and closes it.

#include <juce_gui_basics/juce_gui_basics.h>

class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    AboutPanel (const juce::String& version, const juce::Image& splash);
    ~AboutPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Set while the timer that closes the panel by itself runs.
    bool timerFlag = false;

    // The card: its place is set by the main component, its size only
    // serves that placing.
    int cardX = 0;
    int cardHeight = 460;
    int cardY = 0;
    int cardWidth = 600;

    juce::String versionText;
    juce::Image splashImage;

    // The version line under the picture.
    juce::String versionLine() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
