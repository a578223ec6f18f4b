// The edit buffer's side of the record codec.

#include "model/Patch_Class.h"

#include "model/RecordCodec.h"
#include "model/VoiceParamList.h"

void Patch_Class::Patch_Set (const unsigned char* record, int size)
{
    // Bytes past the end of a short record decode as 0, so every entry of value is overwritten and
    // nothing of the previous program survives.
    decodeProgramRecord (record, size, value);
    // The decoder does not clamp, so an oscillator type byte above the parameter's maximum is cut
    // to that maximum here. Other parameters keep whatever the record held.
    for (int p : kOscTypeParams)
        value[p] = juce::jlimit (minValue[p], (int) maxValue[p], value[p]);

    for (int i = 0; i < kVoiceParamCount; ++i)
        shown[i] = 1;

    for (int p : kOscTypeParams)
        Osc_Set_CNT (p, value[p]);
}

void Patch_Class::Patch_Set (const ByteArray& record)
{
    Patch_Set (record.getRawDataPointer(), record.size());
}

void Patch_Class::Patch_Set (const juce::MemoryBlock& record)
{
    Patch_Set (static_cast<const unsigned char*> (record.getData()), (int) record.getSize());
}

ByteArray Patch_Class::KK_Encode() const
{
    ByteArray record;
    record.resize (kProgramRecordSize);
    // The encoder writes 316 bytes through a bare pointer, so the array must already have its full
    // size.
    encodeProgramRecord (value, record.getRawDataPointer());
    return record;
}

juce::MemoryBlock Patch_Class::PatchCollectMem() const
{
    juce::MemoryBlock block ((size_t) kProgramRecordSize, true);
    encodeProgramRecord (value, static_cast<unsigned char*> (block.getData()));
    return block;
}
