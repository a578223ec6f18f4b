// Host parameters: the maps between host and internal indices, names and
// texts, the host's changes going to the instrument, and the panel's and the
// instrument's changes going to the host inside gestures.

#include "engine/PluginProcessor.h"
#include "engine/HostValueTexts.h"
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
        // restore or at start) may hold this value now.
        return owner.readByHost (hostIndex);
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

    // A host asks for texts on any thread, its message thread too, and a
    // lookup makes up to 1,025 of them: they are made from a copy of what
    // they need (HostValueTexts), never under the lock the audio and MIDI
    // threads take.
    juce::String getText (float v, int maximumLength) const override
    {
        const HostValueTexts texts (owner.midiState, owner.internalIndexOf (hostIndex));
        const int value = HostParameterMap::fromNormalised (v, texts.minimum(), texts.maximum());
        return texts.text (value).substring (0, maximumLength);
    }

    float getValueForText (const juce::String& text) const override
    {
        const HostValueTexts texts (owner.midiState, owner.internalIndexOf (hostIndex));
        return HostParameterMap::toNormalised (texts.valueOf (text), texts.minimum(), texts.maximum());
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
    // the one to automate; two lanes of one value would fight. Entries that
    // do nothing take no room: hosts offer automation for a limited number
    // of parameters (Ardour: the first 512), and the controllers come last.
    const int i = internalIndexOf (hostIndex);
    if (HostParameterMap::isFirstOfTwoEntries (hostIndex) || ! HostParameterMap::hasFunction (i))
        return false;
    return isInstrumentEdition() || i < kParamControllerFirst;
}

const HostParameterMap::HostTraits& QuorelAudioProcessor::hostTraits (int hostIndex) const
{
    return hostParameterTraits[(size_t) juce::jlimit (0, numHostParameters - 1, hostIndex)];
}

float QuorelAudioProcessor::hostDefault (int hostIndex) const
{
    return hostDefaults[(size_t) juce::jlimit (0, numHostParameters - 1, hostIndex)];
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
    return engineHostValue (h);
}

const juce::String QuorelAudioProcessor::getParameterText (int h)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return {};
    const juce::ScopedLock sl (midiState.stateLock);
    return hostParameterText (h, midiState.editBuffer.value[hostToInternal[h]]);
}

juce::String QuorelAudioProcessor::hostParameterText (int h, int value)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return {};
    return HostValueTexts (midiState, hostToInternal[h]).text (value);
}

int QuorelAudioProcessor::latencyDelayMs() const
{
    return LatencyTable::delayMs (midiState.latencyMode, midiState.rateIndex, midiState.userDelays);
}

void QuorelAudioProcessor::setParameter (int h, float f)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return;

    {
        // A value the plug-in reported coming back is no edit: by now the
        // engine may hold a newer one, which it would undo.
        // Four of the host's blocks as it prepared them: a block it splits
        // (a short one at a loop point) does not shorten the wait.
        const juce::ScopedLock sl (midiState.stateLock);
        const double blockMs = midiState.sampleRate > 0.0 ? 1000.0 * preparedBlockSize / midiState.sampleRate : 0.0;
        if (reports.takeEcho (h, f, hostHalfStep (h), HostReports::echoWindowMs (blockMs),
                              juce::Time::getMillisecondCounterHiRes()))
            return;
        reports.hostWrote (h, f);
    }
    applyParameter (h, f, ValueFrom::host);

    // A value the list shows twice reads the same on both entries: the
    // other entry hears of what the host wrote on this one.
    const int twin = HostParameterMap::twinOf (h);
    if (twin < 0)
        return;
    {
        const juce::ScopedLock sl (midiState.stateLock);
        reports.post (twin, engineHostValue (twin));
    }
    if (reportRoad() == ReportRoad::messageThread)
        messageThreadTurn.wake();
}

void QuorelAudioProcessor::applyParameter (int h, float f, ValueFrom from)
{
    const int i = hostToInternal[h];
    auto& state = midiState;
    const juce::ScopedLock sl (state.stateLock);
    auto& table = state.editBuffer;

    // A musician (on the panel or the instrument) or the host chose the
    // volume or the pan: a restore of this state may bring it back.
    if (i == kParamVolume)
        volumeChosen = true;
    else if (i == kParamPan)
        panChosen = true;

    const int v = HostParameterMap::fromHostValue (i, f, table);

    // A value that came from the instrument is not sent back to it (an
    // instrument with its MIDI thru on would send it again, for ever). Its
    // mark is spent here, whatever road the value takes.
    const bool fromInstrument = state.TakeEchoOfInstrument (i, v) || from == ValueFrom::instrument;
    if (v == table.value[i])
        return;

    table.value[i] = v;
    if (table.special[i] == 1)
        table.handleException (i);

    if (i >= kParamControllerFirst)
    {
        // The instrument's own controllers: in the control edition the host
        // only keeps the value.
        if (! isInstrumentEdition() || fromInstrument)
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
            state.Receive_MIDI_PITCHWHEEL ((juce::uint8) channel, MidiCntrState::WheelPlaceOfBend (v));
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

    if (! fromInstrument)
    {
        if (i == kParamVolume || i == kParamPan)
            state.Send_CC_PARAM (i, v, delay, state.sampleRate);
        else if (i < kVoiceParamCount)
            state.Send_PARAM_SYSEX (i, v, delay, state.sampleRate);
    }

    state.QueueGuiUpdate (GuiUpdateCode::parameterChanged + (juce::uint32) i);
}
