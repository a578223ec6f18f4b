// The library store: identity, naming, staging and committing, the library
// file with its two readers, and the rule by which instances share the
// default library.

#include <gtest/gtest.h>

#include "library/BoundedFileRead.h"
#include "library/LibraryFile.h"
#include "library/LibraryStore.h"
#include "model/QMXProgBank.h"
#include "support/LibraryFixtures.h"
#include "support/ScratchSettingsFolder.h"

using namespace fixtures;

namespace
{
juce::MemoryBlock nameBytes (const Lib_Prog_Obj& block, int i)
{
    return juce::MemoryBlock (block.record (i), 13);
}

juce::MemoryBlock libraryFile (const juce::MemoryBlock& recs)
{
    return join ({ text ("ZN______Libr>"), recs, text ("<ZN______Libr") });
}
} // namespace

TEST (LibProgObj, IdentityIsAllBytesAndWrongSizesAreIgnored)
{
    Lib_Prog_Obj block;
    const auto a = record (1);
    auto sameNameOtherSound = a;
    static_cast<unsigned char*> (sameNameOtherSound.getData())[315] ^= 1;

    EXPECT_TRUE (block.ADD_ITEM (a));
    EXPECT_FALSE (block.ADD_ITEM (a));
    EXPECT_TRUE (block.ADD_ITEM (sameNameOtherSound));
    EXPECT_FALSE (block.ADD_ITEM (slice (a, 0, 315)));
    EXPECT_FALSE (block.ADD_ITEM (join ({ a, bytes ({ 0 }) })));
    EXPECT_EQ (block.count(), 2);
    EXPECT_TRUE (block.CompareNAME (0, sameNameOtherSound));

    // The index follows removals and renames.
    block.removeRecord (0);
    EXPECT_EQ (block.findIdentical (sameNameOtherSound.getData()), 0);
    EXPECT_TRUE (block.ADD_ITEM (a));
    block.renameRecord (1, "Changed", 3);
    EXPECT_TRUE (block.ADD_ITEM (a));
    EXPECT_EQ (block.count(), 3);
}

TEST (LibProgObj, DisplayNameShowsOtherBytesAsA)
{
    Lib_Prog_Obj block;
    auto r = record (3, "NineChars");
    auto* b = static_cast<unsigned char*> (r.getData());
    b[9] = b[10] = b[11] = 0;
    block.ADD_ITEM (r);
    EXPECT_EQ (block.NAME (0), "NineCharsAAA");

    b[0] = 0x1F; b[1] = 0x80; b[2] = 0x7F; b[3] = 0x20;
    block.ADD_ITEM (r);
    EXPECT_EQ (block.NAME (1).substring (0, 4), juce::String ("AA") + juce::String::charToString (0x7F) + " ");
}

TEST (LibraryStore, StagingDropsDuplicatesAndCommitReplacesOrAppends)
{
    LibraryStore store;
    const auto a = record (1), b = record (2);

    store.m_DistributeData (join ({ text ("ZN______Libr>"), a, b, a, zeros (100) }), 13);
    EXPECT_EQ (store.m_Lib.count(), 2);

    store.m_DistributeData (join ({ a }), 400);   // offset past the end
    EXPECT_EQ (store.m_Lib.count(), 0);
    EXPECT_FALSE (store.from_m_Lib_to_LIB (false));

    store.m_DistributeData (join ({ a, b }), 0);
    EXPECT_TRUE (store.from_m_Lib_to_LIB (false));
    EXPECT_TRUE (store.from_m_Lib_to_LIB (true));   // appending repeats
    EXPECT_EQ (store.LIB.count(), 4);
    EXPECT_EQ (store.m_Lib.count(), 2);             // staging keeps its records
    EXPECT_TRUE (store.from_m_Lib_to_LIB (false));
    EXPECT_EQ (store.LIB.count(), 2);

    Bank_Program bank ("", false);
    bank.PreloadFactoryData_ToBank();
    store.Add_From_File_Bank (bank, 100, 100);
    EXPECT_LE (store.m_Lib.count(), 100);
    EXPECT_TRUE (juce::MemoryBlock (store.m_Lib.record (0), 316) == bank.GetDataM (100));
}

TEST (LibraryStore, AddItemNamesTheRecordAndRefusesAnIdenticalOne)
{
    LibraryStore store;
    const auto base = record (9, "Whatever", 4);

    struct NameCase { const char* given; const char* stored; };
    const NameCase cases[] = {
        { "Fifteen chars!!", "Fifteen char" },
        { "abc", "abc         " },
        { "Tab\there", "Tab here    " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.given);
        const int at = store.addItem (c.given, base);
        ASSERT_GE (at, 0);
        EXPECT_EQ (juce::String (static_cast<const char*> (static_cast<const void*> (store.LIB.record (at))), 12), c.stored);
        EXPECT_EQ (std::memcmp (store.LIB.record (at) + 12, static_cast<const char*> (base.getData()) + 12, 304), 0);
    }

    EXPECT_EQ (store.addItem ("abc", base), -1);
    EXPECT_EQ (store.addItem ("abc", slice (base, 0, 300)), -1);
    EXPECT_EQ (store.LIB.count(), 3);
}

TEST (LibraryStore, EditsAndCountsCoverEveryCategoryByte)
{
    LibraryStore store;
    store.m_DistributeData (join ({ record (1, "A", 0), record (2, "B", 7), record (3, "C", 255), record (4, "D", 7) }), 0);
    store.from_m_Lib_to_LIB (false);
    EXPECT_EQ (store.categoryCounts()[7], 2);
    EXPECT_EQ (store.categoryCounts()[255], 1);

    store.removeRecord (0);
    EXPECT_EQ (store.LIB.count(), 3);
    EXPECT_EQ (store.LIB.NAME (0).trimEnd(), "B");
    store.removeRecord (2);
    EXPECT_EQ (store.LIB.count(), 2);
    store.removeRecord (5);
    EXPECT_EQ (store.LIB.count(), 2);

    const auto before = store.LIB.recordBlock (1);
    store.renameRecord (1, "Fourteen chars", 200);
    EXPECT_EQ (store.LIB.NAME (1), "Fourteen cha");
    EXPECT_EQ (store.LIB.category (1), 200);
    EXPECT_EQ (std::memcmp (store.LIB.record (1) + 13, static_cast<const char*> (before.getData()) + 13, 303), 0);
    EXPECT_EQ (store.categoryCounts()[200], 1);
    EXPECT_EQ (store.categoryCounts()[255], 0);

    store.clear();
    EXPECT_EQ (store.LIB.count(), 0);
    EXPECT_EQ (store.categoryCounts()[7], 0);
}

TEST (LibraryFile, WritesHeadRecordsTailAndReplacesWhole)
{
    ScratchSettingsFolder scratch ("library-file");
    const auto file = scratch.file ("x.kklib");
    LibraryStore store;

    EXPECT_FALSE (store.Save_Library_File (file));
    EXPECT_FALSE (file.exists());

    write (file, zeros (5000));
    const auto three = records (3);
    store.m_DistributeData (three, 0);
    store.from_m_Lib_to_LIB (false);
    ASSERT_TRUE (store.Save_Library_File (file));
    EXPECT_TRUE (read (file) == libraryFile (three));
    EXPECT_EQ (file.getSize(), 974);

    // A failed write keeps the old file: a folder cannot be replaced.
    const auto folder = scratch.file ("folder.kklib");
    folder.createDirectory();
    EXPECT_FALSE (store.Save_Library_File (folder));
    EXPECT_TRUE (folder.isDirectory());
}

TEST (LibraryFile, ImportAndDefaultReadersTakeWholeRecordsAfterTheHead)
{
    const auto two = records (2);
    struct ReadCase { const char* what; juce::MemoryBlock file; int imported; int asDefault; };
    const ReadCase cases[] = {
        { "three records with tags", libraryFile (records (3)), 3, 3 },
        { "head, one record, five bytes", join ({ text ("ZN______Libr>"), record (1), zeros (5) }), 1, 1 },
        { "328 bytes", zeros (328), 0, 0 },
        { "two records, no tail", join ({ text ("ZN______Libr>"), two }), 2, 2 },
        { "two records, one byte short", join ({ text ("ZN______Libr>"), slice (two, 0, 631) }), 1, 1 },
        { "the same record twice", join ({ text ("ZN______Libr>"), record (1), record (1) }), 1, 2 },
        { "empty", {}, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LibraryStore store;
        store.m_DistributeData (c.file, 13);
        EXPECT_EQ (store.m_Lib.count(), c.imported);
        EXPECT_EQ (store.loadDefaultLibrary (c.file), c.asDefault > 0);
        EXPECT_EQ (store.LIB.count(), c.asDefault);
    }
}

TEST (DefaultLibrary, InstancesKeepEachOthersAdditions)
{
    ScratchSettingsFolder scratch ("default-library");
    const auto file = scratch.file ("default_Lib.kklib");
    const auto r1 = record (1), r2 = record (2), r3 = record (3), r4 = record (4);
    write (file, libraryFile (join ({ r1, r2 })));

    LibraryStore first, second;
    first.loadDefaultLibrary (read (file));
    second.loadDefaultLibrary (read (file));

    // Unchanged: nothing written, even though the file differs meanwhile.
    write (file, libraryFile (join ({ r1, r2, r4 })));
    EXPECT_FALSE (first.saveDefaultLibrary (file));
    EXPECT_TRUE (read (file) == libraryFile (join ({ r1, r2, r4 })));
    write (file, libraryFile (join ({ r1, r2 })));

    second.addItem ("Third", r3);
    const auto r3Named = second.LIB.recordBlock (2);
    ASSERT_TRUE (second.saveDefaultLibrary (file));

    first.removeRecord (0);          // r1 goes
    first.addItem ("Fourth", r4);
    const auto r4Named = first.LIB.recordBlock (1);
    ASSERT_TRUE (first.saveDefaultLibrary (file));

    EXPECT_TRUE (read (file) == libraryFile (join ({ r2, r4Named, r3Named })));
}

TEST (BoundedRead, RefusesWhatIsNoRegularFileOrTooLarge)
{
    ScratchSettingsFolder scratch ("bounded-read");
    const auto big = scratch.file ("big.kkprg");
    big.getParentDirectory().createDirectory();
    {
        juce::FileOutputStream out (big);
        out.setPosition (2'000'000'000);   // sparse: a huge size, nothing stored
        out.writeByte (0);
    }

    const struct { const char* what; juce::File file; } cases[] = {
        { "huge sparse file", big },
        { "a folder", scratch.folder() },
        { "a device", juce::File ("/dev/zero") },
        { "missing", scratch.file ("missing.kkprg") },
        { "no path", juce::File() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = BoundedFileRead::read (c.file, 112800);
        EXPECT_FALSE (result.ok());
        EXPECT_TRUE (result.bytes.isEmpty());
    }

    const auto small = write (scratch.file ("small.kkprg"), record (1));
    const auto result = BoundedFileRead::read (small, 316);
    EXPECT_TRUE (result.ok());
    EXPECT_TRUE (result.bytes == record (1));
    EXPECT_FALSE (BoundedFileRead::read (small, 315).ok());
}
