#pragma once

// The three-bar menu button at the application bar's left corner; a release
// asks the main component (change code 128) to open the preset manager.

#include <juce_gui_basics/juce_gui_basics.h>

class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster,
                     public juce::SettableTooltipClient
{
public:
    AppSetBarBut();
    ~AppSetBarBut() override;

    // Any release of a press that began on the button counts, wherever the
    // pointer is then.
    void mouseUp (const juce::MouseEvent&) override;
    void release();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr int openPresetManagerCode = 128;
    int changeCode = 0;
    juce::OwnedArray<juce::Component> children;   // stays empty

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};
