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
    hostParameterTraits = HostParameterMap::describeHostParameters (hostToInternal, midiState.neoModel);

   #if JUCE_LINUX || JUCE_BSD
    // As a VST3 on Linux, JUCE runs the plug-in's messages on a thread of
    // its own until an editor joins the host's run loop.
    messageThreadIsPrivate = wrapperType == wrapperType_VST3;
   #endif

    gestureFlags.calloc (HostParameterMap::tableSize);
    clockBuffer.ensureSize (2048);
    forwardBuffer.ensureSize (2048);

    {
        const juce::ScopedLock sl (midiState.stateLock);
        auto& table = midiState.editBuffer;
        table.Patch_Set (midiState.instrumentBank->GetDataM (0));
        table.value[kParamVolume] = initialVolume;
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
            const auto range = HostParameterMap::hostRange (i, table);
            hostDefaults[(size_t) h] = HostParameterMap::toNormalised (
                HostParameterMap::neutralValue (table.value[i], range.minimum), range.minimum, range.maximum);

            // A host reads every parameter once it has built its controller.
            reports.setKnown (h, engineHostValue (h));
        }
    }

    addHostParameters();

    // Last: once the input is open, its callback may run at any moment, and
    // everything it touches is in place.
    midiState.setEngineWatcher (&watcher);
    midiState.OpenStoredPorts();
}

QuorelAudioProcessor::~QuorelAudioProcessor()
{
    // Hosts destroy the processor on a thread of theirs. The engine stops
    // telling it of changes, and a message-thread turn under way finishes
    // (it never waits for the host); none starts afterwards. Nothing here
    // waits for the message thread itself.
    midiState.setEngineWatcher (nullptr);
    messageThreadTurn.close();

    // Timers and gestures run only while the message thread is the host's,
    // where the host destroys its plug-ins too.
    closeTimer();
    endAllHostGestures();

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
    // The pictures decode beside the window's build, not when an instance
    // is made: hosts make instances that never open an editor.
    HvsResor::prefetchFirstPaint();
    return new QuorelAudioProcessorEditor (*this);
}
