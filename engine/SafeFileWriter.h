#pragma once

// The one way this system replaces a file. The new content goes to a hidden
// temporary file beside the target, which is renamed over the target only
// once every byte is written and flushed to disk; a failed or interrupted
// write therefore leaves the old file whole. Missing parent folders are
// created. A folder in the target's place is never touched.
//
// A symbolic link in the target's place (a musician who keeps a file in a
// synced folder and links it into the settings folder) is written through:
// the file it names, at the end of any chain of links, is replaced the same
// way, beside itself, and the link stays a link. A link that leads to no
// file, round in a circle or to something other than a file is never
// replaced: the write fails and says why.

#include <juce_core/juce_core.h>
#include <functional>

namespace SafeFileWriter
{
// Streams are opened with this buffer size.
constexpr size_t bufferSize = 8192;

// Where a write to a target lands: the target itself, or the file a link in
// its place leads to. A link that leads nowhere gives no place, and the
// reason ("it is a link that leads round in a circle").
struct Place
{
    juce::File file;
    bool throughLink = false;
    juce::String problem;

    bool ok() const noexcept { return problem.isEmpty(); }
};
Place placeOf (const juce::File& target);

// The temporary files of writes to `target` that are there now, beside the
// place a write lands: what writes killed midway left behind, or a write
// under way. Only regular files named exactly as this writer names them
// (".<name>_temp<hex digits>.<extension>"); links and folders of such names
// are no leftovers of it.
juce::Array<juce::File> temporaryFilesOf (const juce::File& target);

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
