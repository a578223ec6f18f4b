// The library page beside instances in other processes (hosts that run each
// plug-in in a sandbox of its own): a page reads the default library under
// the change lock, so never in the middle of another process's write; and a
// process whose instance was removed right after its page closed still
// writes the library before it ends. Each child is this test program run
// again; they meet through files in the scratch folder.

#include <gtest/gtest.h>

#include "engine/SafeFileWriter.h"
#include "integration/ChildRun.h"
#include "library/LibraryFile.h"
#include "library_pages_fixture.h"

using namespace fixtures;

namespace
{
juce::MemoryBlock libraryFile (const juce::MemoryBlock& recs)
{
    return join ({ text (LibraryFile::headTag()), recs, text (LibraryFile::tailTag()) });
}

std::vector<std::string> runSelf (const char* childTest)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    return { self, "--gtest_also_run_disabled_tests", std::string ("--gtest_filter=") + childTest };
}

std::string environment (const char* name, const juce::File& file)
{
    return std::string (name) + "=" + file.getFullPathName().toStdString();
}

void expectPassed (ChildProcessRunner& child)
{
    while (! child.poll (std::chrono::seconds (120)))
        juce::Thread::sleep (5);
    EXPECT_TRUE (child.result.passed()) << child.result.describe() << "\n" << child.result.output;
}

const juce::MemoryBlock four = records (4, 80);
} // namespace

// Run only as a child of the test below: another process's close write,
// which holds the lock a while before its new library (the first program
// deleted) takes the old one's place.
TEST (DISABLED_LibraryWriterChild, WritesUnderTheLock)
{
    const auto file = FileMan::DefaultObjectLib();
    const DefaultLibrary::ChangeLock lock (file, 5000);
    ASSERT_EQ (lock.state(), DefaultLibrary::ChangeLock::State::held) << lock.problem;
    ASSERT_TRUE (juce::File (childVariable ("QUOREL_CHILD_LOCKED")).create());
    juce::Thread::sleep (400);
    ASSERT_TRUE (SafeFileWriter::replaceWithData (file, libraryFile (slice (four, 316, 3 * 316))));
}

TEST_F (LibraryPage, ReadsTheLibraryOnlyOnceAnotherProcessHasWrittenIt)
{
    const auto file = FileMan::DefaultObjectLib();
    write (file, libraryFile (four));
    const auto locked = settings.file ("child-locked");

    ChildProcessRunner writer;
    ASSERT_TRUE (writer.start (runSelf ("DISABLED_LibraryWriterChild.*"), { environment ("QUOREL_CHILD_LOCKED", locked) }));
    ASSERT_TRUE (waitForFile (locked, 60000));

    page->loadDefaultLibrary();
    ASSERT_TRUE (settle());
    EXPECT_EQ (libraryCount(), 3);
    EXPECT_FALSE (page->list->LIB.contains (recordAt (four, 0).getData())) << "read before the other process's write landed";
    expectPassed (writer);
}

// Run only as a child of the test below: an instance whose page read the
// library and added a program; once the parent holds the lock, the page
// closes and the host removes the instance at once; then the process ends.
TEST (DISABLED_LibraryCloseAtExitChild, RemovesTheInstanceAndEnds)
{
    auto processor = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
    auto page = std::make_unique<LibClass> (processor.get());
    page->loadDefaultLibrary();
    ASSERT_EQ (page->list->LIB.count(), 4);
    ASSERT_GE (page->list->store.addItem ("Child", record (95)), 0);

    ASSERT_TRUE (juce::File (childVariable ("QUOREL_CHILD_READ")).create());
    ASSERT_TRUE (waitForFile (juce::File (childVariable ("QUOREL_PARENT_LOCKED")), 60000));
    page.reset();
    processor.reset();
    ASSERT_TRUE (juce::File (childVariable ("QUOREL_CHILD_REMOVED")).create());
}

TEST (LibraryCloseProcesses, AProcessWritesTheLibraryBeforeItEndsThoughItsInstanceIsGone)
{
    ScratchSettingsFolder scratch ("library-close-at-exit");
    const auto file = scratch.file ("default_Lib.kklib");
    write (file, libraryFile (four));
    const auto childRead = scratch.file ("child-read"), parentLocked = scratch.file ("parent-locked"),
               removed = scratch.file ("child-removed");

    ChildProcessRunner child;
    ASSERT_TRUE (child.start (runSelf ("DISABLED_LibraryCloseAtExitChild.*"),
                              { environment ("QUOREL_CHILD_READ", childRead), environment ("QUOREL_PARENT_LOCKED", parentLocked),
                                environment ("QUOREL_CHILD_REMOVED", removed) }));
    ASSERT_TRUE (waitForFile (childRead, 60000)) << (child.poll (std::chrono::seconds (1)) ? child.result.output : std::string());

    {
        const DefaultLibrary::ChangeLock held (file);
        ASSERT_EQ (held.state(), DefaultLibrary::ChangeLock::State::held);
        ASSERT_TRUE (parentLocked.create());
        // The removal does not wait for the lock: it is over while this
        // process still holds it (a removal that waited would give up the
        // write first).
        ASSERT_TRUE (waitForFile (removed, 60000));
        EXPECT_TRUE (read (file) == libraryFile (four));
    }

    expectPassed (child);
    EXPECT_EQ (file.getSize(), 26 + 5 * 316) << "the process ended without the write";
}
