// The library page where programs could be lost or garbage taken in: the
// limit on a library's size, a default library that cannot be read, library
// files that are not whole, failed saves, and the busy shade shown while a
// large library holds the window.

#include <gtest/gtest.h>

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

juce::MemoryBlock noise (size_t size)
{
    juce::MemoryBlock b (size, false);
    for (size_t i = 0; i < size; ++i)
        b[i] = (char) (i * 37 + 11);
    return b;
}

// A library file written before the limit held: its head, then more
// programs than a library may hold. Sparse: nothing is stored.
void writeLibraryPastTheLimit (const juce::File& file)
{
    write (file, text (LibraryFile::headTag()));
    juce::FileOutputStream out (file);
    out.setPosition ((juce::int64) LibraryFile::maxFileSize + 2 * 316);
    out.write (LibraryFile::tailTag(), LibraryFile::tagSize);
}
} // namespace

TEST_F (LibraryPage, FromLibraryFileTakesOnlyAWholeLibrary)
{
    load (LibClass::factoryFirstItem);
    const int count = libraryCount();
    const auto three = records (3, 700);

    const struct { const char* name; juce::MemoryBlock content; } refused[] = {
        { "noise.kklib", noise (974) },
        { "data.kklib", records (300, 800) },
        { "cut.kklib", slice (libraryFile (three), 0, 13 + 2 * 316 + 40) },
        { "no tail.kklib", join ({ text (LibraryFile::headTag()), three }) },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        dialogs.willChoose (write (settings.file (c.name), c.content));
        load (LibClass::fromLibraryItem);
        EXPECT_TRUE (question().startsWith ("Could not load \"" + juce::String (c.name) + "\": ")) << question();
        answerYes();
        EXPECT_EQ (question(), "");   // no "Append Programs?": nothing was staged
        EXPECT_EQ (libraryCount(), count);
        EXPECT_EQ (page->list->m_Lib.count(), 0);
    }

    dialogs.willChoose (write (settings.file ("whole.kklib"), libraryFile (three)));
    load (LibClass::fromLibraryItem);
    EXPECT_EQ (question(), "Append Programs?");
    answerYes();
    EXPECT_EQ (libraryCount(), count + 3);
}

TEST_F (LibraryPage, AppendAndAddStopAtTheLimitAndSayWhatWasNotAdded)
{
    const int limit = LibraryFile::maxRecords;
    const auto filler = distinctRecords (limit - 2);
    page->list->LIB.appendRecords (filler.getData(), filler.getSize());
    page->list->Populate_Lib (0);

    load (LibClass::factoryFirstItem);
    const int staged = page->list->m_Lib.count();
    ASSERT_EQ (question(), "Append Programs?");
    answerYes();

    // A large library: the page shows it is busy, then does the work.
    EXPECT_TRUE (busy());
    EXPECT_TRUE (settle());
    EXPECT_EQ (libraryCount(), limit);
    EXPECT_EQ (page->categoryBox->countLabels[8]->text, "Size: " + juce::String (limit));
    EXPECT_EQ (question(), juce::String (staged - 2) + " programs were not added: a library holds at most 200,000 programs.");
    answerYes();

    // Full: ADD CURRENT says so instead of asking for a name.
    stableRecord (77, "Fresh", 2);
    press (*page->buttons[LibClass::addButton]);
    EXPECT_TRUE (question().startsWith ("The library is full")) << question();
    answerYes();
    EXPECT_EQ (libraryCount(), limit);

    // Room again after a delete: the program goes in.
    page->list->Value_Changed (0);
    press (*page->buttons[LibClass::deleteButton]);
    answerYes();
    settle();
    stableRecord (77, "Fresh", 2);   // the selection had made row 1 current
    press (*page->buttons[LibClass::addButton]);
    ASSERT_EQ (question(), "Program name:");
    answerYes();
    EXPECT_EQ (libraryCount(), limit);
    EXPECT_EQ (page->list->LIB.NAME (limit - 1).trimEnd(), "Fresh");
}

TEST_F (LibraryPage, AnUnreadableDefaultLibraryIsKeptAndSaidSo)
{
    const auto file = FileMan::DefaultObjectLib();
    const auto keptAs = settings.file ("default_Lib set aside.kklib");

    const struct { const char* what; std::function<void()> make; const char* reason; } cases[] = {
        { "a library past the limit", [&] { writeLibraryPastTheLimit (file); }, "too large" },
        { "not a library", [&] { write (file, noise (5000)); }, "not a library" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file.deleteFile();
        keptAs.deleteFile();
        c.make();
        const auto size = file.getSize();

        page = std::make_unique<LibClass> (processor.get());
        page->showMenu = scriptedMenus();
        page->setBounds (0, 50, 1000, 528);
        page->loadDefaultLibrary();
        EXPECT_TRUE (settle());

        EXPECT_TRUE (question().startsWith ("\"default_Lib.kklib\" could not be read (")) << question();
        EXPECT_TRUE (question().contains (c.reason)) << question();
        EXPECT_TRUE (question().endsWith ("it is kept as \"default_Lib set aside.kklib\".")) << question();
        EXPECT_EQ (keptAs.getSize(), size);
        EXPECT_EQ (libraryCount(), 0);
        answerYes();

        // This session's library takes the default library's place; what
        // was set aside stays as it was.
        stableRecord (21, "Kept Too", 4);
        press (*page->buttons[LibClass::addButton]);
        answerYes();
        closePage();
        EXPECT_EQ (file.getSize(), 26 + 316);
        EXPECT_EQ (keptAs.getSize(), size);
    }

    // Programs that did not fit when another instance merged are mentioned
    // each time the library is read, until the file is gone.
    write (settings.file ("default_Lib not added.kklib"), libraryFile (records (3, 40)));
    page = std::make_unique<LibClass> (processor.get());
    page->showMenu = scriptedMenus();
    page->setBounds (0, 50, 1000, 528);
    page->loadDefaultLibrary();
    EXPECT_EQ (question(), "3 programs that did not fit into the library are kept in \"default_Lib not added.kklib\".");
    EXPECT_EQ (libraryCount(), 1);
}

TEST_F (LibraryPage, AFailedSaveSaysWhyAndNamesTheFile)
{
    load (LibClass::factoryFirstItem);
    const int count = libraryCount();
    const auto folder = settings.file ("taken.kklib");
    folder.createDirectory();

    dialogs.willChoose (folder);
    press (*page->buttons[LibClass::saveButton]);
    EXPECT_EQ (question(), "Could not save \"taken.kklib\": a folder is in its place.");
    answerYes();

    // Through the question before clearing: said, and nothing cleared.
    press (*page->buttons[LibClass::clearButton]);
    dialogs.willChoose (folder);
    answerYes();
    EXPECT_EQ (question(), "Could not save \"taken.kklib\": a folder is in its place.");
    answerYes();
    EXPECT_EQ (libraryCount(), count);

    // A save that works says nothing.
    dialogs.willChoose (settings.file ("fine"));
    press (*page->buttons[LibClass::saveButton]);
    EXPECT_EQ (question(), "");
    EXPECT_EQ (settings.file ("fine.kklib").getSize(), 26 + 316 * count);
}

// The default library is written back as the window closes, when nobody is
// left to tell that the write failed: the next library page says so, once.
TEST_F (LibraryPage, AFailedWriteAsTheWindowClosesIsSaidByTheNextPageOnce)
{
    const auto file = FileMan::DefaultObjectLib();
    page->loadDefaultLibrary();
    ASSERT_TRUE (settle());
    stableRecord (31, "Unsaved", 1);
    press (*page->buttons[LibClass::addButton]);
    answerYes();
    ASSERT_EQ (libraryCount(), 1);

    // A file where the settings folder was: nothing can be written in it.
    const auto folder = settings.folder();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    closePage();
    ASSERT_TRUE (folder.deleteFile());
    ASSERT_TRUE (folder.createDirectory());

    const auto reopen = [this]
    {
        page = std::make_unique<LibClass> (processor.get());
        page->showMenu = scriptedMenus();
        page->setBounds (0, 50, 1000, 528);
        page->loadDefaultLibrary();
        return settle();
    };
    ASSERT_TRUE (reopen());
    ASSERT_TRUE (question().startsWith ("\"default_Lib.kklib\" could not be written when the last window closed (its folder"))
        << question();
    EXPECT_TRUE (question().endsWith ("the changes made to the library in that window are not in it.")) << question();
    EXPECT_FALSE (file.exists());
    answerYes();

    closePage();
    ASSERT_TRUE (reopen());
    EXPECT_EQ (question(), "") << "said once";
}

TEST_F (LibraryPage, LargeWorkShowsThatItIsBusy)
{
    const int large = 3 * BusyShade::busyFromPrograms;
    const auto all = distinctRecords (large);
    write (FileMan::DefaultObjectLib(), libraryFile (all));

    // Reading: the shade first, the programs after it was drawn.
    page->loadDefaultLibrary();
    ASSERT_TRUE (busy());
    EXPECT_TRUE (page->busyShade->text.startsWith ("Reading")) << page->busyShade->text;
    EXPECT_EQ (page->busyShade->getBounds(), page->getLocalBounds());
    EXPECT_EQ (libraryCount(), 0);
    EXPECT_TRUE (settle());
    EXPECT_EQ (libraryCount(), large);

    // Saving.
    dialogs.willChoose (settings.file ("large"));
    press (*page->buttons[LibClass::saveButton]);
    ASSERT_TRUE (busy());
    EXPECT_TRUE (page->busyShade->text.startsWith ("Saving")) << page->busyShade->text;
    EXPECT_FALSE (settings.file ("large.kklib").exists());
    EXPECT_TRUE (settle());
    EXPECT_TRUE (read (settings.file ("large.kklib")) == libraryFile (all));

    // Importing and appending.
    dialogs.willChoose (settings.file ("large.kklib"));
    load (LibClass::fromLibraryItem);
    EXPECT_TRUE (busy());
    EXPECT_TRUE (settle());
    ASSERT_EQ (question(), "Append Programs?");
    answerYes();
    EXPECT_TRUE (busy());
    EXPECT_TRUE (settle());
    EXPECT_EQ (libraryCount(), 2 * large);

    // Small work is done at once, with no shade.
    page->list->clearLibrary();
    load (LibClass::factoryFirstItem);
    EXPECT_FALSE (busy());
    EXPECT_GT (libraryCount(), 0);
}
