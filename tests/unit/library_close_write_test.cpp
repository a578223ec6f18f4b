// The default library's write as the library page closes with its window:
// handed over, so that the host's window is not held while a large library
// is written, and yet never lost: it waits for another instance's write,
// the processor finishes it before it goes, and the next page reads what it
// wrote.

#include <gtest/gtest.h>

#include <thread>

#include "library/DefaultLibrary.h"
#include "library/LibraryFile.h"
#include "library_pages_fixture.h"

using namespace fixtures;

namespace
{
juce::MemoryBlock libraryFile (const juce::MemoryBlock& recs)
{
    return join ({ text (LibraryFile::headTag()), recs, text (LibraryFile::tailTag()) });
}

// Another instance writing the library: it holds the change lock until let go.
struct AnotherInstanceWriting
{
    explicit AnotherInstanceWriting (const juce::File& file)
        : lock (std::make_unique<DefaultLibrary::ChangeLock> (file))
    {
    }

    // Lets go from a thread of its own after a while, as the other instance
    // finishes: the message thread may be waiting for it by then.
    void finishesSoon()
    {
        finisher = std::thread ([this] { juce::Thread::sleep (300); lock.reset(); });
    }

    ~AnotherInstanceWriting()
    {
        if (finisher.joinable())
            finisher.join();
    }

    std::unique_ptr<DefaultLibrary::ChangeLock> lock;
    std::thread finisher;
};

struct LibraryClose : LibraryPage
{
    juce::File file = FileMan::DefaultObjectLib();
    juce::MemoryBlock before;

    // The page has read a library of two programs and the musician added a
    // third.
    void SetUp() override
    {
        LibraryPage::SetUp();
        before = libraryFile (records (2, 60));
        write (file, before);
        page->loadDefaultLibrary();
        ASSERT_TRUE (settle());
        stableRecord (61, "Added", 2);
        press (*page->buttons[LibClass::addButton]);
        answerYes();
        ASSERT_EQ (libraryCount(), 3);
    }

    int programsOnDisk() const
    {
        return (int) ((file.getSize() - 2 * (juce::int64) LibraryFile::tagSize) / kProgramRecordSize);
    }
};
} // namespace

TEST_F (LibraryClose, TheWindowClosesWithoutWaitingForTheWrite)
{
    AnotherInstanceWriting other (file);
    ASSERT_EQ (other.lock->state(), DefaultLibrary::ChangeLock::State::held);

    page.reset();
    EXPECT_TRUE (read (file) == before) << "the page's destructor wrote the library itself";
    EXPECT_TRUE (processor->midiState.libraryWrites.busy());

    other.lock.reset();
    processor->midiState.libraryWrites.waitUntilDone();
    EXPECT_EQ (programsOnDisk(), 3);
    EXPECT_TRUE (processor->midiState.libraryWrites.takeNotes().isEmpty());
}

TEST_F (LibraryClose, TheProcessorFinishesTheWriteBeforeItGoes)
{
    AnotherInstanceWriting other (file);
    page.reset();
    other.finishesSoon();
    destroyProcessor();
    EXPECT_EQ (programsOnDisk(), 3);
}

TEST_F (LibraryClose, TheNextPageReadsWhatTheLastOneWrote)
{
    // The first program deleted as well: it must not come back because the
    // next page read the library before the write landed.
    page->list->Value_Changed (0);
    press (*page->buttons[LibClass::deleteButton]);
    answerYes();
    ASSERT_EQ (libraryCount(), 2);

    AnotherInstanceWriting other (file);
    page.reset();
    other.finishesSoon();

    page = std::make_unique<LibClass> (processor.get());
    page->showMenu = scriptedMenus();
    page->setBounds (0, 50, 1000, 528);
    page->loadDefaultLibrary();
    EXPECT_TRUE (busy()) << "waiting for the write shows the shade";
    ASSERT_TRUE (settle());
    EXPECT_EQ (libraryCount(), 2);
    EXPECT_EQ (page->list->LIB.NAME (1).trimEnd(), "Added");
}
