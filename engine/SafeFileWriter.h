#pragma once

// The one way this system replaces a file. The new content goes to a hidden
// temporary file beside the target, which is renamed over the target only
// once every byte is written and flushed to disk; a failed or interrupted
// write therefore leaves the old file whole. Missing parent folders are
// created. A folder in the target's place is never touched.

#include <juce_core/juce_core.h>
#include <functional>

namespace SafeFileWriter
{
// Streams are opened with this buffer size.
constexpr size_t bufferSize = 8192;

// Fills the new file through `writeContent`, which returns false to abandon
// the write. True when the new content has replaced the target.
bool replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent);

// Replaces the target with these bytes (none gives an empty file).
bool replaceWithData (const juce::File& target, const void* data, size_t size);
bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data);

// The same writes, saying why one failed: the result's error message is a
// short reason a user can act on ("a folder is in its place", "it could
// not be opened for writing (Permission denied)"), for a message that
// names the file.
juce::Result tryReplace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent);
juce::Result tryReplaceWithData (const juce::File& target, const void* data, size_t size);
juce::Result tryReplaceWithData (const juce::File& target, const juce::MemoryBlock& data);
} // namespace SafeFileWriter
