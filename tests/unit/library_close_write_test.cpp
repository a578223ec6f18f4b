// The default library's write as the library page closes with its window:
// handed over, so that neither the host's window nor the removal of the
// instance is held while a large library is written, and yet never lost: it
// waits for another instance's write, runs in the background of the module
// after the instance has gone, and the next page of any instance reads what
// it wrote, or says that it failed.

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
    EXPECT_TRUE (closeWritesBusy());

    other.lock.reset();
    landCloseWrites();
    EXPECT_EQ (programsOnDisk(), 3);
    EXPECT_TRUE (DefaultLibrary::closeWrites().takeNotes().isEmpty());
}

// The host removes the instance right after its window closed, while
// another instance holds the library: the removal does not wait, and the
// write lands once the other lets go.
TEST_F (LibraryClose, RemovingTheInstanceLeavesTheWriteToTheModule)
{
    AnotherInstanceWriting other (file);
    page.reset();
    destroyProcessor();
    EXPECT_TRUE (closeWritesBusy()) << "the instance's removal waited for the write";

    other.lock.reset();
    landCloseWrites();
    EXPECT_EQ (programsOnDisk(), 3);
}

// A write that failed after its instance had gone (here its lock cannot be
// had: a folder is in the lock file's place) is said by the next library
// page, of whichever instance.
TEST_F (LibraryClose, AWriteThatFailedIsSaidByTheNextPageOfAnyInstance)
{
    const auto lockFile = DefaultLibrary::lockFileFor (file);
    lockFile.deleteFile();
    ASSERT_TRUE (lockFile.createDirectory());
    page.reset();
    destroyProcessor();
    landCloseWrites();
    EXPECT_TRUE (read (file) == before) << "written without its lock";

    lockFile.deleteRecursively();
    make (QuorelEdition::control);
    page = std::make_unique<LibClass> (processor.get());
    page->setBounds (0, 50, 1000, 528);
    page->loadDefaultLibrary();
    ASSERT_TRUE (settle());
    EXPECT_TRUE (question().contains ("could not be written") && question().contains ("lock file")) << question();
    EXPECT_EQ (libraryCount(), 2);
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

namespace
{
// Two instances in one process, one of each edition, each with its library
// page open on the same default library of four programs.
struct TwoInstances : LibraryPagesFixture
{
    juce::File file;
    juce::MemoryBlock four = records (4, 80);
    std::unique_ptr<QuorelAudioProcessor> secondProcessor;
    std::unique_ptr<LibClass> first, second;

    void SetUp() override
    {
        make();
        secondProcessor = std::make_unique<QuorelAudioProcessor> (QuorelEdition::control);
        file = FileMan::DefaultObjectLib();
        openBoth();
    }

    void TearDown() override
    {
        first.reset();
        second.reset();
        secondProcessor.reset();
        LibraryPagesFixture::TearDown();
    }

    void openBoth()
    {
        write (file, libraryFile (four));
        first = openPage (*processor);
        second = openPage (*secondProcessor);
    }

    std::unique_ptr<LibClass> openPage (QuorelAudioProcessor& p)
    {
        auto page = std::make_unique<LibClass> (&p);
        page->setBounds (0, 50, 1000, 528);
        page->loadDefaultLibrary();
        EXPECT_TRUE (pumpUntil ([&page] { return ! BusyShade::isBusy (page->busyShade); }, 60000));
        return page;
    }

    juce::MemoryBlock program (int i) const { return recordAt (four, i); }
    static juce::MemoryBlock added (const LibClass& page) { return page.list->LIB.recordBlock (page.list->LIB.count() - 1); }
};
} // namespace

// Programs deleted in one, a program added in each, the project closed:
// the deleted programs stay deleted whichever page closes first, and the
// two writes run one after the other in the order the pages closed (both
// wait for another instance that holds the library as they close).
TEST_F (TwoInstances, DeletionsInOneAndAdditionsInBothAreAllKept)
{
    for (const bool firstClosesFirst : { true, false })
    {
        SCOPED_TRACE (firstClosesFirst ? "the deleting page closes first" : "the deleting page closes last");
        if (! firstClosesFirst)
            openBoth();

        first->list->store.removeRecord (0);
        first->list->store.removeRecord (0);
        first->list->store.addItem ("From first", record (90));
        second->list->store.addItem ("From second", record (91));
        const auto fromFirst = added (*first), fromSecond = added (*second);

        {
            AnotherInstanceWriting other (file);
            if (firstClosesFirst)
            {
                first.reset();
                second.reset();
            }
            else
            {
                second.reset();
                first.reset();
            }
            juce::Thread::sleep (50);
        }
        landCloseWrites();

        // The later write puts its own list first, then what the earlier added.
        const auto expected = firstClosesFirst ? join ({ program (2), program (3), fromSecond, fromFirst })
                                               : join ({ program (2), program (3), fromFirst, fromSecond });
        EXPECT_TRUE (read (file) == libraryFile (expected)) << (file.getSize() - 26) / 316 << " programs written";
    }
}

// A page that opens while another instance's close write still runs reads
// the library once that write has landed: the program deleted there is gone.
TEST_F (TwoInstances, APageReadsOnlyOnceAnotherInstancesCloseWriteHasLanded)
{
    first->list->store.removeRecord (0);
    AnotherInstanceWriting other (file);
    first.reset();
    other.finishesSoon();

    second = openPage (*secondProcessor);
    EXPECT_EQ (second->list->LIB.count(), 3);
    EXPECT_FALSE (second->list->LIB.contains (program (0).getData())) << "the deleted program came back";
}
