/*
 * Builds and recognises the instrument's SysEx messages as plain byte vectors, keeping no state
 * between calls. Outgoing messages start from one shared header, take their numbers or packed
 * record in 7-bit bytes, and are closed with F7 by the function that builds them. Incoming bytes
 * go through parse first, which checks framing, header and exact length before it decodes
 * anything. A dump's record is not part of that result: the caller passes the same message to
 * unpackDump once parse has named it a dump.
 */
#include "engine/InstrumentSysex.h"

#include <algorithm>

namespace InstrumentSysex
{
namespace
{
constexpr int headerSize = 7;              // F0 42 3n 00 01 18 function
constexpr int currentDataOffset = 7;
constexpr int numberedDataOffset = 9;
constexpr uint8_t universalNonRealTime = 0x7E;
constexpr uint8_t generalInformation = 0x06;
// Adding or subtracting this maps a negative value to its 21-bit pattern and back; patterns from
// firstNegative up have the sign bit, bit 20, set.
constexpr int valueRange = 0x200000;        // 21 bits
constexpr int firstNegative = 0x100000;

// Leaves the message open: the caller appends its data and then sysexEnd.
Bytes header (int midiChannel, uint8_t function)
{
    return { sysexStart, makerId, channelByte (midiChannel), 0x00, 0x01, modelId, function };
}

// Low seven bits first, so 300 goes out as 2C 02 (44 + 2 * 128). Parameter changes use the same
// form for group and index; bits above the fourteenth are dropped.
void appendProgramNumber (Bytes& message, int program)
{
    message.push_back (static_cast<uint8_t> (program & 0x7F));
    message.push_back (static_cast<uint8_t> ((program >> 7) & 0x7F));
}

void appendPacked (Bytes& message, const uint8_t* record, size_t size)
{
    const Bytes packed = packRecord (record, size);
    message.insert (message.end(), packed.begin(), packed.end());
}

// A message is only looked at when it is framed by F0 ... F7 and everything
// between is a data byte; a stray status byte means it was cut or mixed.
bool isWellFramed (const uint8_t* message, size_t size)
{
    // The size test comes first because size - 1 would wrap around for an empty message.
    if (size < 2 || message[0] != sysexStart || message[size - 1] != sysexEnd)
        return false;
    return std::all_of (message + 1, message + size - 1, [] (uint8_t b) { return b < 0x80; });
}

bool isOwnHeader (const uint8_t* message, size_t size)
{
    // With seven bytes assured, the function byte at offset 6 can be read after this succeeds.
    // Only the high half of the channel byte is compared, so a message on any of the 16 channels
    // passes.
    return size >= static_cast<size_t> (headerSize)
        && message[1] == makerId
        && (message[2] & 0xF0) == 0x30
        && message[3] == 0x00
        && message[4] == 0x01
        && message[5] == modelId;
}

// Reverses appendProgramNumber. No masking is needed, since isWellFramed has already refused bytes
// of 0x80 and above.
int sevenBitPair (const uint8_t* at)
{
    return at[0] + 128 * at[1];
}
} // namespace

uint8_t channelByte (int midiChannel)
{
    // Channel 1 gives 0x30 and channel 16 gives 0x3F. Without the clamp a higher channel would
    // spill into the upper half that isOwnHeader compares.
    return static_cast<uint8_t> (0x2F + std::clamp (midiChannel, 1, 16));
}

void encodeValue21 (int value, uint8_t out[3])
{
    // -1 becomes 0x1FFFFF and is sent as 7F 7F 7F. A value outside -1048576 to 1048575 is not
    // refused but wraps into 21 bits.
    const int bits = (value < 0 ? value + valueRange : value) & (valueRange - 1);
    out[0] = static_cast<uint8_t> (bits & 0x7F);
    out[1] = static_cast<uint8_t> ((bits >> 7) & 0x7F);
    out[2] = static_cast<uint8_t> ((bits >> 14) & 0x7F);
}

int decodeValue21 (uint8_t low, uint8_t mid, uint8_t high)
{
    const int bits = (low & 0x7F) + 128 * (mid & 0x7F) + 16384 * (high & 0x7F);
    // 7F 7F 3F is 1048575, the largest positive value; 00 00 40 is 1048576 before the subtraction
    // and so decodes to -1048576.
    return bits >= firstNegative ? bits - valueRange : bits;
}

Bytes packRecord (const uint8_t* record, size_t size)
{
    // Starts zeroed because bytes 362 to 365 are never written below, yet are sent as part of the
    // data area.
    Bytes out (packedSize, 0);
    const auto byteAt = [record, size] (int i) -> uint8_t
    {
        return static_cast<size_t> (i) < size ? record[i] : 0;
    };

    for (int g = 0; g < packedGroups; ++g)
    {
        // Each group of seven record bytes becomes eight: first the seven top bits, then the low
        // seven bits of each byte. A record byte 0x85 at j = 2 sets bit 2 of the first byte and
        // leaves 0x05 at position 8 * g + 3.
        uint8_t topBits = 0;
        for (int j = 0; j < 7; ++j)
        {
            const uint8_t b = byteAt (7 * g + j);
            topBits |= static_cast<uint8_t> ((b >> 7) << j);
            out[static_cast<size_t> (8 * g + 1 + j)] = b & 0x7F;
        }
        out[static_cast<size_t> (8 * g)] = topBits;
    }

    // The 45 groups cover 315 bytes, so the 316th is packed by itself, its top bit in bit 0 of
    // byte 360.
    const uint8_t last = byteAt (recordSize - 1);
    out[360] = last >> 7;
    out[361] = last & 0x7F;
    return out;
}

// Checks no lengths: data must hold at least 362 readable bytes and record must have room for 316.
void unpackData (const uint8_t* data, uint8_t* record)
{
    for (int g = 0; g < packedGroups; ++g)
    {
        const uint8_t topBits = data[8 * g];
        for (int j = 0; j < 7; ++j)
        {
            const uint8_t high = ((topBits >> j) & 1) ? 0x80 : 0x00;
            record[7 * g + j] = static_cast<uint8_t> ((data[8 * g + 1 + j] & 0x7F) | high);
        }
    }
    record[recordSize - 1] = static_cast<uint8_t> ((data[361] & 0x7F) | ((data[360] & 1) ? 0x80 : 0x00));
}

// Goes by length alone and looks at neither header nor framing, so the message should have come
// through parse as a dump first. Both offsets leave 366 data bytes before the closing F7: 374 - 7
// - 1 and 376 - 9 - 1.
Bytes unpackDump (const uint8_t* message, size_t size)
{
    int offset = 0;
    if (size == static_cast<size_t> (currentDumpSize))
        offset = currentDataOffset;
    else if (size == static_cast<size_t> (numberedDumpSize))
        offset = numberedDataOffset;
    else
        return {};

    Bytes record (recordSize, 0);
    unpackData (message + offset, record.data());
    return record;
}

bool addressOfParameter (int p, ParameterAddress& address)
{
    // Runs of consecutive parameters with consecutive indices in one group;
    // the tempo and the arpeggiator switch sit the other way round in group 8.
    struct Run { int first, last, group, firstIndex; };
    // No run reaches index 64 (the longest, 16 to 77, ends at 61), so group * 64 + index is
    // different for every parameter. The highest is parameter 232, at 8 * 64 + 11 = 523.
    static constexpr Run runs[] = { { 0, 15, 0, 0 },     { 233, 233, 1, 0 },  { 16, 77, 2, 0 },
                                    { 78, 95, 3, 0 },    { 96, 157, 4, 0 },   { 158, 175, 5, 0 },
                                    { 176, 186, 6, 0 },  { 187, 220, 7, 0 },  { 222, 222, 8, 0 },
                                    { 221, 221, 8, 1 },  { 223, 232, 8, 2 } };
    for (const auto& run : runs)
    {
        if (p >= run.first && p <= run.last)
        {
            address.group = run.group;
            // Parameter 225 falls in the run starting at 223 and gets group 8, index 2 + 225 - 223
            // = 4. When no run matches, address is left as the caller had it.
            address.index = run.firstIndex + p - run.first;
            return true;
        }
    }
    return false;
}

Bytes identityRequest()
{
    // The device byte 0x7F addresses every device, so the request needs no channel; the reply is
    // what tells it.
    return { sysexStart, universalNonRealTime, 0x7F, generalInformation, 0x01, sysexEnd };
}

Bytes programRequest (int midiChannel, int function, int program)
{
    if (function == currentProgramRequest)
    {
        Bytes message = header (midiChannel, currentProgramRequest);
        message.push_back (sysexEnd);
        return message;
    }

    if (function == numberedProgramRequest || function == programNumberRequest)
    {
        Bytes message = header (midiChannel, static_cast<uint8_t> (function));
        appendProgramNumber (message, program);
        message.push_back (sysexEnd);
        return message;
    }

    return {};
}

// Seven header bytes, 366 packed ones and F7 make the 374 that parse and unpackDump test for,
// whatever size the record has.
Bytes currentProgramDumpMessage (int midiChannel, const uint8_t* record, size_t size)
{
    Bytes message = header (midiChannel, currentProgramDump);
    appendPacked (message, record, size);
    message.push_back (sysexEnd);
    return message;
}

Bytes numberedProgramDumpMessage (int midiChannel, int program, const uint8_t* record, size_t size)
{
    Bytes message = header (midiChannel, numberedProgramDump);
    appendProgramNumber (message, program);
    appendPacked (message, record, size);
    message.push_back (sysexEnd);
    return message;
}

Bytes parameterChangeMessage (int midiChannel, int group, int index, int value)
{
    // Group and index take two bytes each and the value three, so the length is 7 + 4 + 3 + 1 =
    // 15, which parse requires of an incoming change too.
    Bytes message = header (midiChannel, parameterChange);
    appendProgramNumber (message, group);
    appendProgramNumber (message, index);
    uint8_t v[3];
    encodeValue21 (value, v);
    message.insert (message.end(), v, v + 3);
    message.push_back (sysexEnd);
    return message;
}

Incoming parse (const uint8_t* message, size_t size)
{
    Incoming in;
    // Four bytes is the least that lets the identity test below read offset 3.
    if (message == nullptr || size < 4 || ! isWellFramed (message, size))
        return in;

    if (message[1] == universalNonRealTime && message[3] == generalInformation)
    {
        // Only this maker's and model's reply counts, and only with a device
        // byte that names a channel the channel byte can carry.
        if (size >= 7 && message[5] == makerId && message[6] == modelId && message[2] <= 0x0F)
        {
            in.kind = Incoming::identityReply;
            // The device byte counts channels from 0, so 0x0F is reported as channel 16.
            in.channel = message[2] + 1;
        }
        return in;
    }

    if (! isOwnHeader (message, size))
        return in;

    // A known function with the wrong length leaves the kind at ignored, as an unknown one does.
    switch (message[6])
    {
        case currentProgramDump:
            if (size == static_cast<size_t> (currentDumpSize))
                in.kind = Incoming::currentDump;
            break;

        case numberedProgramDump:
            if (size == static_cast<size_t> (numberedDumpSize))
            {
                in.kind = Incoming::numberedDump;
                // Two data bytes can carry 0 to 16383, and the number is not compared with
                // programCount here.
                in.program = sevenBitPair (message + 7);
            }
            break;

        case parameterChange:
            if (size == static_cast<size_t> (parameterChangeSize))
            {
                in.kind = Incoming::parameterChangeKind;
                in.group = sevenBitPair (message + 7);
                in.index = sevenBitPair (message + 9);
                in.value = decodeValue21 (message[11], message[12], message[13]);
            }
            break;

        default:
            break;
    }
    return in;
}

} // namespace InstrumentSysex
