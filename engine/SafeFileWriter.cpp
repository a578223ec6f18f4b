#include "engine/SafeFileWriter.h"

namespace SafeFileWriter
{
namespace
{
// The system's own words for a failed stream, in brackets, when it gave any.
juce::String withCause (const juce::String& reason, const juce::Result& status)
{
    const auto cause = status.getErrorMessage().trim();
    return cause.isEmpty() ? reason : reason + " (" + cause + ")";
}
} // namespace

juce::Result tryReplace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    if (target == juce::File())
        return juce::Result::fail ("no file was named");

    if (target.isDirectory())
        return juce::Result::fail ("a folder is in its place");

    const auto madeFolder = target.getParentDirectory().createDirectory();
    if (madeFolder.failed())
        return juce::Result::fail (withCause ("its folder could not be made", madeFolder));

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile(), bufferSize);

        if (! out.openedOk())
            return juce::Result::fail (withCause ("it could not be opened for writing", out.getStatus()));

        const bool complete = writeContent (out);
        out.flush();

        if (out.getStatus().failed())
            return juce::Result::fail (withCause ("writing it failed", out.getStatus()));

        if (! complete)
            return juce::Result::fail ("writing it failed");
    }

    // The rename is atomic: a reader sees either the old file or the new one.
    if (! temp.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("the written file could not take the old one's place");

    return juce::Result::ok();
}

juce::Result tryReplaceWithData (const juce::File& target, const void* data, size_t size)
{
    return tryReplace (target, [data, size] (juce::OutputStream& out)
    {
        return size == 0 || out.write (data, size);
    });
}

juce::Result tryReplaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    return tryReplaceWithData (target, data.getData(), data.getSize());
}

bool replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    return tryReplace (target, writeContent).wasOk();
}

bool replaceWithData (const juce::File& target, const void* data, size_t size)
{
    return tryReplaceWithData (target, data, size).wasOk();
}

bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    return tryReplaceWithData (target, data).wasOk();
}
} // namespace SafeFileWriter
