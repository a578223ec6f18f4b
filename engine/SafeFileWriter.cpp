#include "engine/SafeFileWriter.h"

namespace SafeFileWriter
{
bool replace (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile(), bufferSize);

        if (! out.openedOk())
            return false;

        const bool complete = writeContent (out);
        out.flush();

        if (! complete || out.getStatus().failed())
            return false;
    }

    // The rename is atomic: a reader sees either the old file or the new one.
    return temp.overwriteTargetFileWithTemporary();
}

bool replaceWithData (const juce::File& target, const void* data, size_t size)
{
    return replace (target, [data, size] (juce::OutputStream& out)
    {
        return size == 0 || out.write (data, size);
    });
}

bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    return replaceWithData (target, data.getData(), data.getSize());
}
} // namespace SafeFileWriter
