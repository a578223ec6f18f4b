#pragma once

// The instrument's side of its SysEx conversation, written from the
// instrument's point of view and on purpose apart from the plug-in's own
// codec: the stand-in plays the other party, and two independent readings of
// the protocol catch faults that one shared codec would hide.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace instrument_sim
{
using Bytes = std::vector<uint8_t>;

constexpr int kRecordBytes = 316;
constexpr int kDataAreaBytes = 366;
constexpr int kPrograms = 300;

// Program record <-> 366-byte data area (one byte of top bits per seven).
Bytes toDataArea (const Bytes& record);
Bytes fromDataArea (const uint8_t* area);

Bytes identityReply (int channel, bool neoModel);
Bytes currentProgramDump (int channel, const Bytes& record);
Bytes numberedProgramDump (int channel, int program, const Bytes& record);
Bytes parameterChange (int channel, int group, int index, int value);

// Value of a parameter change as the instrument reads it (21-bit two's
// complement, low seven bits first).
int readValue21 (const uint8_t* threeBytes);

} // namespace instrument_sim
