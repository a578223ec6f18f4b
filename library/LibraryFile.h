#pragma once

// The library file ".kklib": the 13-byte head tag "ZN______Libr>", the
// records in list order, the 13-byte tail tag "<ZN______Libr". No count,
// version or checksum; an empty library is never written.

#include <juce_core/juce_core.h>

namespace LibraryFile
{
constexpr size_t tagSize = 13;
// Libraries grow by appending; this many programs is far beyond any real
// collection, and keeps a stray huge file from being read into memory.
constexpr size_t maxRecords = 200000;
constexpr size_t maxFileSize = 2 * tagSize + maxRecords * 316;

const char* headTag();   // "ZN______Libr>"
const char* tailTag();   // "<ZN______Libr"

// The file image of a block of whole records; empty for no record.
juce::MemoryBlock fileImage (const juce::MemoryBlock& records);

// The default library's reading: every whole record after the head; the
// tail tag and any shorter trailing piece are ignored. Fewer than one record
// gives an empty block.
juce::MemoryBlock defaultLibraryRecords (const juce::MemoryBlock& file);
} // namespace LibraryFile
