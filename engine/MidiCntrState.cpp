// Incoming MIDI from the instrument, the three queues towards the host and the
// window, the listeners, the direct sends and the read-back timer.

#include "engine/MidiCntrState.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"

#include <cstring>

namespace
{
constexpr int rereadTickMs = 250;
// The read-back waits this long after the last edit: two ticks.
constexpr juce::uint32 rereadQuietMs = 2 * rereadTickMs;

int channelNibble (int channel)
{
    return juce::jlimit (1, 16, channel) - 1;
}

bool isChannel (int channel)
{
    return channel >= 0 && channel <= 16;
}
} // namespace

// ---- Incoming MIDI ----------------------------------------------------------------

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const juce::uint8* raw = message.getRawData();
    const int size = message.getRawDataSize();
    if (raw == nullptr || size <= 0 || raw[0] == 0xF8)
        return;

    if (message.isNoteOn())
    {
        SendVST3_Message (message);
        QueueGuiUpdate (GuiUpdateCode::midiEvent (GuiUpdateCode::noteOnEvent, message.getChannel(),
                                                  (message.getNoteNumber() << 7) | message.getVelocity()));
        return;
    }

    if (message.isNoteOff())   // note-on with velocity 0 included
    {
        SendVST3_Message (message);
        QueueGuiUpdate (GuiUpdateCode::midiEvent (GuiUpdateCode::noteOffEvent, message.getChannel(),
                                                  message.getNoteNumber()));
        return;
    }

    if (message.isController())
    {
        const int v = message.getControllerValue();
        switch (message.getControllerNumber())
        {
            case 6:  dataEntryMsb = static_cast<juce::uint8> (v); break;
            case 7:  Send_ParamInt (kParamVolume, v); break;
            case 10: Send_ParamInt (kParamPan, v); break;
            case 98: nrpnLsb = static_cast<juce::uint8> (v); break;
            case 99: nrpnMsb = static_cast<juce::uint8> (v); break;
            case 38:
            {
                const int number = nrpnMsb * 128 + nrpnLsb;
                if (number > 4095)
                    break;
                const int p = nrpnParamTable[static_cast<size_t> (number)];
                if (p > 233 || (p == 0 && number != 8))
                    break;
                Send_ParamInt (p, dataEntryMsb * 128 + v);
                break;
            }
            default:
                SendVST3_Message (message);   // bank select LSB, or a controller for the host
                break;
        }
        return;
    }

    if (message.isProgramChange())
    {
        // The instrument selects program n as bank select LSB n / 100 followed
        // by program change n % 100 + 1, as CHANGE_PROGRAM sends it; a bank
        // select that leads outside the 300 programs is not used.
        const int inBank = juce::jmax (1, message.getProgramChangeNumber()) - 1;
        const int withBank = bankSelectLsb * 100 + inBank;
        ProgramChangedOnInstrument (isProgramNumber (withBank) ? withBank : inBank);
        return;
    }

    if (message.isPitchWheel())
    {
        const int b = message.getPitchWheelValue();
        SendVST3_Message (message);
        QueueGuiUpdate (GuiUpdateCode::midiEvent (GuiUpdateCode::pitchBendEvent, message.getChannel(), WheelPlaceOfBend (b)));
        return;
    }

    // SysEx and whatever else: collected from F0 to F7, then dispatched.
    if (raw[0] == 0xF0)
        sysexAccumulator.clearQuick();
    else if (sysexAccumulator.isEmpty())
        return;
    sysexAccumulator.addArray (raw, size);

    if (sysexAccumulator.getFirst() == 0xF0 && sysexAccumulator.getLast() == 0xF7)
    {
        const ByteArray complete (sysexAccumulator);
        sysexAccumulator.clearQuick();
        MIDIExclRec (complete);
    }
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    if (sysexAccumulator.isEmpty())
        return;
    const ByteArray collected (sysexAccumulator);
    sysexAccumulator.clearQuick();
    MIDIExclRec (collected);
}

// ---- Listeners and the window's queue ------------------------------------------------

void MidiCntrState::addStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (stateLock);
    if (listener != nullptr)
        stateListeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (stateLock);
    stateListeners.removeAllInstancesOf (listener);
}

void MidiCntrState::QueueGuiUpdate (juce::uint32 code)
{
    const juce::ScopedLock sl (stateLock);
    if (stateListeners.isEmpty())
        return;
    guiUpdateQueue.add (code);
    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->Update_GUI_asyn();
}

juce::Array<juce::uint32> MidiCntrState::TakeGuiUpdates()
{
    juce::Array<juce::uint32> codes, room;
    room.ensureStorageAllocated (guiUpdateRoom);   // made here, outside the lock
    const juce::ScopedLock sl (stateLock);
    codes.swapWith (guiUpdateQueue);
    guiUpdateQueue.swapWith (room);
    return codes;
}

void MidiCntrState::TakeParamChanges (juce::Array<int>& ids, juce::Array<int>& values)
{
    juce::Array<bool> fromInstrument;
    TakeParamChanges (ids, values, fromInstrument);
}

void MidiCntrState::TakeParamChanges (juce::Array<int>& ids, juce::Array<int>& values, juce::Array<bool>& fromInstrument)
{
    const juce::ScopedLock sl (stateLock);
    ids.swapWith (paramChangeIds);
    values.swapWith (paramChangeValues);
    fromInstrument.swapWith (paramChangeFromInstrument);
    paramChangeIds.clearQuick();
    paramChangeValues.clearQuick();
    paramChangeFromInstrument.clearQuick();
}

juce::MidiBuffer MidiCntrState::TakeHostMidi()
{
    HostNoteQueue::Taken taken;
    {
        const juce::ScopedLock sl (stateLock);
        hostMidiQueue.take (taken);
    }
    // Built outside the lock: the MIDI input thread may be waiting for it.
    return taken.toMidiBuffer();
}

void MidiCntrState::PlaceHostMidi (juce::MidiBuffer& block, int numSamples)
{
    // Uninitialised on purpose: a take writes only what it hands over.
    HostNoteQueue::Taken taken;
    {
        const juce::ScopedLock sl (stateLock);
        if (hostMidiQueue.isEmpty())
        {
            block.clear();
            return;
        }
        hostMidiQueue.take (taken);
    }
    taken.placeInto (block, numSamples);
}

void MidiCntrState::DropHostMidi()
{
    HostNoteQueue::Taken taken;
    const juce::ScopedLock sl (stateLock);
    if (! hostMidiQueue.isEmpty())
        hostMidiQueue.take (taken);
}

// ---- The host side ----------------------------------------------------------------------

void MidiCntrState::SendVST3_Message (const juce::MidiMessage& message)
{
    if (message.isNoteOnOrOff())
    {
        const juce::ScopedLock sl (stateLock);
        hostMidiQueue.add (message, juce::Time::getMillisecondCounter());
        return;
    }

    if (message.isController())
    {
        const int n = message.getControllerNumber();
        const int v = message.getControllerValue();
        if (n == 32)
        {
            bankSelectLsb = v;
            return;
        }
        Send_ParamInt (kParamControllerFirst + n, v);
        if (n == 1)
            Internal_ControlChange (ChannelNow(), 1, v);
        return;
    }

    if (message.isPitchWheel())
    {
        const int b = message.getPitchWheelValue();
        Send_ParamInt (kParamPitchBend, b);
        Receive_MIDI_PITCHWHEEL (static_cast<juce::uint8> (ChannelNow()), WheelPlaceOfBend (b));
    }
}

void MidiCntrState::Send_ParamVST3 (int id, int value, int)
{
    QueueParamChange (id, value, false);
}

void MidiCntrState::QueueParamChange (int id, int value, bool fromInstrument)
{
    const juce::ScopedLock sl (stateLock);
    paramChangeIds.add (id);
    paramChangeValues.add (value);
    paramChangeFromInstrument.add (fromInstrument);
    if (engineWatcher != nullptr)
        engineWatcher->paramChangesQueued();
}

void MidiCntrState::setEngineWatcher (EngineWatcher* watcher)
{
    const juce::ScopedLock sl (stateLock);
    engineWatcher = watcher;
}

void MidiCntrState::EditBufferReplaced()
{
    if (engineWatcher != nullptr)
        engineWatcher->editBufferReplaced();
}

void MidiCntrState::Send_ParamInt (int id, int value)
{
    // One hold for the mark and the queue: the MIDI input thread takes the
    // lock once per value, so it meets the other threads' holds (the
    // editor's copies while it paints) half as often.
    const juce::ScopedLock sl (stateLock);
    if (id >= 0 && id < kParamTableSize)
        editBuffer.lastReceivedValue[id] = value;
    QueueParamChange (id, value, true);
}

void MidiCntrState::Send_PanelController (int id, int value)
{
    {
        const juce::ScopedLock sl (stateLock);
        // Bounded: a value the host road never took (the queue dropped,
        // say) must not make the list grow for ever.
        if (panelControllerValues.size() >= 512)
            panelControllerValues.removeRange (0, 256);
        panelControllerValues.add ({ id, value });
    }
    Send_ParamVST3 (id, value);
}

bool MidiCntrState::TakePanelController (int id, int value)
{
    const juce::ScopedLock sl (stateLock);
    for (int k = 0; k < panelControllerValues.size(); ++k)
        if (panelControllerValues.getReference (k).first == id)
        {
            if (panelControllerValues.getReference (k).second != value)
                return false;
            panelControllerValues.remove (k);
            return true;
        }
    return false;
}

bool MidiCntrState::TakeEchoOfInstrument (int id, int value)
{
    const juce::ScopedLock sl (stateLock);
    if (id < 0 || id >= kParamTableSize || editBuffer.lastReceivedValue[id] != value)
        return false;
    editBuffer.lastReceivedValue[id] = kNoReceivedValue;
    return true;
}

// ---- Codes for the keyboard wheels -------------------------------------------------------

void MidiCntrState::WheelPlayedByHost (int id, int channel, int value)
{
    const juce::ScopedLock sl (stateLock);
    if (id == kParamPitchBend)
    {
        editBuffer.value[id] = juce::jlimit (0, 16383, value);
        Receive_MIDI_PITCHWHEEL (static_cast<juce::uint8> (channel), WheelPlaceOfBend (value));
    }
    else if (id == kParamControllerFirst + 1)
    {
        editBuffer.value[id] = juce::jlimit (0, 127, value);
        Internal_ControlChange (channel, 1, value);
    }
}

void MidiCntrState::Internal_NoteOff (int channel, int note)
{
    if (note >= 0 && note < 128)
        QueueGuiUpdate (GuiUpdateCode::midiEvent (GuiUpdateCode::noteOffEvent, channel, note));
}

void MidiCntrState::Internal_ControlChange (int channel, int controller, int value)
{
    if (controller == 1)
        QueueGuiUpdate (GuiUpdateCode::midiEvent (GuiUpdateCode::controllerEvent, channel, 0x80 | (value & 0x7F)));
}

void MidiCntrState::Internal_CHANNEL_Change()
{
    QueueGuiUpdate (GuiUpdateCode::channelChanged);
}

void MidiCntrState::Receive_MIDI_PITCHWHEEL (juce::uint8 channel, int value)
{
    QueueGuiUpdate (GuiUpdateCode::midiEvent (GuiUpdateCode::pitchBendEvent, channel, value & 0x7F));
}

// ---- Direct sends to the instrument ----------------------------------------------------------

int MidiCntrState::ChannelNow() const
{
    const juce::ScopedLock sl (stateLock);
    return midiChannel;
}

void MidiCntrState::SendNow (const juce::MidiMessage& message)
{
    if (portManager == nullptr || ! portManager->outOpen)
        return;
    juce::MidiBuffer buffer;
    buffer.addEvent (message, 0);
    portManager->SEND_MIDI (buffer);
}

void MidiCntrState::SendSysexToInstrument (const InstrumentSysex::Bytes& message)
{
    if (portManager != nullptr && ! message.empty())
        portManager->Send_SYSEX (juce::MemoryBlock (message.data(), message.size()));
}

void MidiCntrState::Send_NoteOn_Message (int channel, int note, int velocity, bool, bool)
{
    if (note < 0 || note > 127 || ! isChannel (channel))
        return;
    SendNow (juce::MidiMessage (0x90 | channelNibble (channel), note, juce::jlimit (0, 127, velocity)));
}

void MidiCntrState::Send_NoteOff_Message (int channel, int note, bool, bool)
{
    if (note < 0 || note > 127 || ! isChannel (channel))
        return;
    SendNow (juce::MidiMessage (0x80 | channelNibble (channel), note, 0));
}

void MidiCntrState::Send_CC_PARAM (int id, int value, int delayMs, double rate)
{
    const int controller = id == kParamVolume ? 7 : id == kParamPan ? 10 : -1;
    if (controller < 0 || portManager == nullptr || ! portManager->outOpen)
        return;

    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage (0xB0 | channelNibble (ChannelNow()), controller, value & 0x7F), 0);
    if (delayMs >= 1)
        portManager->Send_BUFFER_AFTER (buffer, delayMs, rate);
    else
        portManager->SEND_MIDI (buffer);
}

void MidiCntrState::Send_PchBn_Message (int channel, int value, bool, bool)
{
    Send_ParamVST3 (kParamPitchBend, value);
    if (isChannel (channel))
        SendNow (juce::MidiMessage (0xE0 | channelNibble (channel), value & 0x7F, (value >> 7) & 0x7F));
}

// ---- Computer-keyboard playing -------------------------------------------------------------

namespace
{
constexpr const char* playKeyLetters = "zsxdcvgbhnjm";

int signedSetting (const juce::MemoryBlock& block, int at)
{
    return static_cast<juce::int8> (IniBlockLayout::readByte (block, at));
}
} // namespace

bool MidiCntrState::PlayNoteON (int character)
{
    if (const char* letter = character > 0 && character < 128 ? std::strchr (playKeyLetters, character) : nullptr)
    {
        Set_Note_On (static_cast<int> (letter - playKeyLetters));
        return true;
    }

    const juce::ScopedLock sl (stateLock);
    if (character == 'i' || character == 'u')
    {
        int velocity = signedSetting (IniBlock, IniBlockLayout::velocity);
        if (character == 'i' && velocity < 122)
            velocity += 5;
        else if (character == 'u' && velocity >= 5)
            velocity -= 5;
        IniBlockLayout::writeByte (IniBlock, IniBlockLayout::velocity, velocity);
        keyStatusText = "Note Velocity: " + juce::String (velocity);
        QueueGuiUpdate (GuiUpdateCode::keyboardVelocity);
        return true;
    }

    if (character == 'p' || character == 'o')
    {
        int base = signedSetting (IniBlock, IniBlockLayout::octaveBase);
        if (character == 'p' && base < 115)
            base += 12;
        else if (character == 'o' && base >= 1)
            base -= 12;
        IniBlockLayout::writeByte (IniBlock, IniBlockLayout::octaveBase, base);
        // Floor division, so that a base below 0 does not show one octave high.
        keyStatusText = "Octave " + juce::String ((base >= 0 ? base / 12 : (base - 11) / 12) - 2);
        QueueGuiUpdate (GuiUpdateCode::keyboardOctave);
        return true;
    }

    return false;
}

void MidiCntrState::Set_Note_On (int semitone)
{
    int note = 0, velocity = 0, channel = 1;
    {
        const juce::ScopedLock sl (stateLock);
        note = signedSetting (IniBlock, IniBlockLayout::octaveBase) + semitone;
        if (note < 0 || note > 127)
            return;
        auto* marks = static_cast<juce::uint8*> (computerKeyNotes.getData());
        if (marks[note] != 0)
            return;
        marks[note] = 1;
        // 'u' can take the setting down to 0, and a note-on of velocity 0
        // is a note-off on the wire: the letter would play nothing and its
        // note would stay marked.
        velocity = juce::jlimit (1, 127, signedSetting (IniBlock, IniBlockLayout::velocity));
        channel = midiChannel;
    }

    Send_NoteOn_Message (channel, note, velocity);

    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const juce::ScopedLock sl (stateLock);
    keyStatusText = "Play Chn: " + juce::String (channel) + " Key: " + names[note % 12] + juce::String (note / 12)
                    + " Vel: " + juce::String (velocity);
}

// ---- Read-back after editing -------------------------------------------------------------------

void MidiCntrState::CountPanelEdit()
{
    ++editCounter;
    lastPanelEditMs = juce::Time::getMillisecondCounter();
    startTimer (rereadTickMs);
}

void MidiCntrState::CancelReadBack()
{
    stopTimer();
    editCounter = 0;
}

void MidiCntrState::timerCallback()
{
    if (editCounter != 0)
    {
        editCounter = 0;
        return;
    }

    // The framework's timer can tick early after a restart (it counts from
    // its previous round, not from the restart), so a quiet tick is also
    // checked against the clock before the program is read back.
    const juce::uint32 quiet = juce::Time::getMillisecondCounter() - lastPanelEditMs;
    if (quiet < rereadQuietMs)
    {
        startTimer (static_cast<int> (rereadQuietMs - quiet));
        return;
    }

    // A program request still waits for its answer (a busy instrument, the
    // write dialog's): the next read-back asks once that answer is in, or
    // given up, and the answer keeps what was edited since it was asked.
    // Asked now, the answer on its way would count as this one's.
    {
        const juce::ScopedLock sl (stateLock);
        if (answers.waitingFor (InstrumentAnswers::Kind::currentProgram))
        {
            startTimer (rereadTickMs);
            return;
        }
    }

    stopTimer();
    programRequestTag = 0;
    Send_REQUEST (InstrumentSysex::currentProgramRequest, 0);
}
