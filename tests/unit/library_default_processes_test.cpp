// The default library shared by instances in separate processes, as hosts
// that run each plug-in in a sandbox of its own have them: every instance
// adds a program and all close at the same moment. Each child is this test
// program run again, doing what a closing library page does with the file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/SafeFileWriter.h"
#include "integration/ChildRun.h"
#include "library/DefaultLibrary.h"
#include "library/FileMan.h"
#include "library/LibraryFile.h"
#include "library/LibraryStore.h"
#include "support/LibraryFixtures.h"
#include "support/ScratchSettingsFolder.h"

using namespace fixtures;

namespace
{
juce::MemoryBlock childProgram (int child)
{
    const auto name = "Child " + juce::String (child);
    return record (7000 + child, name.toRawUTF8(), child % 8);
}
} // namespace

// Run only as a child of the test below: reads the default library as a
// library page does, adds its own program, says it is ready, and at the
// signal writes the library back as the page does when its window closes.
TEST (DISABLED_DefaultLibraryCloseChild, AddsItsProgramAndWritesAtTheSignal)
{
    const int child = childVariable ("QUOREL_CLOSE_CHILD").getIntValue();
    const juce::File ready (childVariable ("QUOREL_CLOSE_READY"));
    const juce::File go (childVariable ("QUOREL_CLOSE_GO"));
    const auto file = FileMan::DefaultObjectLib();

    const auto onDisk = DefaultLibrary::read (file);
    ASSERT_EQ (onDisk.state, DefaultLibrary::OnDisk::State::library);
    LibraryStore store;
    ASSERT_TRUE (store.loadDefaultLibrary (onDisk.bytes, onDisk.stamp));
    ASSERT_GE (store.addItem ("Child " + juce::String (child), childProgram (child)), 0);

    ASSERT_TRUE (ready.create());
    ASSERT_TRUE (waitForFile (go, 60000));

    const auto outcome = store.saveDefaultLibrary (file);
    EXPECT_TRUE (outcome) << outcome.problem;
}

TEST (DefaultLibraryProcesses, InstancesClosingTogetherKeepEveryonesProgram)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    constexpr int children = 4;

    for (const int programs : { 100, 50000 })
    {
        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE (juce::String (programs) + " programs, round " + juce::String (round));
            ScratchSettingsFolder scratch ("default-library-processes");
            const auto file = scratch.file ("default_Lib.kklib");
            const auto library = distinctRecords (programs);
            write (file, join ({ text (LibraryFile::headTag()), library, text (LibraryFile::tailTag()) }));
            const auto go = scratch.file ("go");

            std::vector<std::unique_ptr<ChildProcessRunner>> runners;
            for (int c = 0; c < children; ++c)
            {
                runners.push_back (std::make_unique<ChildProcessRunner>());
                const auto ready = scratch.file ("ready-" + juce::String (c));
                ASSERT_TRUE (runners.back()->start (
                    { self, "--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_DefaultLibraryCloseChild.*" },
                    { "QUOREL_APPDATA_DIR=" + juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {}).toStdString(),
                      "QUOREL_CLOSE_CHILD=" + std::to_string (c),
                      "QUOREL_CLOSE_READY=" + ready.getFullPathName().toStdString(),
                      "QUOREL_CLOSE_GO=" + go.getFullPathName().toStdString() }));
            }

            // Every child has read the library and added its program: now
            // all of them close at once.
            for (int c = 0; c < children; ++c)
                ASSERT_TRUE (waitForFile (scratch.file ("ready-" + juce::String (c)), 120000)) << "child " << c;
            ASSERT_TRUE (go.create());

            for (auto& runner : runners)
            {
                while (! runner->poll (std::chrono::seconds (120)))
                    juce::Thread::sleep (5);
                EXPECT_TRUE (runner->result.passed()) << runner->result.describe() << "\n" << runner->result.output;
            }

            const auto onDisk = DefaultLibrary::read (file);
            ASSERT_EQ (onDisk.state, DefaultLibrary::OnDisk::State::library) << onDisk.problem;
            LibraryStore after;
            after.loadDefaultLibrary (onDisk.bytes);
            EXPECT_EQ (after.LIB.count(), programs + children);
            for (int c = 0; c < children; ++c)
                EXPECT_TRUE (after.LIB.contains (childProgram (c).getData())) << "the program of child " << c << " is lost";
            EXPECT_TRUE (after.LIB.contains (recordAt (library, 0).getData()));
            EXPECT_TRUE (after.LIB.contains (recordAt (library, programs - 1).getData()));
        }
    }
}

// Run only as a child of the test below: holds the change lock until it is
// killed.
TEST (DISABLED_DefaultLibraryLockChild, HoldsTheLockUntilKilled)
{
    const DefaultLibrary::ChangeLock lock (FileMan::DefaultObjectLib(), 1000);
    ASSERT_EQ (lock.state(), DefaultLibrary::ChangeLock::State::held) << lock.problem;
    ASSERT_TRUE (juce::File (childVariable ("QUOREL_CLOSE_READY")).create());
    juce::Thread::sleep (120000);
}

TEST (DefaultLibraryProcesses, TheLockIsWaitedForBoundedlyAndDiesWithItsProcess)
{
    ScratchSettingsFolder scratch ("default-library-lock");
    const auto file = scratch.file ("default_Lib.kklib");
    const auto before = join ({ text (LibraryFile::headTag()), record (1), text (LibraryFile::tailTag()) });
    write (file, before);

    // Another instance in this process holds it: a write waits, then gives
    // up, says so and changes nothing.
    {
        const DefaultLibrary::ChangeLock other (file);
        ASSERT_EQ (other.state(), DefaultLibrary::ChangeLock::State::held) << other.problem;

        const DefaultLibrary::ChangeLock second (file, 50);
        EXPECT_EQ (second.state(), DefaultLibrary::ChangeLock::State::busy);

        LibraryStore store;
        store.addItem ("Mine", record (2));
        const auto outcome = store.saveDefaultLibrary (file, 50);
        EXPECT_FALSE (outcome);
        EXPECT_TRUE (outcome.problem.startsWith ("another instance was writing it")) << outcome.problem;
        EXPECT_TRUE (read (file) == before);
    }

    // A process that dies holding it leaves nobody waiting.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    const auto ready = scratch.file ("ready");
    ChildProcessRunner holder;
    ASSERT_TRUE (holder.start ({ self, "--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_DefaultLibraryLockChild.*" },
                               { "QUOREL_APPDATA_DIR=" + juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {}).toStdString(),
                                 "QUOREL_CLOSE_READY=" + ready.getFullPathName().toStdString() }));
    ASSERT_TRUE (waitForFile (ready, 60000)) << (holder.poll (std::chrono::seconds (1)) ? holder.result.output : std::string());
    EXPECT_EQ (DefaultLibrary::ChangeLock (file, 50).state(), DefaultLibrary::ChangeLock::State::busy);
    holder.stop();
    EXPECT_EQ (DefaultLibrary::ChangeLock (file, 5000).state(), DefaultLibrary::ChangeLock::State::held);
}

// A lock file that cannot be made is said as a failed write is, and the
// library is not written without its lock.
TEST (DefaultLibraryProcesses, ALockFileThatCannotBeMadeIsSaidAndNothingIsWritten)
{
    ScratchSettingsFolder scratch ("default-library-no-lock");
    const auto file = scratch.file ("default_Lib.kklib");
    const auto lockFile = DefaultLibrary::lockFileFor (file);
    const auto before = join ({ text (LibraryFile::headTag()), record (1), text (LibraryFile::tailTag()) });

    const auto folder = scratch.folder().getFullPathName();
    struct Case { const char* what; std::function<void()> make, undo; bool permissions; };
    const Case cases[] = {
        { "a folder in its place", [&] { lockFile.createDirectory(); }, [&] { lockFile.deleteRecursively(); }, false },
        { "a folder that cannot be written", [&] { ::chmod (folder.toRawUTF8(), 0555); },
          [&] { ::chmod (folder.toRawUTF8(), 0755); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.permissions && ::geteuid() == 0)
            continue;   // the super-user writes into any folder: nothing to try here

        lockFile.deleteRecursively();
        write (file, before);
        c.make();

        LibraryStore store;
        store.addItem ("Mine", record (2));
        const auto outcome = store.saveDefaultLibrary (file, 50);
        c.undo();

        EXPECT_FALSE (outcome);
        EXPECT_TRUE (outcome.problem.contains ("lock file")) << outcome.problem;
        EXPECT_TRUE (read (file) == before);
    }
}

// Run only as a child of the test below: a write of the default library
// killed midway, as a host that crashes or is killed while it writes.
TEST (DISABLED_DefaultLibraryKilledWriteChild, IsKilledWhileWriting)
{
    SafeFileWriter::tryReplace (FileMan::DefaultObjectLib(), [] (juce::OutputStream& out)
    {
        juce::MemoryBlock half (200000, true);
        out.write (half.getData(), half.getSize());
        out.flush();
        juce::File (childVariable ("QUOREL_CLOSE_READY")).create();
        juce::Thread::sleep (120000);
        return true;
    });
}

// A write removes what writes of the default library killed midway left
// beside it, and only that: not the temporary file of a write that may
// still be under way, nor other files however they are named.
TEST (DefaultLibraryProcesses, AWriteRemovesWhatKilledWritesLeftBehind)
{
    ScratchSettingsFolder scratch ("default-library-leftovers");
    const auto file = scratch.file ("default_Lib.kklib");
    write (file, join ({ text (LibraryFile::headTag()), record (1), text (LibraryFile::tailTag()) }));

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    const auto ready = scratch.file ("ready");
    ChildProcessRunner writer;
    ASSERT_TRUE (writer.start ({ self, "--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_DefaultLibraryKilledWriteChild.*" },
                               { "QUOREL_CLOSE_READY=" + ready.getFullPathName().toStdString() }));
    ASSERT_TRUE (waitForFile (ready, 60000)) << (writer.poll (std::chrono::seconds (1)) ? writer.result.output : std::string());
    writer.stop();

    const auto hidden = [&scratch] { return scratch.folder().findChildFiles (juce::File::findFilesAndDirectories, false, ".*"); };
    auto left = scratch.folder().findChildFiles (juce::File::findFiles, false, ".default_Lib_temp*");
    ASSERT_EQ (left.size(), 1) << "the killed write left no temporary file";

    // Left long ago, as the killed write's; beside it one being written now,
    // and files of other kinds that were left as long ago.
    const auto longAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (2);
    const auto killed = left[0];
    const auto underWay = write (scratch.file (".default_Lib_temp1a2b3c.kklib"), record (3));
    const juce::File others[] = {
        write (scratch.file (".default_Lib_tempnothex.kklib"), record (4)),
        write (scratch.file (".default_Lib not added_temp77.kklib"), record (5)),
        write (scratch.file (".other_temp12ab.kklib"), record (6)),
        write (scratch.file ("default_Lib_temp12ab.kklib"), record (7)),
    };
    const auto folder = scratch.file (".default_Lib_temp99.kklib");
    folder.createDirectory();
    const auto link = scratch.file (".default_Lib_temp98.kklib");
    ASSERT_TRUE (others[0].createSymbolicLink (link, true));
    for (const auto& f : others)
        f.setLastModificationTime (longAgo);
    killed.setLastModificationTime (longAgo);
    folder.setLastModificationTime (longAgo);
    ASSERT_TRUE (DefaultLibrary::lockFileFor (file).create());
    const auto before = hidden().size();

    LibraryStore store;
    const auto onDisk = DefaultLibrary::read (file);
    store.loadDefaultLibrary (onDisk.bytes, onDisk.stamp);
    store.addItem ("Mine", record (2));
    const auto outcome = store.saveDefaultLibrary (file);
    ASSERT_TRUE (outcome) << outcome.problem;

    EXPECT_FALSE (killed.exists()) << "the killed write's temporary file is still there";
    EXPECT_TRUE (underWay.existsAsFile());
    for (const auto& f : others)
        EXPECT_TRUE (f.existsAsFile()) << f.getFileName();
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (hidden().size(), before - 1);
}
