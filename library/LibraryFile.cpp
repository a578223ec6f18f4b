#include "library/LibraryFile.h"

#include "model/ProgramRecord.h"

namespace LibraryFile
{
const char* headTag()
{
    return "ZN______Libr>";
}

const char* tailTag()
{
    return "<ZN______Libr";
}

juce::MemoryBlock fileImage (const juce::MemoryBlock& records)
{
    juce::MemoryBlock image;
    const auto whole = records.getSize() / (size_t) kProgramRecordSize * (size_t) kProgramRecordSize;

    if (whole == 0)
        return image;

    image.append (headTag(), tagSize);
    image.append (records.getData(), whole);
    image.append (tailTag(), tagSize);
    return image;
}

juce::MemoryBlock defaultLibraryRecords (const juce::MemoryBlock& file)
{
    if (file.getSize() < tagSize + (size_t) kProgramRecordSize)
        return {};

    const auto count = (file.getSize() - tagSize) / (size_t) kProgramRecordSize;
    return juce::MemoryBlock (static_cast<const char*> (file.getData()) + tagSize, count * (size_t) kProgramRecordSize);
}
} // namespace LibraryFile
