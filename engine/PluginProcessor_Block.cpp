// The block callback. Audio passes through untouched; MIDI goes between the
// host and the instrument; in the instrument edition the host's transport
// becomes MIDI clock for the instrument.

#include "engine/PluginProcessor.h"
#include "engine/LatencyTable.h"
#include "engine/MIDI_PORTS_Control.h"

void QuorelAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    {
        const juce::ScopedLock sl (midiState.stateLock);
        midiState.sampleRate = (double) (juce::int64) sampleRate;
        midiState.rateIndex = LatencyTable::rateIndexFor (sampleRate);
        midiState.blockSize = samplesPerBlock;
        preparedBlockSize = samplesPerBlock;
    }

    // The instrument edition's clock runs one block behind the host's play
    // head, and the latency tells the host so. The control edition has no
    // clock and forwards no host MIDI: it reports none, or a host's delay
    // compensation would play its track one block early, since its audio
    // passes straight through.
    reportLatency (isInstrumentEdition() ? samplesPerBlock : 0);

    if (isInstrumentEdition())
    {
        const juce::ScopedLock sl (clockLock);
        midiClock.enabled = midiState.clockOn;
    }
    midiState.DropHostMidi();
}

void QuorelAudioProcessor::releaseResources()
{
    if (isInstrumentEdition())
    {
        const juce::ScopedLock sl (clockLock);
        midiClock.enabled = midiState.clockOn;
    }
    midiState.DropHostMidi();
}

void QuorelAudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    const int numSamples = audio.getNumSamples();
    bypassed = false;
    reportFromBlock();

    if (isInstrumentEdition())
    {
        {
            const juce::ScopedLock sl (midiState.stateLock);
            const auto rate = (double) (juce::int64) getSampleRate();
            if (rate > 0.0 && rate != midiState.sampleRate)
            {
                midiState.sampleRate = rate;
                midiState.rateIndex = LatencyTable::rateIndexFor (rate);
            }
            midiState.blockSize = numSamples;
            beginForwarding();
        }

        runClock (numSamples);

        // The lock is held only while the host's events act on the engine:
        // the message and MIDI input threads take it too, and the sends
        // (under the port lock) and the instrument's notes (under a hold of
        // their own) need none of what it guards.
        {
            const juce::ScopedLock sl (midiState.stateLock);
            for (const auto meta : midi)
                handleHostEvent (meta.getMessage(), meta.samplePosition);
        }
        sendForwarded();
        placeInstrumentNotes (midi, numSamples);
    }
    else
    {
        // The control edition leaves the host's MIDI alone and only hands
        // on the instrument's notes.
        placeInstrumentNotes (midi, numSamples);
    }

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        audio.clear (ch, 0, numSamples);

    if (isInstrumentEdition())
        refreshPlayHeadSnapshot();
}

void QuorelAudioProcessor::refreshPlayHeadSnapshot()
{
    // Without a play head or a position the clock sees a stopped transport at 0.
    playHeadSnapshot.resetToDefault();
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    const juce::AudioPlayHead::PositionInfo info = *position;
    if (const auto bpm = info.getBpm())
        playHeadSnapshot.bpm = *bpm;
    if (const auto signature = info.getTimeSignature())
    {
        playHeadSnapshot.timeSigNumerator = signature->numerator;
        playHeadSnapshot.timeSigDenominator = signature->denominator;
    }
    if (const auto samples = info.getTimeInSamples())
        playHeadSnapshot.timeInSamples = *samples;
    if (const auto seconds = info.getTimeInSeconds())
        playHeadSnapshot.timeInSeconds = *seconds;
    if (const auto ppq = info.getPpqPosition())
        playHeadSnapshot.ppqPosition = *ppq;
    if (const auto barStart = info.getPpqPositionOfLastBarStart())
        playHeadSnapshot.ppqPositionOfLastBarStart = *barStart;
    if (const auto loop = info.getLoopPoints())
    {
        playHeadSnapshot.ppqLoopStart = loop->ppqStart;
        playHeadSnapshot.ppqLoopEnd = loop->ppqEnd;
    }
    playHeadSnapshot.isPlaying = info.getIsPlaying();
    playHeadSnapshot.isRecording = info.getIsRecording();
    playHeadSnapshot.isLooping = info.getIsLooping();
}

void QuorelAudioProcessor::runClock (int numSamples)
{
    const juce::ScopedLock sl (clockLock);
    auto& ports = *midiState.portManager;
    if (! ports.outOpen)
        return;

    // The switch of the MIDI settings window counts from the next block: a
    // clock switched on while the host is prepared must tick now, not only
    // after the host prepares again (it would send start and no ticks).
    // Read once: the window switches it on the message thread.
    const juce::uint8 clockOn = midiState.clockOn;
    midiClock.enabled = clockOn;
    midiClock.runBlock (playHeadSnapshot, midiState.sampleRate, numSamples, clockBuffer);
    if (! clockBuffer.isEmpty())
    {
        if (clockOn != 0)
        {
            ports.Send_BUFFER_AT (clockBuffer, nextForwardDueMs (0), midiState.sampleRate);
            // The block's later ticks count too: the next block waits for them.
            nextForwardDueMs (clockBuffer.getLastEventTime());
        }
        clockBuffer.clear();
    }
}

void QuorelAudioProcessor::beginForwarding()
{
    // The block's start is fixed by its first message for the instrument:
    // a block that forwards nothing (no port open, nothing playing) reads no
    // clock.
    forwardDelayMs = latencyDelayMs();
    forwardStartFixed = false;
}

double QuorelAudioProcessor::nextForwardDueMs (int samplePosition)
{
    // Everything for the instrument from this block leaves after the latency
    // delay, spaced by its sample position, and never before what an earlier
    // block queued: a change of the delay, or blocks handed over faster than
    // they play, must not reorder the wire.
    if (! forwardStartFixed)
    {
        forwardStartMs = juce::jmax (MidiSendQueue::now() + forwardDelayMs, lastForwardDueMs);
        forwardStartFixed = true;
    }
    const double due = forwardStartMs + samplePosition * 1000.0 / midiState.sampleRate;
    lastForwardDueMs = juce::jmax (due, lastForwardDueMs);
    return due;
}

void QuorelAudioProcessor::sendForwarded()
{
    if (forwardBuffer.isEmpty())
        return;

    midiState.portManager->Send_BUFFER_AT (forwardBuffer, nextForwardDueMs (0), midiState.sampleRate);
    nextForwardDueMs (forwardBuffer.getLastEventTime());
    forwardBuffer.clear();
}

namespace
{
// What the engine keeps of the host's MIDI instead of forwarding it: program
// changes and the bank-select and parameter-number controllers.
bool keptFromInstrument (const juce::MidiMessage& m)
{
    if (m.isProgramChange())
        return true;
    if (! m.isController())
        return false;
    switch (m.getControllerNumber())
    {
        case 6: case 32: case 38: case 98: case 99: return true;
        default: return false;
    }
}
} // namespace

void QuorelAudioProcessor::handleHostEvent (const juce::MidiMessage& m, int samplePosition)
{
    auto& state = midiState;
    const int channel = m.getChannel();

    if (! keptFromInstrument (m) && state.portManager->outOpen)
    {
        forwardBuffer.addEvent (m, samplePosition);
        trackHeldNote (m);
    }

    if (m.isNoteOn() && m.getNoteNumber() < 128)
    {
        state.QueueGuiUpdate (GuiUpdateCode::midiEvent (GuiUpdateCode::noteOnEvent, channel,
                                                        (m.getNoteNumber() << 7) | m.getVelocity()));
    }
    else if (m.isProgramChange())
    {
        const int program = state.hostBankSelectLsb * 100 + m.getProgramChangeNumber() - 1;
        if (isProgramNumber (program))
        {
            if (state.pcAutomation != 0)
                state.Send_ParamInt (kParamProgram, program);
            else
                state.CHANGE_PROGRAM (program);
        }
    }
    else if (m.isController())
    {
        const int n = m.getControllerNumber();
        if (n == 32)
            state.hostBankSelectLsb = m.getControllerValue();
        else if (n == 1)
            state.WheelPlayedByHost (kParamControllerFirst + 1, channel, m.getControllerValue());
        else if (n != 0)
            state.Internal_ControlChange (channel, n, m.getControllerValue());
    }
    else if (m.isPitchWheel())
    {
        state.WheelPlayedByHost (kParamPitchBend, channel, m.getPitchWheelValue());
    }
    else if (m.isNoteOff())
    {
        state.Internal_NoteOff (channel, m.getNoteNumber());
    }
}

void QuorelAudioProcessor::placeInstrumentNotes (juce::MidiBuffer& midi, int numSamples)
{
    midiState.PlaceHostMidi (midi, numSamples);
}

// ---- Bypass -----------------------------------------------------------------------------------

void QuorelAudioProcessor::trackHeldNote (const juce::MidiMessage& m)
{
    if (! (m.isNoteOnOrOff() && juce::isPositiveAndBelow (m.getChannel() - 1, 16)))
        return;
    heldNotes[(size_t) m.getChannel() - 1].set ((size_t) m.getNoteNumber(), m.isNoteOn());
}

void QuorelAudioProcessor::releaseHeldNotes()
{
    for (int channel = 1; channel <= 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (heldNotes[(size_t) channel - 1].test ((size_t) note))
                forwardBuffer.addEvent (juce::MidiMessage::noteOff (channel, note), 0);
    for (auto& notes : heldNotes)
        notes.reset();

    sendForwarded();
}

void QuorelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // Bypassed, the plug-in stands aside as a musician expects of a switched
    // off MIDI device: the host's MIDI no longer reaches the instrument or
    // the engine, the instrument's notes no longer reach the host, and the
    // instrument is left quiet: notes it was given are released and a
    // running clock gets its stop (with the song position), once, when the
    // bypass begins. When the bypass ends the clock finds the transport as a
    // start and continues at the next sixteenth note. Audio passes as it
    // always does, so the reported latency means the same bypassed or not
    // and nothing jumps when the switch is flipped.
    const int numSamples = audio.getNumSamples();
    reportFromBlock();

    if (isInstrumentEdition() && ! bypassed)
    {
        {
            const juce::ScopedLock sl (midiState.stateLock);
            beginForwarding();
        }
        {
            const juce::ScopedLock sl (clockLock);
            if (midiState.portManager->outOpen)
            {
                auto stopped = playHeadSnapshot;
                stopped.isPlaying = stopped.isRecording = false;
                midiClock.runBlock (stopped, midiState.sampleRate, numSamples, clockBuffer);
                if (! clockBuffer.isEmpty())
                {
                    midiState.portManager->Send_BUFFER_AT (clockBuffer, nextForwardDueMs (0), midiState.sampleRate);
                    clockBuffer.clear();
                }
            }
        }
        releaseHeldNotes();
    }
    bypassed = true;

    midi.clear();
    midiState.DropHostMidi();

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        audio.clear (ch, 0, numSamples);

    if (isInstrumentEdition())
        refreshPlayHeadSnapshot();
}
