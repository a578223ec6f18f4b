#include "library/DefaultLibrary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/SafeFileWriter.h"
#include "library/LibraryFile.h"

namespace DefaultLibrary
{
namespace
{
juce::File besideWithLabel (const juce::File& file, const juce::String& label, int number)
{
    const auto suffix = number > 1 ? " (" + juce::String (number) + ")" : juce::String();
    return file.getSiblingFile (file.getFileNameWithoutExtension() + " " + label + suffix + ".kklib");
}
} // namespace

Stamp stampOf (const juce::File& file)
{
    struct stat info {};
    Stamp stamp;
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return stamp;

    stamp.file = (juce::int64) info.st_ino;
    stamp.size = (juce::int64) info.st_size;
   #if JUCE_MAC
    stamp.modified = (juce::int64) info.st_mtimespec.tv_sec * 1000000000 + info.st_mtimespec.tv_nsec;
   #else
    stamp.modified = (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
   #endif
    return stamp;
}

juce::File freeNameBeside (const juce::File& file, const juce::String& label)
{
    for (int number = 1; number < 1000; ++number)
        if (const auto candidate = besideWithLabel (file, label, number); ! candidate.exists())
            return candidate;
    return {};
}

OnDisk read (const juce::File& file)
{
    OnDisk onDisk;

    // A link that leads to no file is no missing library: taken for one, a
    // library would be written in its place.
    const auto place = SafeFileWriter::placeOf (file);
    onDisk.link = place.throughLink;
    if (! place.ok())
    {
        onDisk.state = OnDisk::State::unreadable;
        onDisk.problem = place.problem;
        return onDisk;
    }

    // Before the read: should the file be replaced meanwhile, the stamp is
    // the older one, and the next write back reads the file again.
    onDisk.stamp = stampOf (place.file);
    auto bytes = LibraryFile::readFile (place.file);

    if (bytes.missing)
        return onDisk;

    if (! bytes.ok())
    {
        onDisk.state = OnDisk::State::unreadable;
        onDisk.problem = bytes.problem;
        return onDisk;
    }

    // An empty file holds no program; anything else must at least begin as
    // a library does, or it is some other file that was put in its place.
    if (bytes.bytes.getSize() > 0 && ! LibraryFile::startsWithHead (bytes.bytes))
    {
        onDisk.state = OnDisk::State::unreadable;
        onDisk.problem = "it is not a library file";
        return onDisk;
    }

    onDisk.state = OnDisk::State::library;
    onDisk.bytes = std::move (bytes.bytes);
    return onDisk;
}

juce::File setAside (const juce::File& file, const juce::String& label)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return {};

    const auto from = file.getFullPathName();

    for (int number = 1; number < 1000; ++number)
    {
        const auto to = besideWithLabel (file, label, number);
        if (to.exists())
            continue;

        // A hard link takes a new name only when it is free, so a file that
        // appeared there meanwhile is never replaced.
        if (::link (from.toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0)
        {
            ::unlink (from.toRawUTF8());
            return to;
        }

        if (errno == EEXIST)
            continue;

        // A file system without hard links: the name was free a moment ago.
        if (std::rename (from.toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0)
            return to;

        return {};
    }

    return {};
}

juce::Array<juce::File> notAddedFiles (const juce::File& file)
{
    auto found = file.getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                           file.getFileNameWithoutExtension() + " " + notAddedLabel() + "*.kklib");
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFileName().length() != b.getFileName().length() ? a.getFileName().length() < b.getFileName().length()
                                                                     : a.getFileName() < b.getFileName();
    });
    return found;
}

juce::File lockFileFor (const juce::File& file)
{
    return file.getSiblingFile ("." + file.getFileName() + ".lock");
}

int removeLeftovers (const juce::File& file)
{
    const auto leftAloneSince = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (leftoverAgeMinutes);
    int removed = 0;
    for (const auto& temporary : SafeFileWriter::temporaryFilesOf (file))
        if (temporary.getLastModificationTime() < leftAloneSince && temporary.deleteFile())
            ++removed;
    return removed;
}

ChangeLock::ChangeLock (const juce::File& file, int waitMs)
{
    const auto lockFile = lockFileFor (file);
    if (const auto madeFolder = lockFile.getParentDirectory().createDirectory(); madeFolder.failed())
    {
        current = State::notMade;
        const auto cause = madeFolder.getErrorMessage().trim();
        problem = "its folder could not be made" + (cause.isEmpty() ? juce::String() : " (" + cause + ")");
        return;
    }

    handle = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (handle < 0)
    {
        const int error = errno;
        current = State::notMade;
        problem = "its lock file \"" + lockFile.getFileName() + "\" could not be made ("
                + (lockFile.isDirectory() ? juce::String ("a folder is in its place") : juce::String (std::strerror (error))) + ")";
        return;
    }

    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + waitMs;
    for (;;)
    {
        if (::flock (handle, LOCK_EX | LOCK_NB) == 0)
        {
            current = State::held;
            return;
        }

        const int error = errno;
        if (error == EINTR)
            continue;

        if (error != EWOULDBLOCK || juce::Time::getMillisecondCounterHiRes() >= giveUpAt)
        {
            current = error == EWOULDBLOCK ? State::busy : State::unavailable;
            problem = error == EWOULDBLOCK
                        ? "another instance was writing it for longer than " + juce::String (waitMs / 1000.0, 1) + " s"
                        : "it cannot be locked (" + juce::String (std::strerror (error)) + ")";
            ::close (handle);
            handle = -1;
            return;
        }

        juce::Thread::sleep (5);
    }
}

ChangeLock::~ChangeLock()
{
    if (handle >= 0)
        ::close (handle);   // closing the last descriptor of the open file releases its lock
}
} // namespace DefaultLibrary
