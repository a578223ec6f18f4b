#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "controls/QuorelFonts.h"

class QuorelAudioProcessor;

// The thin shell the host embeds; the main component will live inside it.
class QuorelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit QuorelAudioProcessorEditor (QuorelAudioProcessor& processor);
    ~QuorelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ScopedFontMapping fontMapping;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorelAudioProcessorEditor)
};
