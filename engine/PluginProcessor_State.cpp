// Host programs (the plug-in bank) and the two state blobs.
//
// Bank blob, 95,141 bytes: "RAVOQuorelBank" "Version100", the 300 records
// of the plug-in bank, the edit buffer, the current host program's low
// eight bits. Program blob, 344 bytes: "RAVOQuorelSettings" "Version100" and
// the edit buffer. Readers skip the headers without comparing them: FX
// preset files are these blobs byte for byte, and older ones are read alike.

#include "engine/PluginProcessor.h"
#include "engine/InstrumentSysex.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/StateExtension.h"
#include "model/RecordCodec.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int bankHeaderSize = 24;
constexpr int programHeaderSize = 28;
constexpr int bankRecordsEnd = bankHeaderSize + kBankDataSize;          // 94,824
constexpr int editBufferEnd = bankRecordsEnd + kProgramRecordSize;      // 95,140

// Which states the plug-in takes, in one place: at least the header and the
// 300 records of the bank layout, and past the layout an intact extension or
// nothing (a state cut short, padded or damaged there is not half applied,
// it changes nothing). For a state it takes, `found` says whether an
// extension follows the layout and `extension` holds it.
bool readState (const void* data, int sizeInBytes, StateExtension::Read& found, StateExtension::Contents& extension)
{
    found = StateExtension::Read::absent;
    if (data == nullptr || sizeInBytes < bankRecordsEnd)
        return false;
    if (sizeInBytes > QuorelAudioProcessor::bankStateSize)
        found = StateExtension::read (static_cast<const unsigned char*> (data) + QuorelAudioProcessor::bankStateSize,
                                      (size_t) (sizeInBytes - QuorelAudioProcessor::bankStateSize), extension);
    return found != StateExtension::Read::malformed;
}
} // namespace

juce::String QuorelAudioProcessor::Header_Bank()
{
    return "RAVOQuorelBankVersion100";
}

juce::String QuorelAudioProcessor::Header_Patch()
{
    return "RAVOQuorelSettingsVersion100";
}

void QuorelAudioProcessor::addHeader (const juce::String& header, juce::MemoryBlock& destData)
{
    for (auto c : header)
    {
        const auto byte = (juce::uint8) (c & 0xFF);
        destData.append (&byte, 1);
    }
}

int QuorelAudioProcessor::getNumPrograms()
{
    return numHostPrograms;
}

int QuorelAudioProcessor::getCurrentProgram()
{
    const juce::ScopedLock sl (midiState.stateLock);
    if (midiState.hostProgram < 0)
        midiState.hostProgram = 0;
    return midiState.hostProgram;
}

void QuorelAudioProcessor::setCurrentProgram (int index)
{
    if (index >= numHostPrograms)
        return;   // no such program: nothing to select

    MidiCntrState::ProgramSend send;
    {
        const juce::ScopedLock sl (midiState.stateLock);
        midiState.hostProgram = juce::jmax (0, index);
        // A program chosen from the plug-in bank is not on the instrument: it
        // goes there whole, once the lock is let go (SEND_HOST_DISPLAY).
        send = midiState.ReplaceEditBuffer (toByteArray (midiState.pluginBank->GetDataM (midiState.hostProgram)));
        midiState.QueueGuiUpdate (GuiUpdateCode::hostProgramChanged);
    }
    midiState.SendProgramToInstrument (send);
}

const juce::String QuorelAudioProcessor::getProgramName (int index)
{
    const juce::ScopedLock sl (midiState.stateLock);
    return midiState.pluginBank->get_ProgramName (index);
}

void QuorelAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! isProgramNumber (index))
        return;

    MidiCntrState::ProgramSend send;
    {
        const juce::ScopedLock sl (midiState.stateLock);
        midiState.pluginBank->storeProgramName (index, newName);
        midiState.hostProgram = index;
        send = midiState.ReplaceEditBuffer (toByteArray (midiState.pluginBank->GetDataM (index)));
    }
    midiState.SendProgramToInstrument (send);
}

void QuorelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A host saves (and autosaves) its project on its message thread while
    // the audio thread plays: what the state holds is copied in one short
    // hold of the lock, and the blob is written from the copy. The copy's
    // room is touched before the hold (zeroed), so that the hold takes no
    // page faults.
    juce::MemoryBlock records ((size_t) kBankDataSize, true), editBuffer ((size_t) kProgramRecordSize, true);
    std::vector<int> values ((size_t) kParamTableSize);
    int program = 0;
    {
        const juce::ScopedLock sl (midiState.stateLock);
        midiState.pluginBank->copyRecords (0, kBankProgramCount, static_cast<unsigned char*> (records.getData()));
        std::copy (std::begin (midiState.editBuffer.value), std::end (midiState.editBuffer.value), values.begin());
        if (midiState.hostProgram < 0)
            midiState.hostProgram = 0;
        program = midiState.hostProgram;
    }

    encodeProgramRecord (values.data(), static_cast<unsigned char*> (editBuffer.getData()));
    addHeader (Header_Bank(), destData);
    destData.append (records.getData(), records.getSize());
    destData.append (editBuffer.getData(), kProgramRecordSize);
    const auto current = (juce::uint8) (program & 0xFF);
    destData.append (&current, 1);

    // Then what the host sees and the layout cannot hold.
    StateExtension::append (values.data(), program, volumeChosen, panChosen, destData);
}

bool QuorelAudioProcessor::acceptsState (const void* data, int sizeInBytes)
{
    auto found = StateExtension::Read::absent;
    StateExtension::Contents extension;
    return readState (data, sizeInBytes, found, extension);
}

void QuorelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto found = StateExtension::Read::absent;
    StateExtension::Contents extension;
    if (! readState (data, sizeInBytes, found, extension))
        return;

    // A host restores a state on its own thread while the audio and MIDI
    // input threads play (a preset recalled, an undo): what the restore takes
    // is read from the blob first, the controller state takes it over in one
    // short hold of its lock, and what goes to the instrument leaves after
    // the hold, as the state save copies in a short hold and writes after it.
    const auto* bytes = static_cast<const unsigned char*> (data);
    ByteArray records (bytes + bankHeaderSize, kBankDataSize);
    const bool withEditBuffer = sizeInBytes >= bankStateSize;
    const bool withValues = found == StateExtension::Read::wellFormed;
    const ByteArray editBuffer (bytes + bankRecordsEnd, withEditBuffer ? kProgramRecordSize : 0);
    RestoredSends sends;
    MidiCntrState::ProgramSend program;

    {
        const juce::ScopedLock sl (midiState.stateLock);
        const juce::ScopedValueSetter<bool> inHand (restoreInHand, true);
        midiState.pluginBank->data.swapWith (records);

        // What changed goes to the host, but not before it has had the time
        // to read every value back, as a host does right after it restores a
        // state (a VST3 host hands the state to the edit controller, which
        // asks each parameter). A restore nobody reads back (a bank file
        // loaded from the plug-in's own window) is reported after that.
        reports.holdPostedFor (500.0);

        // The values only the extension holds first: the edit buffer then
        // replaced posts every value that changed, these included.
        if (withValues)
            sends = restoreHostValues (extension);

        if (withEditBuffer)
        {
            // The layout keeps the current program in one unsigned byte:
            // every program below 256 comes back from it, and the edit
            // buffer with it. The extension holds the whole number, for
            // programs 256-299; it is taken when it agrees with the byte (a
            // file edited elsewhere may have changed the byte alone).
            const int stored = bytes[editBufferEnd];
            const bool whole = isProgramNumber (extension.hostProgram) && (extension.hostProgram & 0xFF) == stored;
            midiState.hostProgram = whole ? extension.hostProgram : stored;
            program = midiState.ReplaceEditBuffer (editBuffer);
        }
        else
        {
            postChangedValues();
        }
    }
    // The old bank goes here, outside the hold.
    records.clear();
    if (reportRoad() == ReportRoad::messageThread)
        messageThreadTurn.wake();

    // The program first, then the volume and pan the project chose.
    midiState.SendProgramToInstrument (program);
    if (withValues)
        sendRestoredValues (sends);
}

QuorelAudioProcessor::RestoredSends QuorelAudioProcessor::restoreHostValues (const StateExtension::Contents& extension)
{
    auto& table = midiState.editBuffer;
    for (int n = 0; n < StateExtension::count; ++n)
    {
        const int i = StateExtension::firstIndex + n;
        table.value[i] = juce::jlimit (table.minValue[i], juce::jmax (table.minValue[i], (int) table.maxValue[i]),
                                       extension.values[(size_t) n]);
    }
    midiState.QueueGuiUpdate (GuiUpdateCode::parameterChanged + (juce::uint32) kParamVolume);
    midiState.QueueGuiUpdate (GuiUpdateCode::parameterChanged + (juce::uint32) kParamPan);

    // Whether a musician or the host chose the volume and the pan: the
    // extension says so from version 2 on. An older one cannot tell, and
    // then only a value other than a fresh instance's counts as chosen (a
    // pan nobody touched is 0, the far left).
    if (extension.setByMusicianKnown)
    {
        volumeChosen = extension.volumeSet;
        panChosen = extension.panSet;
    }
    else
    {
        volumeChosen = table.value[kParamVolume] != initialVolume;
        panChosen = table.value[kParamPan] != initialPan;
    }

    return { volumeChosen, panChosen, table.value[kParamVolume], table.value[kParamPan], midiState.sampleRate };
}

void QuorelAudioProcessor::sendRestoredValues (const RestoredSends& sends)
{
    // A project reopened should sound as it was saved: the instrument has
    // had the edit buffer as its current program (restoring it sent it),
    // and gets the volume and the pan where someone chose them, once each,
    // after the program. Controllers, key pressures and pitch bend are the
    // player's gestures of the moment and are not replayed (a stale sustain
    // pedal or a channel-mode controller would do harm). A state without
    // the extension (an FX bank file, an older project) sends the program
    // alone.
    if (sends.volume)
        midiState.Send_CC_PARAM (kParamVolume, sends.volumeValue, 0, sends.sampleRate);
    if (sends.pan)
        midiState.Send_CC_PARAM (kParamPan, sends.panValue, 0, sends.sampleRate);
}

void QuorelAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (midiState.stateLock);
    addHeader (Header_Patch(), destData);
    destData.append (midiState.editBuffer.PatchCollectMem().getData(), kProgramRecordSize);
}

void QuorelAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < programStateSize)
        return;

    const ByteArray record (static_cast<const unsigned char*> (data) + programHeaderSize, kProgramRecordSize);
    midiState.SEND_HOST_DISPLAY (record);
}
