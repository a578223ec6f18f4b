#pragma once

// The default library file "default_Lib.kklib" as it lies on disk, shared
// by every instance of both editions.
//
// A file in its place that cannot be read as a library (too large, not a
// regular file, not a library at all) is never written over: it is set
// aside under a name of its own beside it before anything is written there,
// and the user is told. Programs that another instance added but that would
// carry the library past its limit are kept in a library file of their own
// beside it too, so nothing anybody added is lost.
//
// A link in its place (a musician who keeps the library in a synced folder)
// is read and written through, and is never moved or replaced: one that
// leads to no library is left as it is, and nothing is written.
//
// Every instance, in this process or another, changes the file only while
// it holds the change lock, from reading what is there for its merge to
// renaming the new file over it.

#include <juce_core/juce_core.h>

namespace DefaultLibrary
{
// Which file lies at the path, as it was. Files here are only ever
// replaced by renaming a new file over them, so the same file, size and
// time mean the same content: a library that is still the one this
// instance read holds nothing another instance added.
struct Stamp
{
    juce::int64 file = -1, size = -1, modified = -1;

    bool known() const noexcept { return file >= 0; }
    bool operator== (const Stamp& other) const noexcept
    {
        return file == other.file && size == other.size && modified == other.modified;
    }
};

// The stamp of what lies at the path now; unknown when nothing does.
Stamp stampOf (const juce::File& file);

struct OnDisk
{
    enum class State
    {
        missing,      // nothing there: an empty library
        library,      // bytes holds the file (possibly empty)
        unreadable    // something is there that is no readable library
    };

    State state = State::missing;
    juce::MemoryBlock bytes;
    juce::String problem;   // why it is unreadable
    Stamp stamp;            // taken before the bytes were read
    bool link = false;      // a link is in its place
};

OnDisk read (const juce::File& file);

// A name beside `file` that no file has: "<name> <label>.kklib", then
// "<name> <label> (2).kklib", ...
juce::File freeNameBeside (const juce::File& file, const juce::String& label);

// Moves a regular file to a free name beside it, "<name> <label>.kklib"
// (then "<name> <label> (2).kklib", ...), never replacing a file. The file's
// new place, or juce::File() when it was not moved (folders, devices, pipes
// and links are left where they are: a link's file is the musician's, kept
// elsewhere on purpose).
juce::File setAside (const juce::File& file, const juce::String& label);

// The labels of the two kinds of file kept beside the default library.
inline const char* setAsideLabel() { return "set aside"; }
inline const char* notAddedLabel() { return "not added"; }

// The files beside the default library that hold programs that did not fit
// into it, oldest name first.
juce::Array<juce::File> notAddedFiles (const juce::File& file);

// The lock file, beside the default library in the settings folder (beside
// a link too, not beside the file it leads to).
juce::File lockFileFor (const juce::File& file);

// Removes the temporary files that writes of the library killed midway left
// beside it (beside the file a link in its place leads to), and nothing
// else: only files named as the safe writer names the library's own, and
// only those left alone for leftoverAgeMinutes, for a write of the library
// that does not hold the change lock (a musician who saves a library under
// its name) may be under way. Called holding the change lock. How many were
// removed.
constexpr int leftoverAgeMinutes = 10;
int removeLeftovers (const juce::File& file);

// The change lock: an OS lock (flock) on the lock file. It belongs to the
// open file rather than to the process, so two instances in one process
// exclude each other as two in separate processes do, and it dies with a
// process that dies holding it: nobody waits for a dead instance. Taken,
// or given up after a bounded wait.
class ChangeLock
{
public:
    // Longer than another instance takes to read, merge and write a library
    // at its limit on a loaded machine.
    static constexpr int defaultWaitMs = 15000;

    enum class State
    {
        held,
        busy,          // another instance held it all the wait: change nothing
        notMade,       // the lock file cannot be made (a folder in its place,
                       // a folder that cannot be written): change nothing,
                       // or two instances could write at once unawares
        unavailable    // the file system has no locks: nobody can be kept
                       // out, and a write goes on without it
    };

    // waitMs 0: one try, taken only if nobody holds it now.
    explicit ChangeLock (const juce::File& file, int waitMs = defaultWaitMs);
    ~ChangeLock();

    State state() const noexcept { return current; }
    // The file may be changed now (held, or there are no locks to be had).
    bool mayChange() const noexcept { return current == State::held || current == State::unavailable; }
    juce::String problem;   // why it is busy, not made or unavailable

private:
    int handle = -1;
    State current = State::unavailable;

    JUCE_DECLARE_NON_COPYABLE (ChangeLock)
};
} // namespace DefaultLibrary
