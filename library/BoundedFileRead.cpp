#include "library/BoundedFileRead.h"

#include <filesystem>
#include <system_error>

namespace BoundedFileRead
{
Result read (const juce::File& file, size_t maxSize)
{
    Result result;

    if (file == juce::File())
    {
        result.problem = "no file was named";
        return result;
    }

    // Only regular files: a folder, a device or a pipe has no size to trust,
    // and opening a pipe could block the message thread.
    std::error_code error;
    const std::filesystem::path path (file.getFullPathName().toStdString());
    const auto status = std::filesystem::status (path, error);

    if (error || ! std::filesystem::exists (status))
    {
        result.missing = true;
        result.problem = "the file does not exist";
        return result;
    }

    if (! std::filesystem::is_regular_file (status))
    {
        result.problem = "it is not a regular file";
        return result;
    }

    if ((juce::uint64) file.getSize() > (juce::uint64) maxSize)
    {
        result.tooLarge = true;
        result.problem = "the file is too large (" + juce::String (file.getSize()) + " bytes) for this kind of file";
        return result;
    }

    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        result.problem = "the file could not be opened";
        return result;
    }

    // The file may have grown since its size was taken: read one byte more
    // than allowed to notice.
    const auto got = in.readIntoMemoryBlock (result.bytes, (ssize_t) maxSize + 1);

    if ((size_t) got > maxSize)
    {
        result.bytes.reset();
        result.tooLarge = true;
        result.problem = "the file is too large for this kind of file";
    }

    return result;
}
} // namespace BoundedFileRead
