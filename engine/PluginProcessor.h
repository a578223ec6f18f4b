#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "engine/Edition.h"

// The processor the host sees. For now it gives the fixed answers (name,
// buses, MIDI abilities, 1258 host parameters, 300 programs, a state blob)
// and passes audio through; the engine behind it fills in as it is built.
class QuorelAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numHostParameters = 1258;
    static constexpr int numHostPrograms = 300;

    explicit QuorelAudioProcessor (QuorelEdition edition);
    ~QuorelAudioProcessor() override;

    QuorelEdition getEdition() const noexcept { return edition; }

    // Fixed answers to the host.
    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool silenceInProducesSilenceOut() const override { return true; }

    // Audio.
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;

    // Host programs.
    int getNumPrograms() override { return numHostPrograms; }
    int getCurrentProgram() override { return currentProgram; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    // Host state.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Host parameters by host index, as the parameter objects forward them.
    float getHostParameter (int hostIndex) const;
    void setHostParameter (int hostIndex, float normalisedValue);
    juce::String getHostParameterName (int hostIndex) const;
    juce::String getHostParameterText (int hostIndex, float normalisedValue) const;

private:
    const QuorelEdition edition;
    int currentProgram = 0;
    std::array<float, numHostParameters> hostValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorelAudioProcessor)
};
