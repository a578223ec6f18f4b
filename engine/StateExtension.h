#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The part of the host state that the 95,141-byte bank layout has no room
// for: the values of every host parameter outside the program record (the
// instrument program number, VOLUME, PAN, the reserved and unused entries,
// the controllers, key pressures, pitch bend and channel pressure), the
// whole number of the current host program (the layout keeps its low eight
// bits only) and which of VOLUME and PAN a musician or the host set. It
// follows the layout, so a reader that knows only the layout reads the
// layout and stops, and a reader of this form knows a state written before
// it by its absence.
//
// Form (all numbers little-endian):
//   0   4   tag "QRLX"
//   4   2   version (2)
//   6   4   size of the whole extension in bytes, checksum included
//  10   2   first internal index held (234)
//  12   2   count n of values (1034: internal 234-1267)
//  14  2n   the values, signed 16-bit, in internal index order
//           version 2 adds:
//  ..   2   the current host program, 0-299
//  ..   1   bit 0: VOLUME was set, bit 1: PAN was set (by a musician, on the
//           panel or the instrument, or by the host)
//  ..   4   FNV-1a checksum of every byte before it
// A later version keeps this and may add fields before the checksum; a
// reader takes the fields it knows from the head of any version. Version 1
// (2,086 bytes) ended after the values.
namespace StateExtension
{
constexpr char tag[4] = { 'Q', 'R', 'L', 'X' };
constexpr int version = 2;
constexpr int firstIndex = 234;
constexpr int lastIndex = 1267;
constexpr int count = lastIndex - firstIndex + 1;
constexpr int headerSize = 14;
constexpr int checksumSize = 4;
constexpr int valuesEnd = headerSize + 2 * count;
constexpr int sizeOfVersion1 = valuesEnd + checksumSize;   // 2,086
constexpr int size = valuesEnd + 3 + checksumSize;         // 2,089

struct Contents
{
    int version = 0;
    std::vector<int> values;   // count values for firstIndex on
    // Version 2 on: the host program (-1 when the extension does not hold
    // it) and what a musician or the host set.
    int hostProgram = -1;
    bool setByMusicianKnown = false;
    bool volumeSet = false, panSet = false;
};

// Appends the extension for values[firstIndex..lastIndex].
void append (const int* values, int hostProgram, bool volumeSet, bool panSet, juce::MemoryBlock& dest);

enum class Read
{
    absent,      // no bytes at all: the layout alone
    wellFormed,  // contents hold what the version says
    malformed,   // bytes are there but are not an intact extension
};

// Reads an extension from exactly `size` bytes.
Read read (const void* data, size_t size, Contents& contents);
// The same, for the values alone.
Read read (const void* data, size_t size, std::vector<int>& values);
} // namespace StateExtension
