/*
 * Reads and writes library images, which are a head tag, whole program records and a tail tag.
 * readLibrary is strict and yields either the records or a problem text, while
 * defaultLibraryRecords checks neither tag and takes the whole records it finds after the head.
 * writeImage joins several blocks into one image, and fileImage uses it to build one in memory.
 */
#include "library/LibraryFile.h"

#include <cstring>

#include "library/BoundedFileRead.h"
#include "model/ProgramRecord.h"

namespace LibraryFile
{
namespace
{
constexpr size_t recordSize = (size_t) kProgramRecordSize;

bool hasTagAt (const juce::MemoryBlock& file, size_t at, const char* tag)
{
    return file.getSize() >= at + tagSize && std::memcmp (static_cast<const char*> (file.getData()) + at, tag, tagSize) == 0;
}
} // namespace

const char* headTag()
{
    return "ZN______Libr>";
}

const char* tailTag()
{
    return "<ZN______Libr";
}

bool startsWithHead (const juce::MemoryBlock& file)
{
    return hasTagAt (file, 0, headTag());
}

juce::String programsText (int count)
{
    auto digits = juce::String (count);
    // Works from the right, so a comma already placed does not shift the next position: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (int at = digits.length() - 3; at > 0; at -= 3)
        digits = digits.substring (0, at) + "," + digits.substring (at);
    return digits + (count == 1 ? " program" : " programs");
}

FileBytes readFile (const juce::File& file)
{
    auto read = BoundedFileRead::read (file, maxFileSize);
    FileBytes result;
    result.missing = read.missing;
    result.bytes = std::move (read.bytes);
    result.problem = read.problem;

    if (! read.ok() && read.tooLarge)
        result.problem = "it is too large for a library (at most " + programsText (maxRecords) + ")";

    return result;
}

bool writeImage (juce::OutputStream& out, std::initializer_list<const juce::MemoryBlock*> parts, WhenEmpty whenEmpty)
{
    size_t total = 0;
    // Counts whole records only, as the write below does: a part of 700 bytes contributes 632.
    for (const auto* part : parts)
        total += part->getSize() / recordSize * recordSize;

    if (total == 0 && whenEmpty == WhenEmpty::nothing)
        return true;

    bool ok = out.write (headTag(), tagSize);
    // After a failed write, ok skips the remaining ones and the result is false.
    for (const auto* part : parts)
        if (const auto whole = part->getSize() / recordSize * recordSize; whole > 0)
            ok = ok && out.write (part->getData(), whole);
    return ok && out.write (tailTag(), tagSize);
}

juce::MemoryBlock fileImage (const juce::MemoryBlock& records)
{
    juce::MemoryOutputStream image;
    writeImage (image, { &records });
    return image.getMemoryBlock();
}

Read readLibrary (const juce::MemoryBlock& file)
{
    Read read;
    const auto size = file.getSize();

    // The order matters: the size test comes before the tail test, so size - tagSize cannot wrap
    // below zero. A head and a tail alone pass as a library without programs.
    if (! startsWithHead (file))
        read.problem = "it is not a library file (it does not start with a library's head)";
    else if (size < 2 * tagSize || (size - 2 * tagSize) % recordSize != 0)
        read.problem = "it is damaged: its " + juce::String ((juce::int64) size)
                     + " bytes are not a head, whole programs and a tail";
    else if (! hasTagAt (file, size - tagSize, tailTag()))
        read.problem = "it is damaged: it does not end with a library's tail";
    else
        read.records = juce::MemoryBlock (static_cast<const char*> (file.getData()) + tagSize, size - 2 * tagSize);

    return read;
}

RecordsIn defaultLibraryRecords (const juce::MemoryBlock& file)
{
    if (file.getSize() < tagSize + recordSize)
        return {};

    // Rounding down drops the tail, which is shorter than a record: a head, two records and a tail
    // give 2.
    const auto count = (file.getSize() - tagSize) / recordSize;
    return { static_cast<const unsigned char*> (file.getData()) + tagSize, count * recordSize };
}
} // namespace LibraryFile
