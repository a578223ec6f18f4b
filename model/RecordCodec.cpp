#include "model/RecordCodec.h"

#include <cstdint>
#include <cstring>

#include "model/OscillatorRules.h"
#include "model/Patch_Class.h"
#include "model/VoiceParamList.h"

namespace
{
struct ByteReader
{
    const unsigned char* bytes;
    int size;

    int operator[] (int pos) const noexcept { return pos >= 0 && pos < size ? bytes[pos] : 0; }
};

// A byte of a parameter that can be negative reads as negative from
// `threshold` up (two's complement).
int signedFrom (int b, int threshold, bool canBeNegative) noexcept
{
    return canBeNegative && b >= threshold ? b - 256 : b;
}

int word (const ByteReader& in, int pos) noexcept
{
    return (int16_t) (uint16_t) (in[pos] | (in[pos + 1] << 8));
}
} // namespace

void decodeProgramRecord (const unsigned char* record, int size, int* values) noexcept
{
    const ByteReader in { record, record != nullptr ? size : 0 };

    for (int i = 0; i < kVoiceParamCount; ++i)
    {
        const auto& row = voiceParamRow (i);
        const int b = in[row.record];
        int v = 0;

        switch (row.encoding)
        {
            case RecordEncoding::U:    v = b; break;
            case RecordEncoding::S64:  v = signedFrom (b, 64, row.minValue < 0); break;
            case RecordEncoding::S128: v = signedFrom (b, 128, row.minValue < 0); break;
            // The oscillator's type byte in the same record decides the sign.
            case RecordEncoding::C1:   v = signedFrom (b, 64, oscCtrl1IsSigned (in[voiceParamRow (i - 3).record])); break;
            case RecordEncoding::C2:   v = signedFrom (b, 64, oscCtrl2IsSigned (in[voiceParamRow (i - 4).record])); break;
            case RecordEncoding::W:
            case RecordEncoding::T:    v = word (in, row.record); break;
        }
        values[i] = v;
    }
}

void encodeProgramRecord (const int* values, unsigned char* out) noexcept
{
    std::memset (out, 0, (size_t) kProgramRecordSize);

    for (int i = 0; i < kVoiceParamCount; ++i)
    {
        const auto& row = voiceParamRow (i);
        const int v = values[i];
        out[row.record] = (unsigned char) (v & 0xff);

        // Two-byte values are written as the exact inverse of their reading
        // (16-bit two's complement), so a received record passes through
        // decode and encode unchanged.
        if (row.encoding == RecordEncoding::W || row.encoding == RecordEncoding::T)
            out[row.record + 1] = (unsigned char) ((v >> 8) & 0xff);
    }
}

void limitRecordToModel (unsigned char* record, int size, bool neo) noexcept
{
    if (record == nullptr)
        return;
    const int last = micInOscType (neo);
    for (int p : kOscTypeParams)
    {
        const int at = voiceParamRow (p).record;
        if (at < size && record[at] > last)
            record[at] = (unsigned char) last;
    }
}
