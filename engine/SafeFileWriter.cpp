#include "engine/SafeFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileWriter
{
namespace
{
// What a link names, as it is written in it.
juce::String linkText (const juce::String& path)
{
    char text[PATH_MAX];
    const auto length = ::readlink (path.toRawUTF8(), text, sizeof (text) - 1);
    return length > 0 ? juce::String::fromUTF8 (text, (int) length) : juce::String();
}

// The system's own words for a failed stream, in brackets, when it gave any.
juce::String withCause (const juce::String& reason, const juce::Result& status)
{
    const auto cause = status.getErrorMessage().trim();
    return cause.isEmpty() ? reason : reason + " (" + cause + ")";
}
} // namespace

Place placeOf (const juce::File& target)
{
    Place place;
    place.file = target;
    const auto path = target.getFullPathName();

    struct stat info {};
    if (target == juce::File() || ::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
        return place;

    // Renaming a new file over the link would put a plain file in its place
    // and leave the file it names without the change: the new file goes
    // beside the file at the end of the links instead.
    place.throughLink = true;
    place.file = juce::File();

    char resolved[PATH_MAX];
    if (::realpath (path.toRawUTF8(), resolved) == nullptr)
    {
        const int error = errno;
        if (error == ELOOP)
            place.problem = "it is a link that leads round in a circle";
        else if (error == ENOENT || error == ENOTDIR)
            place.problem = "it is a link to \"" + linkText (path) + "\", which leads to no file";
        else
            place.problem = "it is a link that cannot be followed (" + juce::String (std::strerror (error)) + ")";
        return place;
    }

    struct stat named {};
    if (::stat (resolved, &named) != 0 || ! S_ISREG (named.st_mode))
    {
        place.problem = S_ISDIR (named.st_mode) ? "it is a link to a folder" : "it is a link to something that is not a file";
        return place;
    }

    place.file = juce::File (juce::String::fromUTF8 (resolved));
    return place;
}

juce::Array<juce::File> temporaryFilesOf (const juce::File& requested)
{
    juce::Array<juce::File> found;
    const auto place = placeOf (requested);
    if (! place.ok() || place.file == juce::File())
        return found;

    // As juce::TemporaryFile names them, with useHiddenFile: the target's
    // name, "_temp" and a random number in hex before the extension.
    const auto prefix = "." + place.file.getFileNameWithoutExtension() + "_temp";
    const auto suffix = place.file.getFileExtension();

    for (const auto& candidate : place.file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*"))
    {
        const auto name = candidate.getFileName();
        if (! name.startsWith (prefix) || ! name.endsWith (suffix) || name.length() <= prefix.length() + suffix.length())
            continue;

        const auto number = name.substring (prefix.length(), name.length() - suffix.length());
        if (! number.containsOnly ("0123456789abcdef"))
            continue;

        struct stat info {};
        if (::lstat (candidate.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
            found.add (candidate);
    }
    return found;
}

juce::Result tryReplace (const juce::File& requested, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    if (requested == juce::File())
        return juce::Result::fail ("no file was named");

    const auto place = placeOf (requested);
    if (! place.ok())
        return juce::Result::fail (place.problem);
    const auto& target = place.file;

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

    // Taken away while it was written (its folder cleared meanwhile): there
    // is nothing to put in the old one's place, which stays as it was.
    if (! temp.getFile().existsAsFile())
        return juce::Result::fail ("the file written was removed before it could take the old one's place");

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
