#pragma once

// The library file ".kklib": the 13-byte head tag "ZN______Libr>", the
// records in list order, the 13-byte tail tag "<ZN______Libr". No count,
// version or checksum. A library of no program is written only as the
// default library a musician emptied: the two tags.

#include <juce_core/juce_core.h>

namespace LibraryFile
{
constexpr size_t tagSize = 13;
// The most programs a library holds. Every way a library grows stops here
// (appending, adding, merging what another instance added), so every
// library this system writes can be read back; the readers refuse larger
// files before reading them into memory.
constexpr int maxRecords = 200000;
constexpr size_t maxFileSize = 2 * tagSize + (size_t) maxRecords * 316;

const char* headTag();   // "ZN______Libr>"
const char* tailTag();   // "<ZN______Libr"

bool startsWithHead (const juce::MemoryBlock& file);

// "1 program", "200,000 programs": counts as the library's messages give them.
juce::String programsText (int count);

// The bytes of a file that is to be read as a library, or why it cannot be
// (a file larger than a library at the limit is not read at all).
struct FileBytes
{
    juce::MemoryBlock bytes;
    juce::String problem;
    bool missing = false;   // nothing at all is at the path

    bool ok() const noexcept { return problem.isEmpty(); }
};
FileBytes readFile (const juce::File& file);

// Writes the file image of the whole records of `parts`, one after the
// other, to a stream: the head, the records, the tail. For no record,
// nothing, or (for the default library a musician emptied, which must not
// come back) the head and the tail. False when the stream failed. (Large
// libraries go to the file this way rather than through one more copy of
// all their bytes.)
enum class WhenEmpty { nothing, tagsOnly };
bool writeImage (juce::OutputStream& out, std::initializer_list<const juce::MemoryBlock*> parts,
                 WhenEmpty whenEmpty = WhenEmpty::nothing);

// The same image in memory; empty for no record.
juce::MemoryBlock fileImage (const juce::MemoryBlock& records);

// A library file a user chose: taken only when its layout is whole (head,
// whole records, tail, and nothing else), so that noise, another kind of
// file or a cut-short library is never read as programs. The records (none
// for a library of no program) or why the file was refused.
struct Read
{
    juce::MemoryBlock records;
    juce::String problem;

    bool ok() const noexcept { return problem.isEmpty(); }
};
Read readLibrary (const juce::MemoryBlock& file);

// The default library's reading: every whole record after the head; the
// tail tag and any shorter trailing piece are ignored. Fewer than one record
// gives none. The records are seen in place, inside `file`, not copied.
struct RecordsIn
{
    const unsigned char* data = nullptr;
    size_t size = 0;   // a multiple of 316
};
RecordsIn defaultLibraryRecords (const juce::MemoryBlock& file);
} // namespace LibraryFile
