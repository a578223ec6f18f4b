#include "window/WriteProgram.h"

#include "engine/MidiCntrState.h"

namespace WriteProgram
{
juce::MemoryBlock RecordToWrite (MidiCntrState& state, const juce::String& name, int category)
{
    QMX_Program program;
    {
        const juce::ScopedLock sl (state.stateLock);
        program.data = state.editBuffer.KK_Encode();
    }
    program.data.resize (kProgramRecordSize);
    // Name and category come from the same record as the sound, so that a
    // program replaced a moment ago is never written under the last one's.
    if (name.isNotEmpty())
        program.Rename (name);
    if (category >= 0 && category <= 7)
        program.data.set (12, (juce::uint8) category);
    return juce::MemoryBlock (program.data.getRawDataPointer(), (size_t) program.data.size());
}

bool Write (MidiCntrState& state, int slot, const juce::String& name, int category)
{
    if (! isProgramNumber (slot))
        return false;

    const juce::MemoryBlock record = RecordToWrite (state, name, category);
    const ByteArray bytes (static_cast<const juce::uint8*> (record.getData()), (int) record.getSize());

    // Into the bank and out to the instrument as program `slot`.
    state.SEND_PROGRAM (true, slot, bytes);
    // The slot becomes the current program here and on the instrument; the
    // edit buffer takes the stored record, new name and category included.
    state.CHANGE_PROGRAM (slot);
    // The host's program parameter follows, without the host road sending
    // the program change a second time.
    state.Send_ParamInt (kParamProgram, slot);
    return true;
}
} // namespace WriteProgram
