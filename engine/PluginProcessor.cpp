#include "engine/PluginProcessor.h"
#include "engine/PluginEditor.h"

QuorelAudioProcessor::QuorelAudioProcessor (QuorelEdition e)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), false)),
      edition (e)
{
    // The controller state has read the settings, the instrument data and
    // the port file by now, and opened nothing.
    HostParameterMap::fill (hostToInternal, internalToHost);
    hostParameterTraits = HostParameterMap::describeHostParameters (hostToInternal);
    {
        // Hosts may build processors off the plug-in's message thread (on
        // Linux, before they attach their run loop); the listener list
        // belongs to the message thread.
        const juce::MessageManagerLock lock;
        midiState.addChangeListener (this);
    }

    gestureFlags.calloc (HostParameterMap::tableSize);
    clockBuffer.ensureSize (2048);

    {
        const juce::ScopedLock sl (midiState.stateLock);
        auto& table = midiState.editBuffer;
        table.Patch_Set (midiState.instrumentBank->GetDataM (0));
        table.value[kParamVolume] = 100;
        table.value[kParamControllerFirst + 7] = 100;
        table.value[kParamControllerFirst + 10] = (int) (table.maxValue[kParamControllerFirst + 10] / 2);
        table.value[kParamPitchBend] = (int) (table.maxValue[kParamPitchBend] / 2);
    }

    playHeadSnapshot.resetToDefault();
    setLatencySamples (0);

    {
        // A host's reset goes to the neutral value of the initial program.
        const juce::ScopedLock sl (midiState.stateLock);
        const auto& table = midiState.editBuffer;
        hostDefaults.resize ((size_t) numHostParameters);
        for (int h = 0; h < numHostParameters; ++h)
        {
            const int i = hostToInternal[h];
            hostDefaults[(size_t) h] = HostParameterMap::toNormalised (
                HostParameterMap::neutralValue (table.value[i], table.minValue[i]), table.minValue[i], table.maxValue[i]);
        }
    }

    addHostParameters();
    hostView.reset (new std::atomic<float>[(size_t) numHostParameters]);
    markHostViewCurrent();   // a host reads every parameter once it has built its controller

    {
        const juce::MessageManagerLock lock;
        hostViewTimer.startTimer (100);
    }

    // Last: once the input is open, its callback may run at any moment, and
    // everything it touches is in place.
    midiState.OpenStoredPorts();
}

QuorelAudioProcessor::~QuorelAudioProcessor()
{
    {
        // Hosts destroy the processor on their own thread: with the message
        // thread held, no timer tick or change message is half-way through
        // while the reports end, and none starts afterwards.
        const juce::MessageManagerLock lock;
        hostViewTimer.stopTimer();
        stopTimer();
        for (int h = 0; h < numHostParameters; ++h)
            if (gestureFlags[h] != 0)
                endHostGesture (h);
        midiState.removeChangeListener (this);
    }

    {
        const juce::ScopedLock sl (clockLock);
        clockBuffer.clear();
    }
    openGestures.clear();
    paramGroupIndexMap.clear();
    // The controller state goes next: it writes the settings and instrument
    // data files, then closes the ports.
}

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
