// The default library shared by instances in separate processes, as hosts
// that run each plug-in in a sandbox of its own have them: every instance
// adds a program and all close at the same moment. Each child is this test
// program run again, doing what a closing library page does with the file.

#include <gtest/gtest.h>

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

juce::String variable (const char* name)
{
    return juce::SystemStats::getEnvironmentVariable (name, {});
}

bool waitFor (const juce::File& file, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! file.exists())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}
} // namespace

// Run only as a child of the test below: reads the default library as a
// library page does, adds its own program, says it is ready, and at the
// signal writes the library back as the page does when its window closes.
TEST (DISABLED_DefaultLibraryCloseChild, AddsItsProgramAndWritesAtTheSignal)
{
    const int child = variable ("QUOREL_CLOSE_CHILD").getIntValue();
    const juce::File ready (variable ("QUOREL_CLOSE_READY"));
    const juce::File go (variable ("QUOREL_CLOSE_GO"));
    const auto file = FileMan::DefaultObjectLib();

    const auto onDisk = DefaultLibrary::read (file);
    ASSERT_EQ (onDisk.state, DefaultLibrary::OnDisk::State::library);
    LibraryStore store;
    ASSERT_TRUE (store.loadDefaultLibrary (onDisk.bytes, onDisk.stamp));
    ASSERT_GE (store.addItem ("Child " + juce::String (child), childProgram (child)), 0);

    ASSERT_TRUE (ready.create());
    ASSERT_TRUE (waitFor (go, 60000));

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
                ASSERT_TRUE (waitFor (scratch.file ("ready-" + juce::String (c)), 120000)) << "child " << c;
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
    ASSERT_TRUE (juce::File (variable ("QUOREL_CLOSE_READY")).create());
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
    ASSERT_TRUE (waitFor (ready, 60000)) << (holder.poll (std::chrono::seconds (1)) ? holder.result.output : std::string());
    EXPECT_EQ (DefaultLibrary::ChangeLock (file, 50).state(), DefaultLibrary::ChangeLock::State::busy);
    holder.stop();
    EXPECT_EQ (DefaultLibrary::ChangeLock (file, 5000).state(), DefaultLibrary::ChangeLock::State::held);
}
