#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The part of the host state that the 95,141-byte bank layout has no room
// for: the values of every host parameter outside the program record (the
// instrument program number, VOLUME, PAN, the reserved and unused entries,
// the controllers, key pressures, pitch bend and channel pressure). It
// follows the layout, so a reader that knows only the layout reads the
// layout and stops, and a reader of this form knows a state written before
// it by its absence.
//
// Form (all numbers little-endian):
//   0   4   tag "QRLX"
//   4   2   version (1)
//   6   4   size of the whole extension in bytes, checksum included
//  10   2   first internal index held (234)
//  12   2   count n of values (1034: internal 234-1267)
//  14  2n   the values, signed 16-bit, in internal index order
//  ..   4   FNV-1a checksum of every byte before it
// A later version keeps this and may add fields before the checksum; a
// reader takes the values it knows from the head of any version.
namespace StateExtension
{
constexpr char tag[4] = { 'Q', 'R', 'L', 'X' };
constexpr int version = 1;
constexpr int firstIndex = 234;
constexpr int lastIndex = 1267;
constexpr int count = lastIndex - firstIndex + 1;
constexpr int headerSize = 14;
constexpr int checksumSize = 4;
constexpr int size = headerSize + 2 * count + checksumSize;   // 2,086

// Appends the extension for values[firstIndex..lastIndex].
void append (const int* values, juce::MemoryBlock& dest);

enum class Read
{
    absent,      // no bytes at all: the layout alone
    wellFormed,  // values holds `count` values for firstIndex on
    malformed,   // bytes are there but are not an intact extension
};

// Reads an extension from exactly `size` bytes.
Read read (const void* data, size_t size, std::vector<int>& values);
} // namespace StateExtension
