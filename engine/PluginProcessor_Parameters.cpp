// Host parameters: the maps between host and internal indices, names and
// texts, the host's changes going to the instrument, and the panel's and the
// instrument's changes going to the host inside gestures.

#include "engine/PluginProcessor.h"
#include "engine/LatencyTable.h"
#include "engine/MIDI_PORTS_Control.h"

#include <cmath>

namespace
{
// One host parameter: a thin object forwarding to the processor's indexed
// operations, which stay the single place of the parameter rules.
class IndexedHostParameter final : public juce::AudioProcessorParameterWithID
{
public:
    IndexedHostParameter (QuorelAudioProcessor& p, int index)
        : AudioProcessorParameterWithID (juce::ParameterID { juce::String (index), 1 }, {}),
          owner (p), hostIndex (index)
    {
    }

    float getValue() const override
    {
        // Whoever asks (JUCE's edit controller, syncing the host after a
        // restore or at start) now holds this value.
        const float value = owner.getParameter (hostIndex);
        owner.noteHostKnows (hostIndex, value);
        return value;
    }
    void setValue (float v) override { owner.setParameter (hostIndex, v); }
    float getDefaultValue() const override { return owner.hostDefault (hostIndex); }
    juce::String getName (int maximumLength) const override
    {
        // The host's own title, fixed and unique; the plug-in keeps its names.
        return owner.hostTraits (hostIndex).title.substring (0, maximumLength).trimEnd();
    }
    int getNumSteps() const override { return owner.hostTraits (hostIndex).numSteps; }
    bool isDiscrete() const override { return owner.hostTraits (hostIndex).discrete; }
    juce::String getLabel() const override { return {}; }
    bool isAutomatable() const override { return owner.isHostAutomatable (hostIndex); }

    juce::String getText (float v, int maximumLength) const override
    {
        // A range changes with its oscillator's type, on another thread.
        const juce::ScopedLock sl (owner.midiState.stateLock);
        const int i = owner.internalIndexOf (hostIndex);
        const auto& table = owner.midiState.editBuffer;
        const int value = HostParameterMap::fromNormalised (v, table.minValue[i], table.maxValue[i]);
        return owner.hostParameterText (hostIndex, value).substring (0, maximumLength);
    }

    float getValueForText (const juce::String& text) const override
    {
        const juce::ScopedLock sl (owner.midiState.stateLock);
        const int i = owner.internalIndexOf (hostIndex);
        const auto& table = owner.midiState.editBuffer;
        const int minimum = table.minValue[i];
        const int maximum = (int) table.maxValue[i];

        // Value texts are words and units as often as numbers: look the text
        // up where the range is small enough, else read its number.
        int value = text.trim().getIntValue();
        if (maximum - minimum <= 1024)
            for (int v = minimum; v <= maximum; ++v)
                if (owner.hostParameterText (hostIndex, v) == text)
                {
                    value = v;
                    break;
                }
        return HostParameterMap::toNormalised (value, minimum, table.maxValue[i]);
    }

private:
    QuorelAudioProcessor& owner;
    const int hostIndex;
};

constexpr int noteNumbers = 128;
} // namespace

void QuorelAudioProcessor::addHostParameters()
{
    for (int h = 0; h < numHostParameters; ++h)
        addParameter (new IndexedHostParameter (*this, h));
}

int QuorelAudioProcessor::internalIndexOf (int hostIndex) const noexcept
{
    return juce::isPositiveAndBelow (hostIndex, numHostParameters) ? hostToInternal[hostIndex] : 0;
}

bool QuorelAudioProcessor::isHostAutomatable (int hostIndex) const noexcept
{
    // Of a parameter the list shows twice, the entry that reports go to is
    // the one to automate; two lanes of one value would fight.
    if (HostParameterMap::isFirstOfTwoEntries (hostIndex))
        return false;
    return isInstrumentEdition() || internalIndexOf (hostIndex) < kParamControllerFirst;
}

const HostParameterMap::HostTraits& QuorelAudioProcessor::hostTraits (int hostIndex) const
{
    return hostParameterTraits[(size_t) juce::jlimit (0, numHostParameters - 1, hostIndex)];
}

float QuorelAudioProcessor::hostDefault (int hostIndex) const
{
    return hostDefaults[(size_t) juce::jlimit (0, numHostParameters - 1, hostIndex)];
}

// ---- What the host knows ----------------------------------------------------------------------

void QuorelAudioProcessor::noteHostKnows (int h, float f) const
{
    if (hostView != nullptr)
        hostView[(size_t) h].store (f);
}

void QuorelAudioProcessor::markHostViewCurrent()
{
    if (hostView == nullptr)
        return;
    for (int h = 0; h < numHostParameters; ++h)
        hostView[(size_t) h].store (getParameter (h));
}

void QuorelAudioProcessor::tellHostOfReplacedValues()
{
    if (hostView == nullptr || reportsPaused.load() || juce::Time::getMillisecondCounterHiRes() < holdReportsUntilMs.load())
        return;

    // The host's value stands as long as it still means the stored step (a
    // host may hold 0.3337 for a step of 0.3333): only a real change goes
    // out, so automation playback never hears its own values echoed.
    // Reported without a gesture, so hosts do not take it for a user's move
    // to record; JUCE hands each report to the host's edit controller, so an
    // automation write equal to the old value is never taken for no change.
    auto& parameters = getParameters();
    for (int h = 0; h < numHostParameters; ++h)
    {
        const float known = hostView[(size_t) h].load();
        float now, halfStep;
        {
            const juce::ScopedLock sl (midiState.stateLock);
            const int i = hostToInternal[h];
            const auto& table = midiState.editBuffer;
            now = HostParameterMap::toNormalised (table.value[i], table.minValue[i], table.maxValue[i]);
            const double width = (double) table.maxValue[i] - table.minValue[i];
            halfStep = width > 0.0 ? (float) (0.5 / width) : 0.0f;
        }
        if (std::abs (known - now) <= halfStep)
            continue;
        hostView[(size_t) h].store (now);
        parameters[h]->sendValueChangedMessageToListeners (now);
    }
}

const juce::String QuorelAudioProcessor::getParameterName (int h)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return {};
    const juce::ScopedLock sl (midiState.stateLock);
    return HostParameterMap::nameOf (hostToInternal[h], midiState.editBuffer);
}

float QuorelAudioProcessor::getParameter (int h)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return 0.0f;
    // Hosts read values on any thread, the audio thread included (JUCE's
    // VST3 client compares each incoming automation point with the value),
    // while another thread may be writing the same entry or its range.
    const juce::ScopedLock sl (midiState.stateLock);
    const int i = hostToInternal[h];
    const auto& table = midiState.editBuffer;
    return HostParameterMap::toNormalised (table.value[i], table.minValue[i], table.maxValue[i]);
}

const juce::String QuorelAudioProcessor::getParameterText (int h)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return {};
    const juce::ScopedLock sl (midiState.stateLock);
    return hostParameterText (h, midiState.editBuffer.value[hostToInternal[h]]);
}

juce::String QuorelAudioProcessor::programText (int program) const
{
    return MidiCntrState::FormatProg (program) + " " + midiState.instrumentBank->get_ProgramName (program);
}

juce::String QuorelAudioProcessor::hostParameterText (int h, int value)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return {};

    const juce::ScopedLock sl (midiState.stateLock);
    const int i = hostToInternal[h];
    const auto& table = midiState.editBuffer;

    if (i < kVoiceParamCount)
        return table.ParamCaption (table.displayKind[i], value);
    if (i == kParamProgram)
        return programText (value);
    if (i == kParamVolume || i == kParamPan || i >= kParamControllerFirst)
        return juce::String (value);
    return {};
}

int QuorelAudioProcessor::latencyDelayMs() const
{
    return LatencyTable::delayMs (midiState.latencyMode, midiState.rateIndex, midiState.userDelays);
}

void QuorelAudioProcessor::setParameter (int h, float f)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return;

    noteHostKnows (h, f);
    applyParameter (h, f);
}

void QuorelAudioProcessor::applyParameter (int h, float f)
{
    const int i = hostToInternal[h];
    auto& state = midiState;
    const juce::ScopedLock sl (state.stateLock);
    auto& table = state.editBuffer;

    const int v = HostParameterMap::fromNormalised (f, table.minValue[i], table.maxValue[i]);
    if (v == table.value[i])
        return;

    table.value[i] = v;
    if (table.special[i] == 1)
        table.handleException (i);

    if (i >= kParamControllerFirst)
    {
        // The instrument's own controllers: in the control edition the host
        // only keeps the value.
        if (! isInstrumentEdition())
            return;

        const int channel = state.midiChannel;
        auto& ports = *state.portManager;

        if (i < kParamPolyPressureFirst)
        {
            ports.Send_CC (channel, i - kParamControllerFirst, v);
            if (i == kParamControllerFirst + 1)
                state.Internal_ControlChange (channel, 1, v);
        }
        else if (i < kParamPitchBend || i == kParamChannelPressure)
        {
            if (channel >= 0 && channel <= 16 && ports.outOpen)
            {
                const int nibble = channel > 0 ? juce::jmin (channel, 16) - 1 : 0;
                juce::MidiBuffer buffer;
                if (i == kParamChannelPressure)
                {
                    const juce::uint8 bytes[] = { (juce::uint8) (0xD0 | nibble), (juce::uint8) (v & 0x7F) };
                    buffer.addEvent (bytes, 2, 0);
                }
                else
                {
                    const juce::uint8 bytes[] = { (juce::uint8) (0xA0 | nibble),
                                                  (juce::uint8) ((i - kParamPolyPressureFirst) % noteNumbers),
                                                  (juce::uint8) (v & 0x7F) };
                    buffer.addEvent (bytes, 3, 0);
                }
                ports.SEND_MIDI (buffer);
            }
        }
        else if (i == kParamPitchBend)
        {
            ports.Send_PitchBend (channel, v);
            state.Receive_MIDI_PITCHWHEEL ((juce::uint8) channel, v / 128);
        }
        return;
    }

    if (i == kParamProgram)
    {
        if (state.pcAutomation != 0 && v >= 0 && v < numHostPrograms)
            state.CHANGE_PROGRAM (v);
        return;
    }

    const int delay = isInstrumentEdition() ? latencyDelayMs() : 0;

    // A value that just came from the instrument is not sent back to it.
    if (! state.TakeEchoOfInstrument (i, v))
    {
        if (i == kParamVolume || i == kParamPan)
            state.Send_CC_PARAM (i, v, delay, state.sampleRate);
        else if (i < kVoiceParamCount)
            state.Send_PARAM_SYSEX (i, v, delay, state.sampleRate);
    }

    state.QueueGuiUpdate (GuiUpdateCode::parameterChanged + (juce::uint32) i);
}

// ---- Changes reported to the host ---------------------------------------------------------

void QuorelAudioProcessor::beginHostGesture (int h)
{
    if (reportsPaused.load())
        return;   // no gesture opens that the pause would have to end
    gestureFlags[h] = 1;
    getParameters()[h]->beginChangeGesture();
}

void QuorelAudioProcessor::endHostGesture (int h)
{
    gestureFlags[h] = 0;
    getParameters()[h]->endChangeGesture();
}

void QuorelAudioProcessor::notifyHost (int h, float f)
{
    // While reports are paused the value still goes in, and the host view
    // keeps the old one, so the host hears of it once reports resume.
    if (reportsPaused.load())
    {
        applyParameter (h, f);
        return;
    }
    // Runs setParameter on this thread, then tells the host.
    getParameters()[h]->setValueNotifyingHost (f);
}

void QuorelAudioProcessor::pauseHostReports()
{
    juce::MessageManager::getInstance()->callFunctionOnMessageThread (
        [] (void* processor) -> void*
        {
            auto& p = *static_cast<QuorelAudioProcessor*> (processor);
            p.stopTimer();
            for (int h = 0; h < numHostParameters; ++h)
                if (p.gestureFlags[h] != 0)
                    p.endHostGesture (h);
            p.openGestures.clearQuick();
            p.reportsPaused = true;
            return nullptr;
        },
        this);
}

void QuorelAudioProcessor::ParValueChanged (int i, int value)
{
    if (! juce::isPositiveAndBelow (i, HostParameterMap::tableSize))
        return;

    const int h = internalToHost[i];
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return;   // the name characters and the category have no host parameter

    float f;
    {
        const juce::ScopedLock sl (midiState.stateLock);
        const auto& table = midiState.editBuffer;
        f = HostParameterMap::toNormalised (value, table.minValue[i], table.maxValue[i]);
    }

    if (i < kParamControllerFirst)
    {
        AUTO_PAR_CHANGE (i, f);
        return;
    }

    // A wheel of the keyboard panel has played its value on the instrument
    // already: stored first, so that the host road (which sends only a
    // value that differs) just reports it; and dragged as a knob is, its run
    // of values is one gesture.
    if (midiState.TakePanelController (i, value))
    {
        {
            const juce::ScopedLock sl (midiState.stateLock);
            midiState.editBuffer.value[i] = value;
        }
        AUTO_PAR_CHANGE (i, f);
        return;
    }

    // Other controllers, pressures and pitch bend are single-change gestures.
    if (gestureFlags[h] == 0)
        beginHostGesture (h);
    notifyHost (h, f);
    if (gestureFlags[h] != 0)
        endHostGesture (h);
}

void QuorelAudioProcessor::AUTO_PAR_CHANGE (int i, float f, bool)
{
    const int h = internalToHost[i];
    if (gestureFlags[h] == 0)
        beginHostGesture (h);
    notifyHost (h, f);
    openGestures.add ((juce::uint16) h);
    // The gesture ends 200 ms after the last change of a run.
    lastGestureChangeMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (gestureHoldMs);
}

void QuorelAudioProcessor::timerCallback()
{
    // JUCE's timers may tick a little early: a gesture never ends sooner
    // than 200 ms after its last change, so an early tick waits out the rest.
    const double quietMs = juce::Time::getMillisecondCounterHiRes() - lastGestureChangeMs;
    if (quietMs < gestureHoldMs)
    {
        startTimer (juce::jmax (1, (int) std::ceil (gestureHoldMs - quietMs)));
        return;
    }

    // Nothing left to end: the timer rests until the next change, so none
    // runs when the module unloads.
    stopTimer();
    for (auto h : openGestures)
        if (gestureFlags[h] != 0)
            endHostGesture (h);
    openGestures.clearQuick();
}

void QuorelAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    moonChangedMessage();
}

void QuorelAudioProcessor::moonChangedMessage()
{
    juce::Array<int> ids, values;
    midiState.TakeParamChanges (ids, values);
    for (int n = 0; n < ids.size(); ++n)
        ParValueChanged (ids.getUnchecked (n), values.getUnchecked (n));
}
