/*
 * Builds the SysEx messages the instrument sends and converts program records to and from the
 * seven-bit form they travel in. MIDI data bytes must keep bit 7 clear, so toDataArea gathers the
 * top bits in bytes of their own and fromDataArea puts them back. The dump builders wrap such an
 * area in the common header and a closing F7. Channels are 1 to 16 for callers and 0 to 15 on the
 * wire. No state is kept between calls.
 */
#include "InstrumentWire.h"

namespace instrument_sim
{
namespace
{
Bytes instrumentHeader (int channel, uint8_t function)
{
    return { 0xF0, 0x42, static_cast<uint8_t> (0x30 | ((channel - 1) & 0x0F)), 0x00, 0x01, 0x18, function };
}
} // namespace

// Read as a stream: every eighth byte, counting from the first, gathers the
// bits 7 of the (up to) seven bytes that follow it.
Bytes toDataArea (const Bytes& record)
{
    Bytes area;
    area.reserve (kDataAreaBytes);
    for (size_t start = 0; start < static_cast<size_t> (kRecordBytes); start += 7)
    {
        const size_t end = start + 7 < static_cast<size_t> (kRecordBytes) ? start + 7 : static_cast<size_t> (kRecordBytes);
        const size_t msbAt = area.size();
        area.push_back (0);
        for (size_t i = start; i < end; ++i)
        {
            // A short record reads as zeros past its end, and bytes beyond kRecordBytes are
            // ignored. For example, 0x85 as the third byte of its group goes out as 0x05 and sets
            // bit 2 (0x04) in the gathering byte.
            const uint8_t b = i < record.size() ? record[i] : 0;
            if (b & 0x80)
                area[msbAt] = static_cast<uint8_t> (area[msbAt] | (1u << (i - start)));
            area.push_back (b & 0x7F);
        }
    }
    // 316 bytes make 45 full groups and one single byte: 45 * 8 + 2 = 362, so four zero bytes fill
    // the area.
    area.resize (kDataAreaBytes, 0);
    return area;
}

// Takes no length: the caller must have checked that the area is complete. The loop stops once the
// record is full, after 362 bytes, and leaves the padding unread.
Bytes fromDataArea (const uint8_t* area)
{
    Bytes record;
    record.reserve (kRecordBytes);
    size_t at = 0;
    while (record.size() < static_cast<size_t> (kRecordBytes))
    {
        const uint8_t msbs = area[at++];
        for (int bit = 0; bit < 7 && record.size() < static_cast<size_t> (kRecordBytes); ++bit)
            record.push_back (static_cast<uint8_t> (area[at++] | (((msbs >> bit) & 1) << 7)));
    }
    return record;
}

Bytes identityReply (int channel, bool neoModel)
{
    // Universal identity reply: device, family 18 00, member, version 1.0.
    return { 0xF0, 0x7E, static_cast<uint8_t> ((channel - 1) & 0x0F), 0x06, 0x02, 0x42, 0x18, 0x00,
             static_cast<uint8_t> (neoModel ? 0x01 : 0x00), 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };
}

Bytes currentProgramDump (int channel, const Bytes& record)
{
    Bytes m = instrumentHeader (channel, 0x40);
    const Bytes area = toDataArea (record);
    m.insert (m.end(), area.begin(), area.end());
    m.push_back (0xF7);
    return m;
}

Bytes numberedProgramDump (int channel, int program, const Bytes& record)
{
    Bytes m = instrumentHeader (channel, 0x4C);
    // Low seven bits first: program 299 goes out as 43, 2.
    m.push_back (static_cast<uint8_t> (program % 128));
    m.push_back (static_cast<uint8_t> ((program / 128) % 128));
    const Bytes area = toDataArea (record);
    m.insert (m.end(), area.begin(), area.end());
    m.push_back (0xF7);
    return m;
}

Bytes parameterChange (int channel, int group, int index, int value)
{
    Bytes m = instrumentHeader (channel, 0x41);
    // Keeps the low 21 bits, so -1 travels as 7F 7F 7F, and values outside -1048576 to 1048575
    // wrap.
    const uint32_t v = static_cast<uint32_t> (value) & 0x1FFFFFu;
    for (int field : { group, index })
    {
        m.push_back (static_cast<uint8_t> (field % 128));
        m.push_back (static_cast<uint8_t> ((field / 128) % 128));
    }
    for (int shift = 0; shift < 21; shift += 7)
        m.push_back (static_cast<uint8_t> ((v >> shift) & 0x7F));
    m.push_back (0xF7);
    return m;
}

int readValue21 (const uint8_t* b)
{
    const int32_t raw = (b[0] & 0x7F) | ((b[1] & 0x7F) << 7) | ((b[2] & 0x7F) << 14);
    // Sign-extend bit 20.
    return (raw ^ 0x100000) - 0x100000;
}

} // namespace instrument_sim
