// The baseline the hosted benchmarks measure the product against: a trivial
// JUCE plug-in built the way the product is (the same JUCE, the same flags,
// the same VST3 client) with what a host sees of the product's size and
// nothing of its work:
//   - the same 1258 parameters (plain floats), stereo buses declared off,
//     MIDI in and out;
//   - a block callback that clears the extra outputs and the MIDI buffer;
//   - a state of the same size as the product's bank state, copied in and out;
//   - an editor of the product's first-open size that paints one fill.
// One program, no timers, no files, no ports.

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
constexpr int parameterCount = 1258;
constexpr int stateBytes = 95141 + 2086;   // the bank layout and its extension
constexpr int editorWidth = 1000, editorHeight = 750;

class BaselineEditor final : public juce::AudioProcessorEditor
{
public:
    explicit BaselineEditor (juce::AudioProcessor& p) : AudioProcessorEditor (p) { setSize (editorWidth, editorHeight); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

class BaselineProcessor final : public juce::AudioProcessor
{
public:
    BaselineProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), false)),
          state ((size_t) stateBytes, true)
    {
        for (int i = 0; i < parameterCount; ++i)
            addParameter (new juce::AudioParameterFloat (juce::ParameterID { juce::String (i), 1 },
                                                         "Parameter " + juce::String (i).paddedLeft ('0', 4),
                                                         0.0f, 1.0f, 0.0f));
    }

    const juce::String getName() const override { return "Quorel Baseline"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        midi.clear();
        for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
            audio.clear (ch, 0, audio.getNumSamples());
    }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new BaselineEditor (*this); }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& dest) override { dest.append (state.getData(), state.getSize()); }
    void setStateInformation (const void* data, int size) override
    {
        if (size == stateBytes)
            state.copyFrom (data, 0, (size_t) size);
    }

private:
    juce::MemoryBlock state;
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BaselineProcessor();
}
