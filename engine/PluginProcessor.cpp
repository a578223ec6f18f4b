#include "engine/PluginProcessor.h"
#include "engine/PluginEditor.h"

namespace
{
// One host parameter: a thin object that forwards to the processor's
// indexed operations, so the indexed logic stays the single source of truth.
class IndexedHostParameter final : public juce::AudioProcessorParameterWithID
{
public:
    IndexedHostParameter (QuorelAudioProcessor& p, int index)
        : AudioProcessorParameterWithID (juce::ParameterID { juce::String (index), 1 },
                                         p.getHostParameterName (index)),
          owner (p), hostIndex (index)
    {
    }

    float getValue() const override { return owner.getHostParameter (hostIndex); }
    void setValue (float v) override { owner.setHostParameter (hostIndex, v); }
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int maximumLength) const override
    {
        return owner.getHostParameterName (hostIndex).substring (0, maximumLength);
    }
    juce::String getLabel() const override { return {}; }
    juce::String getText (float v, int maximumLength) const override
    {
        return owner.getHostParameterText (hostIndex, v).substring (0, maximumLength);
    }
    float getValueForText (const juce::String& text) const override
    {
        return juce::jlimit (0.0f, 1.0f, text.getFloatValue() / 127.0f);
    }

private:
    QuorelAudioProcessor& owner;
    const int hostIndex;
};

constexpr const char* bankStateHeader = "RAVOQuorelBank";
} // namespace

QuorelAudioProcessor::QuorelAudioProcessor (QuorelEdition e)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), false)),
      edition (e)
{
    for (int h = 0; h < numHostParameters; ++h)
        addParameter (new IndexedHostParameter (*this, h));
}

QuorelAudioProcessor::~QuorelAudioProcessor() = default;

const juce::String QuorelAudioProcessor::getName() const
{
    return "RavuZIDU Quorel";
}

const juce::String QuorelAudioProcessor::getInputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

const juce::String QuorelAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

juce::AudioProcessorEditor* QuorelAudioProcessor::createEditor()
{
    return new QuorelAudioProcessorEditor (*this);
}

void QuorelAudioProcessor::prepareToPlay (double, int) {}

void QuorelAudioProcessor::releaseResources() {}

void QuorelAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // Audio passes through unchanged; output channels without an input are silent.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        audio.clear (ch, 0, audio.getNumSamples());

    midi.clear();
}

void QuorelAudioProcessor::setCurrentProgram (int index)
{
    if (index >= 0 && index < numHostPrograms)
        currentProgram = index;
}

const juce::String QuorelAudioProcessor::getProgramName (int index)
{
    return juce::String (index + 1).paddedLeft ('0', 3);
}

void QuorelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream out (destData, false);
    out.write (bankStateHeader, std::strlen (bankStateHeader));
    out.writeInt (currentProgram);
    for (auto v : hostValues)
        out.writeFloat (v);
}

void QuorelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto headerSize = (int) std::strlen (bankStateHeader);
    const int expected = headerSize + 4 + 4 * numHostParameters;
    if (data == nullptr || sizeInBytes != expected || std::memcmp (data, bankStateHeader, (size_t) headerSize) != 0)
        return;

    juce::MemoryInputStream in (static_cast<const char*> (data) + headerSize, (size_t) (sizeInBytes - headerSize), false);
    setCurrentProgram (in.readInt());
    for (auto& v : hostValues)
        v = juce::jlimit (0.0f, 1.0f, in.readFloat());
}

float QuorelAudioProcessor::getHostParameter (int hostIndex) const
{
    return juce::isPositiveAndBelow (hostIndex, numHostParameters) ? hostValues[(size_t) hostIndex] : 0.0f;
}

void QuorelAudioProcessor::setHostParameter (int hostIndex, float normalisedValue)
{
    if (juce::isPositiveAndBelow (hostIndex, numHostParameters))
        hostValues[(size_t) hostIndex] = juce::jlimit (0.0f, 1.0f, normalisedValue);
}

juce::String QuorelAudioProcessor::getHostParameterName (int hostIndex) const
{
    return "Param " + juce::String (hostIndex).paddedLeft ('0', 4);
}

juce::String QuorelAudioProcessor::getHostParameterText (int, float normalisedValue) const
{
    return juce::String (juce::roundToInt (normalisedValue * 127.0f));
}
