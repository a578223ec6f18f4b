// The program record codec and the SysEx message layouts: any 316 bytes
// decode into values that encode into a record decoding to the same values,
// on either model; any bytes parse as a message or as nothing; a packed
// record comes back whole from its dump.

#include "FuzzSupport.h"
#include "engine/InstrumentSysex.h"
#include "model/Patch_Class.h"

#include <cstring>

namespace
{
Patch_Class& table (bool neo)
{
    static Patch_Class* tables[2] = {};
    auto*& t = tables[neo ? 1 : 0];
    if (t == nullptr)
    {
        FuzzSupport::initialise();
        t = new Patch_Class();   // lives for the whole run
        t->set_PAR_Voice();
        t->neoModel = neo ? 1 : 0;
    }
    return *t;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::initialise();

    // Any message: parsed or ignored, never half-read.
    const auto incoming = InstrumentSysex::parse (data, size);
    if (incoming.kind == InstrumentSysex::Incoming::identityReply)
        FuzzSupport::require (incoming.channel >= 1 && incoming.channel <= 16, "identity channel");
    const auto unpacked = InstrumentSysex::unpackDump (data, size);
    FuzzSupport::require (unpacked.empty() || unpacked.size() == (size_t) kProgramRecordSize, "dump record size");

    // Pack and unpack: the record comes back whole.
    const auto packed = InstrumentSysex::packRecord (data, size);
    for (const int channel : { 1, 16 })
    {
        uint8_t record[kProgramRecordSize] = {};
        std::memcpy (record, data, juce::jmin (size, (size_t) kProgramRecordSize));
        const auto dump = InstrumentSysex::numberedProgramDumpMessage (channel, (int) (size % 300), record, sizeof (record));
        const auto back = InstrumentSysex::unpackDump (dump.data(), dump.size());
        FuzzSupport::require (back.size() == sizeof (record) && std::memcmp (back.data(), record, sizeof (record)) == 0,
                              "packed record round trip");
    }
    (void) packed;

    // Decode, encode, decode: the values stand.
    for (const bool neo : { false, true })
    {
        auto& t = table (neo);
        t.Patch_Set (data, (int) juce::jmin (size, (size_t) 4096));
        std::vector<int> first (t.value, t.value + kVoiceParamCount);
        const ByteArray encoded = t.KK_Encode();
        FuzzSupport::require (encoded.size() == kProgramRecordSize, "encoded record size");
        t.Patch_Set (encoded);
        FuzzSupport::require (std::equal (first.begin(), first.end(), t.value), "decode-encode-decode keeps the values");
        t.PatchGetName();
    }
    return 0;
}
