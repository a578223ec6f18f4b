#pragma once

// Reading a user's file whole, but never more than the largest layout the
// caller accepts. The size is checked before any byte is read, and the read
// itself stops one byte past the limit, so a huge file, a device or a pipe
// named in a dialog can neither exhaust memory nor hang the window.

#include <juce_core/juce_core.h>

namespace BoundedFileRead
{
struct Result
{
    juce::MemoryBlock bytes;
    // Why nothing was read ("file not found", "file too large", ...); empty
    // when the bytes are the whole file.
    juce::String problem;
    // Nothing is at the path at all (as against something that cannot be read).
    bool missing = false;
    // The file is larger than the caller accepts.
    bool tooLarge = false;

    bool ok() const noexcept { return problem.isEmpty(); }
};

// The whole of a regular file of at most maxSize bytes.
Result read (const juce::File& file, size_t maxSize);
} // namespace BoundedFileRead
