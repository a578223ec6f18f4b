// The instrument's SysEx messages and the 7-bit program packing, byte by byte.

#include <gtest/gtest.h>

#include "engine/InstrumentSysex.h"

#include <random>

using namespace InstrumentSysex;

namespace
{
// The fixed seed gives the same bytes on every run, because the output of mt19937 is defined by
// the standard. The cast keeps the low eight bits, so records also hold bytes of 0x80 and above,
// which cannot travel in SysEx unpacked.
Bytes randomRecord (unsigned seed)
{
    std::mt19937 rng (seed);
    Bytes record (recordSize);
    for (auto& b : record)
        b = static_cast<uint8_t> (rng());
    return record;
}

// Works on its own copy, cutting or padding it to the size. The last byte is then overwritten with
// the end byte, so a parser cannot refuse the result merely for an open frame: only the length is
// wrong.
Bytes withSize (Bytes message, size_t size, uint8_t fill = 0x00)
{
    message.resize (size, fill);
    // back() on an empty vector is undefined, and size 0 is one of the cases used.
    if (! message.empty())
        message.back() = sysexEnd;
    return message;
}
} // namespace

TEST (EngineSysexCodec, AllOnesRecordPacksIntoTheDocumentedArea)
{
    const Bytes record (recordSize, 0xFF);
    const Bytes packed = packRecord (record.data(), record.size());

    ASSERT_EQ (packed.size(), static_cast<size_t> (packedSize));
    // Each 7 record bytes become 8: one byte of collected top bits, then the seven low parts. The
    // first 315 bytes are 45 full groups and fill 0 to 359.
    for (int i = 0; i < 360; ++i)
        ASSERT_EQ (packed[static_cast<size_t> (i)], 0x7F) << "byte " << i;
    // The last record byte, 315, starts a group of its own. Only bit 0 of its group byte is set,
    // and the rest of the area is zero padding.
    EXPECT_EQ (packed[360], 0x01);
    EXPECT_EQ (packed[361], 0x7F);
    for (int i = 362; i < packedSize; ++i)
        EXPECT_EQ (packed[static_cast<size_t> (i)], 0x00);

    // unpackData is given no length, so the target must already have room for a whole record.
    Bytes back (recordSize);
    unpackData (packed.data(), back.data());
    EXPECT_EQ (back, record);
}

TEST (EngineSysexCodec, TopBitsGoToTheirOwnBitOfTheGroupByte)
{
    Bytes record (recordSize, 0x00);
    // Record byte 23 is byte 2 of group 3: its top bit becomes bit 2 (0x04) of packed byte 24, and
    // its low seven bits, here zero, land in packed byte 27.
    record[7 * 3 + 2] = 0x80;      // group 3, byte 2
    record[7 * 44 + 6] = 0x81;     // group 44, byte 6
    record[315] = 0x85;

    const Bytes packed = packRecord (record.data(), record.size());
    EXPECT_EQ (packed[8 * 3], 0x04);
    EXPECT_EQ (packed[8 * 3 + 3], 0x00);
    EXPECT_EQ (packed[8 * 44], 0x40);
    EXPECT_EQ (packed[8 * 44 + 7], 0x01);
    EXPECT_EQ (packed[360], 0x01);
    EXPECT_EQ (packed[361], 0x05);
}

TEST (EngineSysexCodec, ShortRecordPacksMissingBytesAsZero)
{
    // Only 10 bytes exist behind this pointer, so packing has to stop at the length it is given
    // and fill in zeros from there.
    const Bytes shortRecord (10, 0xFF);
    const Bytes packed = packRecord (shortRecord.data(), shortRecord.size());

    Bytes back (recordSize);
    unpackData (packed.data(), back.data());
    for (int i = 0; i < recordSize; ++i)
        ASSERT_EQ (back[static_cast<size_t> (i)], i < 10 ? 0xFF : 0x00) << "byte " << i;
}

TEST (EngineSysexCodec, DumpsCarryTheRecordBothWays)
{
    for (unsigned seed : { 1u, 2u, 3u, 99u })
    {
        const Bytes record = randomRecord (seed);

        const Bytes current = currentProgramDumpMessage (5, record.data(), record.size());
        ASSERT_EQ (current.size(), static_cast<size_t> (currentDumpSize));
        // Channels count from 1 but travel from 0, so channel 5 gives 0x34.
        EXPECT_EQ (Bytes (current.begin(), current.begin() + 7), (Bytes { 0xF0, 0x42, 0x34, 0x00, 0x01, 0x18, 0x40 }));
        EXPECT_EQ (current.back(), sysexEnd);
        EXPECT_EQ (unpackDump (current.data(), current.size()), record);

        const Bytes numbered = numberedProgramDumpMessage (1, 257, record.data(), record.size());
        ASSERT_EQ (numbered.size(), static_cast<size_t> (numberedDumpSize));
        // The program number follows the function byte, low seven bits first: 257 is 2 * 128 + 1,
        // sent as 0x01, 0x02. These two bytes make this dump 376 bytes long against 374 for the
        // current one.
        EXPECT_EQ (Bytes (numbered.begin(), numbered.begin() + 9),
                   (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x4C, 0x01, 0x02 }));
        EXPECT_EQ (unpackDump (numbered.data(), numbered.size()), record);

        // Every byte between the frame is a data byte.
        for (size_t i = 1; i + 1 < numbered.size(); ++i)
            ASSERT_LT (numbered[i], 0x80);
    }
}

TEST (EngineSysexCodec, UnpackRefusesEveryOtherLength)
{
    const Bytes record = randomRecord (7);
    const Bytes dump = currentProgramDumpMessage (1, record.data(), record.size());
    // The sizes step around the two valid lengths, 374 and 376. The 375 between them shows that a
    // range check would not do.
    for (size_t size : { size_t (0), size_t (7), size_t (373), size_t (375), size_t (377) })
        EXPECT_TRUE (unpackDump (withSize (dump, size).data(), size).empty()) << size;
}

TEST (EngineSysexCodec, ChannelByteStaysInsideTheHeader)
{
    // Out-of-range channels are clamped to 1 and 16. Unclamped, 17 would give 0x40 and spoil the
    // upper half of the byte.
    const std::pair<int, uint8_t> cases[] = { { -3, 0x30 }, { 0, 0x30 }, { 1, 0x30 }, { 2, 0x31 },
                                              { 16, 0x3F }, { 17, 0x3F } };
    for (const auto& [channel, expected] : cases)
        EXPECT_EQ (channelByte (channel), expected) << "channel " << channel;
}

TEST (EngineSysexCodec, RequestsHaveTheirFixedLayouts)
{
    EXPECT_EQ (identityRequest(), (Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }));
    // This request takes no program number, so the 123 must leave no trace in the message.
    EXPECT_EQ (programRequest (16, 0x10, 123), (Bytes { 0xF0, 0x42, 0x3F, 0x00, 0x01, 0x18, 0x10, 0xF7 }));
    // 151 is 128 + 23, so the number goes out as 0x17, 0x01.
    EXPECT_EQ (programRequest (3, 0x1C, 151),
               (Bytes { 0xF0, 0x42, 0x32, 0x00, 0x01, 0x18, 0x1C, 0x17, 0x01, 0xF7 }));
    EXPECT_EQ (programRequest (1, 0x11, 299),
               (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x11, 0x2B, 0x02, 0xF7 }));
    // Function codes that are not requests give an empty message, not a malformed one.
    EXPECT_TRUE (programRequest (1, 0x40, 0).empty());
    EXPECT_TRUE (programRequest (1, 0x12, 0).empty());
}

TEST (EngineSysexCodec, ParameterValuesUseTwentyOneBitTwosComplement)
{
    struct Case { int value; uint8_t low, mid, high; };
    // Seven bits per byte, lowest first. For -300 the low byte is 84 (0x54), the next -3 (0x7D),
    // and the top one pure sign (0x7F). The last two rows are the largest and smallest values that
    // fit; the sign is bit 6 of the high byte.
    const Case cases[] = { { 0, 0x00, 0x00, 0x00 },   { 300, 0x2C, 0x02, 0x00 },   { -300, 0x54, 0x7D, 0x7F },
                           { -1, 0x7F, 0x7F, 0x7F },  { 1024, 0x00, 0x08, 0x00 },  { 32767, 0x7F, 0x7F, 0x01 },
                           { 0xFFFFF, 0x7F, 0x7F, 0x3F }, { -0x100000, 0x00, 0x00, 0x40 } };
    for (const auto& c : cases)
    {
        uint8_t bytes[3];
        encodeValue21 (c.value, bytes);
        EXPECT_EQ (bytes[0], c.low) << c.value;
        EXPECT_EQ (bytes[1], c.mid) << c.value;
        EXPECT_EQ (bytes[2], c.high) << c.value;
        // Values from 1024 up are positive: the BAND PAR values reach 32767.
        EXPECT_EQ (decodeValue21 (c.low, c.mid, c.high), c.value);
    }
}

TEST (EngineSysexCodec, ParameterChangeIsOneFramedMessage)
{
    // Group 130 is split as 0x02, 0x01 and index 5 as 0x05, 0x00, followed by the three value
    // bytes of -300.
    const Bytes message = parameterChangeMessage (1, 130, 5, -300);
    EXPECT_EQ (message, (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41, 0x02, 0x01, 0x05, 0x00, 0x54, 0x7D, 0x7F, 0xF7 }));

    const Incoming in = parse (message.data(), message.size());
    EXPECT_EQ (in.kind, Incoming::parameterChangeKind);
    EXPECT_EQ (in.group, 130);
    EXPECT_EQ (in.index, 5);
    EXPECT_EQ (in.value, -300);
}

TEST (EngineSysexCodec, ParseAcceptsTheInstrumentsMessages)
{
    // The third byte is the channel counted from 0, so 0x04 is reported as channel 5.
    const Bytes reply = { 0xF0, 0x7E, 0x04, 0x06, 0x02, 0x42, 0x18, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };
    Incoming in = parse (reply.data(), reply.size());
    EXPECT_EQ (in.kind, Incoming::identityReply);
    EXPECT_EQ (in.channel, 5);

    const Bytes record = randomRecord (4);
    // 150 needs both number bytes (22 and 1), so a parser that read only the first would fail
    // here.
    const Bytes numbered = numberedProgramDumpMessage (9, 150, record.data(), record.size());
    in = parse (numbered.data(), numbered.size());
    EXPECT_EQ (in.kind, Incoming::numberedDump);
    EXPECT_EQ (in.program, 150);

    const Bytes current = currentProgramDumpMessage (9, record.data(), record.size());
    EXPECT_EQ (parse (current.data(), current.size()).kind, Incoming::currentDump);
}

TEST (EngineSysexCodec, ParseIgnoresWhatIsNotTheInstrumentsOrNotWhole)
{
    const Bytes record = randomRecord (5);
    const Bytes current = currentProgramDumpMessage (1, record.data(), record.size());
    const Bytes change = parameterChangeMessage (1, 2, 5, 10);
    const Bytes reply = { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x18, 0xF7 };

    // Takes the message by value, so each case departs from the shared original in a single byte.
    const auto changed = [] (Bytes m, size_t at, uint8_t to) { m[at] = to; return m; };

    // The resized messages keep their end byte and fail on length alone. A length valid for one
    // dump kind must not pass for the other: 376 bytes with the current dump's function code are
    // ignored. In an identity reply, 0x10 would be channel 17.
    const std::pair<const char*, Bytes> cases[] = {
        { "empty", {} },
        { "too short", { 0xF0, 0x42, 0xF7 } },
        { "other maker", changed (current, 1, 0x41) },
        { "other model", changed (current, 5, 0x19) },
        { "bad channel byte", changed (current, 2, 0x40) },
        { "bad fixed byte", changed (current, 4, 0x02) },
        { "dump one short", withSize (current, currentDumpSize - 1) },
        { "dump one long", withSize (current, currentDumpSize + 1) },
        { "current dump with numbered length", withSize (current, numberedDumpSize) },
        { "parameter change short", withSize (change, 10) },
        { "parameter change long", withSize (change, 16) },
        { "unknown function", changed (change, 6, 0x42) },
        { "request echoed back", programRequest (1, 0x10, 0) },
        { "no end byte", changed (current, currentDumpSize - 1, 0x00) },
        { "stray status byte inside", changed (current, 100, 0x90) },
        { "identity reply of another maker", changed (reply, 5, 0x41) },
        { "identity reply of another model", changed (reply, 6, 0x19) },
        { "identity reply with a device byte beyond 16 channels", changed (reply, 2, 0x10) },
        { "identity reply to everyone", changed (reply, 2, 0x7F) },
        { "identity reply too short", { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7 } },
    };

    for (const auto& [name, message] : cases)
        EXPECT_EQ (parse (message.data(), message.size()).kind, Incoming::ignored) << name;
}

TEST (EngineSysexCodec, EveryVoiceParameterHasItsOwnAddress)
{
    // The addresses do not simply follow the parameter numbers: 233 sits alone in group 1, and 221
    // and 222 are swapped at the start of group 8.
    const std::tuple<int, int, int> cases[] = { { 0, 0, 0 },   { 15, 0, 15 },  { 233, 1, 0 },  { 16, 2, 0 },
                                                { 21, 2, 5 },  { 77, 2, 61 },  { 95, 3, 17 },  { 157, 4, 61 },
                                                { 175, 5, 17 }, { 186, 6, 10 }, { 220, 7, 33 }, { 222, 8, 0 },
                                                { 221, 8, 1 }, { 223, 8, 2 },  { 232, 8, 11 } };
    for (const auto& [p, group, index] : cases)
    {
        ParameterAddress a;
        ASSERT_TRUE (addressOfParameter (p, a)) << p;
        EXPECT_EQ (a.group, group) << p;
        EXPECT_EQ (a.index, index) << p;
    }

    // One entry per possible address, holding the parameter that claimed it, or -1 while free.
    std::vector<int> owner (addressSlots, -1);
    for (int p = 0; p < voiceParameterCount; ++p)
    {
        ParameterAddress a;
        ASSERT_TRUE (addressOfParameter (p, a)) << p;
        // Group and index stay distinct in one number only while the index is below 64: parameter
        // 221, at group 8 index 1, gets slot 513.
        const int slot = a.group * 64 + a.index;
        ASSERT_LT (a.index, 64);
        // Must stop the test, since the slot indexes the vector next.
        ASSERT_LT (slot, addressSlots);
        // A clash is reported with both parameters and the loop goes on, so one run lists them
        // all.
        EXPECT_EQ (owner[static_cast<size_t> (slot)], -1) << "parameters " << owner[static_cast<size_t> (slot)] << " and " << p;
        owner[static_cast<size_t> (slot)] = p;
    }

    ParameterAddress a;
    // 233 still has an address, so 234 is the first number past the end.
    EXPECT_FALSE (addressOfParameter (234, a));
    EXPECT_FALSE (addressOfParameter (-1, a));
    EXPECT_FALSE (addressOfParameter (1001, a));
}
