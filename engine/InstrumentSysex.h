#pragma once

// The instrument's System Exclusive messages: building every message the
// engine sends, recognising every message it accepts, and the 7-bit packing
// of a program record. Plain C++ with no framework types, so that it has one
// job and can be checked byte by byte.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace InstrumentSysex
{
using Bytes = std::vector<uint8_t>;

constexpr int recordSize = 316;        // one program in 8-bit form
constexpr int packedSize = 366;        // the data area of a program dump
constexpr int packedGroups = 45;       // groups of seven record bytes
constexpr int currentDumpSize = 374;
constexpr int numberedDumpSize = 376;
constexpr int parameterChangeSize = 15;
constexpr int programCount = 300;      // programs an instrument bank holds

constexpr uint8_t sysexStart = 0xF0;
constexpr uint8_t sysexEnd = 0xF7;
constexpr uint8_t makerId = 0x42;
constexpr uint8_t modelId = 0x18;

enum Function : uint8_t
{
    currentProgramRequest = 0x10,
    programNumberRequest = 0x11,
    numberedProgramRequest = 0x1C,
    currentProgramDump = 0x40,
    parameterChange = 0x41,
    numberedProgramDump = 0x4C
};

// The channel byte at offset 2: 0x2F plus the channel, a channel below 2
// counting as 1 and one above 16 as 16 (the byte has room for 16 only).
uint8_t channelByte (int midiChannel);

// 21-bit two's complement, low 7 bits first.
void encodeValue21 (int value, uint8_t out[3]);
int decodeValue21 (uint8_t low, uint8_t mid, uint8_t high);

// The 366-byte data area of a record; record bytes missing from a shorter
// input count as 0, bytes beyond 316 are not used.
Bytes packRecord (const uint8_t* record, size_t size);
// The 316-byte record of a 366-byte data area (bytes 362-365 are ignored).
void unpackData (const uint8_t* data, uint8_t* record);
// The record carried by a current (374 bytes) or numbered (376 bytes)
// program dump; empty for any other length.
Bytes unpackDump (const uint8_t* message, size_t size);

// Messages to the instrument (and program dumps, which go both ways).
Bytes identityRequest();
// The current-program request for 0x10, the 10-byte numbered form for 0x1C
// and 0x11; empty for any other function.
Bytes programRequest (int midiChannel, int function, int program);
Bytes currentProgramDumpMessage (int midiChannel, const uint8_t* record, size_t size);
Bytes numberedProgramDumpMessage (int midiChannel, int program, const uint8_t* record, size_t size);
Bytes parameterChangeMessage (int midiChannel, int group, int index, int value);

// Where a voice parameter (0-233) lives in parameter-change messages;
// false for any other index.
struct ParameterAddress
{
    int group = 0;
    int index = 0;
};
bool addressOfParameter (int parameter, ParameterAddress& address);
constexpr int voiceParameterCount = 234;
constexpr int addressSlots = 1000;     // group * 64 + index stays below this

// What a complete message from the instrument's side is. Anything that is
// not well formed, not from this maker and model, or not of the exact length
// of its function is `ignored`, so the caller never sees half a message.
struct Incoming
{
    enum Kind
    {
        ignored,
        identityReply,        // channel holds 1-16
        currentDump,          // the record is unpacked with unpackDump
        numberedDump,         // program holds the 14-bit number as sent
        parameterChangeKind   // group, index and value are decoded
    };

    Kind kind = ignored;
    int channel = 0;
    int program = 0;
    int group = 0;
    int index = 0;
    int value = 0;
};

Incoming parse (const uint8_t* message, size_t size);

} // namespace InstrumentSysex
