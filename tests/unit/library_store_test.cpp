// The library store: identity, naming, staging and committing, the library
// file with its two readers, and the rule by which instances share the
// default library.

#include <gtest/gtest.h>

#include "library/BoundedFileRead.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryFile.h"
#include "library/LibraryStore.h"
#include "model/QMXProgBank.h"
#include "support/LibraryFixtures.h"
#include "support/ScratchSettingsFolder.h"

using namespace fixtures;

namespace
{
// Frames record bytes as a library file: a 13-byte head, the records, a 13-byte tail. The tests
// compare written files with this result byte for byte, so three records must give 13 + 3 * 316 +
// 13 = 974 bytes.
juce::MemoryBlock libraryFile (const juce::MemoryBlock& recs)
{
    return join ({ text ("ZN______Libr>"), recs, text ("<ZN______Libr") });
}
} // namespace

// A record is 316 bytes, and two records are the same only when all of them match. The copy
// differs from the first in its last byte, 315, so it is accepted under the same name. A record
// one byte short or one byte long is turned away and leaves the count alone.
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
    // With record 0 gone, the remaining record has moved down from index 1, and a lookup by
    // content must report its new place.
    EXPECT_EQ (block.findIdentical (sameNameOtherSound.getData()), 0);
    EXPECT_TRUE (block.ADD_ITEM (a));
    // The rename changes the bytes of the copy of a just added at index 1, so the original bytes
    // of a are no longer present and can be added once more.
    block.renameRecord (1, "Changed", 3);
    EXPECT_TRUE (block.ADD_ITEM (a));
    EXPECT_EQ (block.count(), 3);
}

// Bytes 0x20 to 0x7F are shown as they are; the zero, 0x1F and 0x80 tried here each come out as
// the letter A. The nine-letter name followed by three zero bytes therefore reads NineCharsAAA.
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

    // Offset 13 steps over the head. The second a is dropped as a duplicate, and the 100 trailing
    // bytes are too few for a record, so two records are staged.
    store.m_DistributeData (join ({ text ("ZN______Libr>"), a, b, a, zeros (100) }), 13);
    EXPECT_EQ (store.m_Lib.count(), 2);

    // Each staging starts afresh: an offset of 400 into 316 bytes yields nothing and also discards
    // the two records staged before. Committing an empty staging area reports false.
    store.m_DistributeData (join ({ a }), 400);   // offset past the end
    EXPECT_EQ (store.m_Lib.count(), 0);
    EXPECT_FALSE (store.from_m_Lib_to_LIB (false));

    store.m_DistributeData (join ({ a, b }), 0);
    // The argument picks the mode: false replaces the library with the staged records, true
    // appends them. Staging drops duplicates but appending does not, so the same two records make
    // 2, then 4, then 2 again after the last replace.
    EXPECT_TRUE (store.from_m_Lib_to_LIB (false));
    EXPECT_TRUE (store.from_m_Lib_to_LIB (true));   // appending repeats
    EXPECT_EQ (store.LIB.count(), 4);
    EXPECT_EQ (store.m_Lib.count(), 2);             // staging keeps its records
    EXPECT_TRUE (store.from_m_Lib_to_LIB (false));
    EXPECT_EQ (store.LIB.count(), 2);

    Bank_Program bank ("", false);
    bank.PreloadFactoryData_ToBank();
    // Staging from a bank starts at program 100, which becomes staged record 0. The count is
    // checked as an upper bound because identical programs in the bank collapse into one when
    // staged.
    store.Add_From_File_Bank (bank, 100, 100);
    EXPECT_LE (store.m_Lib.count(), 100);
    EXPECT_TRUE (juce::MemoryBlock (store.m_Lib.record (0), 316) == bank.GetDataM (100));
}

// A name always fills 12 bytes: longer ones are cut, shorter ones padded with spaces, and a tab
// becomes a space. The rest of the record comes from the base unchanged.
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
        // The name in a record has no terminating zero, so its length of 12 must be given or the
        // string would run on into the sound data.
        EXPECT_EQ (juce::String (static_cast<const char*> (static_cast<const void*> (store.LIB.record (at))), 12), c.stored);
        // The remaining 316 - 12 = 304 bytes, starting with the category byte, must be those of
        // the base.
        EXPECT_EQ (std::memcmp (store.LIB.record (at) + 12, static_cast<const char*> (base.getData()) + 12, 304), 0);
    }

    // Identity is judged after the name is written in: abc on this base gives exactly the bytes
    // stored by the second case, although the base itself carries another name. The result -1 also
    // stands for a base of the wrong size.
    EXPECT_EQ (store.addItem ("abc", base), -1);
    EXPECT_EQ (store.addItem ("abc", slice (base, 0, 300)), -1);
    EXPECT_EQ (store.LIB.count(), 3);
}

// The category is the byte at offset 12 and may take any value from 0 to 255, so the counts are
// checked at the top value as well as in the middle.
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
    // Indices shift after each removal: B, C, D are left after the first, so index 2 is now D and
    // B, C remain. Index 5 is then out of range and must change nothing.
    store.removeRecord (2);
    EXPECT_EQ (store.LIB.count(), 2);
    store.removeRecord (5);
    EXPECT_EQ (store.LIB.count(), 2);

    const auto before = store.LIB.recordBlock (1);
    store.renameRecord (1, "Fourteen chars", 200);
    EXPECT_EQ (store.LIB.NAME (1), "Fourteen cha");
    EXPECT_EQ (store.LIB.category (1), 200);
    // A rename touches the 12 name bytes and the category byte at offset 12. The comparison covers
    // the other 316 - 13 = 303 bytes.
    EXPECT_EQ (std::memcmp (store.LIB.record (1) + 13, static_cast<const char*> (before.getData()) + 13, 303), 0);
    // The counts follow the edit: record 1 was C with category 255, so that count falls to 0 while
    // 200 gains one.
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

    // An empty library is not saved, and the refusal must not leave an empty file behind.
    EXPECT_FALSE (store.Save_Library_File (file));
    EXPECT_FALSE (file.exists());

    // The old file is longer than the 974 bytes about to be written, so leftovers of it would show
    // if the save wrote over the start instead of replacing the whole.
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
    // staged: whole records after the head (the staging rule); chosen: what
    // a library file a user chose gives (-1: refused, with a reason, because
    // its layout is not whole); asDefault: the default library's reading.
    const auto two = records (2);
    // Noise of 974 bytes has exactly the size of a three-record library file, so the size alone
    // cannot tell them apart and the head has to decide.
    juce::MemoryBlock noise (974, false);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) (i * 37 + 11);
    struct ReadCase { const char* what; juce::MemoryBlock file; int staged; int chosen; int asDefault; };
    const ReadCase cases[] = {
        { "three records with tags", libraryFile (records (3)), 3, 3, 3 },
        { "head and tail, no record", libraryFile ({}), 0, 0, 0 },
        { "head, one record, five bytes", join ({ text ("ZN______Libr>"), record (1), zeros (5) }), 1, -1, 1 },
        { "328 bytes", zeros (328), 0, -1, 0 },
        { "two records, no tail", join ({ text ("ZN______Libr>"), two }), 2, -1, 2 },
        { "two records, one byte short", join ({ text ("ZN______Libr>"), slice (two, 0, 631) }), 1, -1, 1 },
        { "cut inside the third record", slice (libraryFile (records (3)), 0, 13 + 2 * 316 + 100), 2, -1, 2 },
        { "a byte after the tail", join ({ libraryFile (two), zeros (1) }), 2, -1, 2 },
        { "another tail", join ({ text ("ZN______Libr>"), two, text ("<ZN______LibX") }), 2, -1, 2 },
        { "974 bytes of noise", noise, 3, -1, 0 },
        { "300 raw records", records (300), 299, -1, 0 },
        { "the same record twice", libraryFile (join ({ record (1), record (1) })), 1, 2, 2 },
        { "empty", {}, 0, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LibraryStore store;
        // Staging skips 13 bytes without looking at them and takes whole records from the rest.
        // The noise thus gives (974 - 13) / 316 = 3, and 300 raw records give 299, because the
        // skipped bytes leave the last one incomplete.
        store.m_DistributeData (c.file, 13);
        EXPECT_EQ (store.m_Lib.count(), c.staged);

        const auto chosen = LibraryFile::readLibrary (c.file);
        // A chosen file must be whole: head, complete records, tail and nothing after. An empty
        // library passes with no records, while any refusal carries a reason. Duplicates are kept
        // here, unlike in staging.
        EXPECT_EQ (chosen.ok(), c.chosen >= 0) << chosen.problem;
        EXPECT_EQ (chosen.problem.isEmpty(), chosen.ok());
        EXPECT_EQ ((int) (chosen.records.getSize() / 316), juce::jmax (0, c.chosen));

        // The default library is read more leniently than a chosen file: a missing tail or a cut
        // record costs just the incomplete part. The result is false when no record was loaded,
        // even for a well-formed empty library.
        if (LibraryFile::startsWithHead (c.file) || c.file.isEmpty())
        {
            EXPECT_EQ (store.loadDefaultLibrary (c.file), c.asDefault > 0);
            EXPECT_EQ (store.LIB.count(), c.asDefault);
        }
    }
}

TEST (DefaultLibrary, InstancesKeepEachOthersAdditions)
{
    ScratchSettingsFolder scratch ("default-library");
    const auto file = scratch.file ("default_Lib.kklib");
    const auto r1 = record (1), r2 = record (2), r3 = record (3), r4 = record (4);
    write (file, libraryFile (join ({ r1, r2 })));

    // Each remembers which file it read: one that was replaced since is
    // read again before the write.
    LibraryStore first, second;
    first.loadDefaultLibrary (read (file), DefaultLibrary::stampOf (file));
    second.loadDefaultLibrary (read (file), DefaultLibrary::stampOf (file));

    // Unchanged: nothing written, even though the file differs meanwhile.
    write (file, libraryFile (join ({ r1, r2, r4 })));
    // The first store has no changes of its own yet, so its save returns false and must leave the
    // three-program file as it is.
    EXPECT_FALSE (first.saveDefaultLibrary (file));
    EXPECT_TRUE (read (file) == libraryFile (join ({ r1, r2, r4 })));
    write (file, libraryFile (join ({ r1, r2 })));

    second.addItem ("Third", r3);
    // The store writes the new name into the record, so its bytes differ from r3. The expected
    // file needs the record as stored.
    const auto r3Named = second.LIB.recordBlock (2);
    ASSERT_TRUE (second.saveDefaultLibrary (file));

    first.removeRecord (0);          // r1 goes
    first.addItem ("Fourth", r4);
    const auto r4Named = first.LIB.recordBlock (1);
    // The file has been replaced since the first store read it, so the save merges. The file holds
    // r1, r2 and the third program; r1 stays out because it was deleted here, and the third comes
    // in because this store never had it.
    ASSERT_TRUE (first.saveDefaultLibrary (file));

    // The store's own records come first in their own order, and those taken over from the file
    // follow.
    EXPECT_TRUE (read (file) == libraryFile (join ({ r2, r4Named, r3Named })));
}

// An instance's write applies only what it changed since it read the
// library (added, renamed, deleted) to the file as it is now: a program
// another instance deleted or renamed meanwhile is not written back from
// this instance's untouched copy. Programs by number; 100 + n is program n
// renamed "Renamed" (the same bytes whichever instance renamed it).
TEST (DefaultLibrary, AWriteAppliesOnlyItsOwnChangesToTheFileAsItIsNow)
{
    ScratchSettingsFolder scratch ("default-library-own-changes");
    const auto file = scratch.file ("default_Lib.kklib");

    // Builds the record for a number: 102 becomes record 2 with the name Renamed and its own
    // category. Equal numbers give equal bytes, which the comparison of whole files relies on.
    const auto program = [] (int n)
    {
        Lib_Prog_Obj one;
        one.appendRecords (record (n % 100).getData(), 316);
        if (n >= 100)
            one.renameRecord (0, "Renamed", one.category (0));
        return one.recordBlock (0);
    };
    const auto libraryOf = [&] (std::vector<int> numbers)
    {
        juce::MemoryBlock all;
        for (const auto n : numbers)
            all.append (program (n).getData(), 316);
        return libraryFile (all);
    };
    // Goes through staging and an appending commit because addItem refuses a record the library
    // already holds, while an append accepts the repeat.
    const auto appendAgain = [&] (LibraryStore& store, int n)
    {
        store.m_DistributeData (program (n), 0);
        store.from_m_Lib_to_LIB (true);
    };

    // One scenario: the library as loaded, the edits made in this store, the file as it stands at
    // the time of saving, and the file expected after the save.
    struct Case
    {
        const char* what;
        std::vector<int> read;
        std::function<void (LibraryStore&)> change;
        std::vector<int> now;        // the file as another instance left it
        std::vector<int> expected;
    };
    // Expected order is the store's surviving records, then those new in the file. For the rename
    // elsewhere, the store holds 1, 2, 3, 4 and the file 1, 102, 3: the untouched 2 is dropped,
    // 102 is appended, giving 1, 3, 4, 102. Repeats count by copy: of two loaded 1s, one goes when
    // the file has one left. The names given to addItem must match the fixture's, or the bytes
    // would differ.
    const Case cases[] = {
        { "deleted elsewhere, added here", { 1, 2, 3, 4 }, [&] (LibraryStore& s) { s.addItem ("Prog 5", program (5)); },
          { 3, 4 }, { 3, 4, 5 } },
        { "renamed elsewhere", { 1, 2, 3 }, [&] (LibraryStore& s) { s.addItem ("Prog 4", program (4)); },
          { 1, 102, 3 }, { 1, 3, 4, 102 } },
        { "deleted and renamed here, added elsewhere", { 1, 2, 3 },
          [&] (LibraryStore& s) { s.removeRecord (0); s.renameRecord (0, "Renamed", s.LIB.category (0)); },
          { 1, 2, 3, 5 }, { 102, 3, 5 } },
        { "deleted on both sides", { 1, 2, 3 }, [&] (LibraryStore& s) { s.removeRecord (0); }, { 2, 3 }, { 2, 3 } },
        { "one of two equal copies deleted elsewhere", { 1, 1, 2 }, [&] (LibraryStore& s) { s.addItem ("Prog 3", program (3)); },
          { 1, 2 }, { 1, 2, 3 } },
        { "a copy appended here of a program deleted elsewhere", { 1, 2 }, [&] (LibraryStore& s) { appendAgain (s, 1); },
          { 2 }, { 2, 1 } },
        { "everything deleted elsewhere", { 1, 2 }, [&] (LibraryStore& s) { s.addItem ("Prog 3", program (3)); },
          {}, { 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        write (file, libraryOf (c.read));
        LibraryStore store;
        const auto onDisk = DefaultLibrary::read (file);
        // The stamp must belong to the very bytes loaded, since the save compares it with the file
        // to decide whether to merge.
        store.loadDefaultLibrary (onDisk.bytes, onDisk.stamp);
        c.change (store);

        // Another instance wrote meanwhile: a new file takes the old one's place.
        write (file.getSiblingFile ("other.kklib"), libraryOf (c.now)).moveFileTo (file);

        const auto outcome = store.saveDefaultLibrary (file);
        ASSERT_TRUE (outcome) << outcome.problem;
        EXPECT_TRUE (read (file) == libraryOf (c.expected))
            << (read (file).getSize() - 26) / 316 << " programs written";
    }
}

TEST (DefaultLibrary, ALibraryEmptiedInThisSessionIsWrittenEmpty)
{
    ScratchSettingsFolder scratch ("default-library-emptied");
    const auto file = scratch.file ("default_Lib.kklib");
    const auto r1 = record (1), r2 = record (2), r3 = record (3);
    const auto emptyLibrary = libraryFile ({});

    const auto loaded = [&file] (LibraryStore& store)
    {
        const auto onDisk = DefaultLibrary::read (file);
        store.loadDefaultLibrary (onDisk.bytes, onDisk.stamp);
    };

    // Every program deleted one by one: the next session has none.
    write (file, libraryFile (join ({ r1, r2 })));
    LibraryStore emptied;
    loaded (emptied);
    // The higher index goes first, so the other record still stands at index 0 for the next call.
    emptied.removeRecord (1);
    emptied.removeRecord (0);
    ASSERT_TRUE (emptied.saveDefaultLibrary (file));
    EXPECT_TRUE (read (file) == emptyLibrary);
    LibraryStore next;
    loaded (next);
    EXPECT_EQ (next.LIB.count(), 0);
    // Loading an empty library does not count as a change, so there is nothing to save.
    EXPECT_FALSE (next.saveDefaultLibrary (file)) << "unchanged: not written";

    // Cleared while another instance added a program: only that one stays.
    write (file, libraryFile (join ({ r1, r2 })));
    LibraryStore clearing, adding;
    loaded (clearing);
    loaded (adding);
    adding.addItem ("Prog 3", r3);
    ASSERT_TRUE (adding.saveDefaultLibrary (file));
    // Clearing counts as deleting r1 and r2, the programs this store had loaded. It says nothing
    // about r3, which arrived in the file later, so the merge keeps it.
    clearing.clear();
    ASSERT_TRUE (clearing.saveDefaultLibrary (file));
    EXPECT_TRUE (read (file) == libraryFile (r3));

    // No library there to empty: nothing is made.
    file.deleteFile();
    LibraryStore fresh;
    loaded (fresh);
    fresh.addItem ("Prog 1", r1);
    fresh.removeRecord (0);
    const auto outcome = fresh.saveDefaultLibrary (file);
    EXPECT_FALSE (outcome);
    // A false outcome without a problem means there was nothing to write; a failed write gives a
    // reason as well.
    EXPECT_TRUE (outcome.problem.isEmpty());
    EXPECT_FALSE (file.exists());
}

TEST (BoundedRead, RefusesWhatIsNoRegularFileOrTooLarge)
{
    ScratchSettingsFolder scratch ("bounded-read");
    const auto big = scratch.file ("big.kkprg");
    big.getParentDirectory().createDirectory();
    {
        // The stream lives in a block of its own so that it is closed, and the full size is on
        // disk, before the file is read below.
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
        // Each case must be refused without handing over any bytes. The device matters most: it
        // never reaches an end, so reading until the data stops would not return.
        const auto result = BoundedFileRead::read (c.file, 112800);
        EXPECT_FALSE (result.ok());
        EXPECT_TRUE (result.bytes.isEmpty());
    }

    const auto small = write (scratch.file ("small.kkprg"), record (1));
    // The limit is inclusive: a 316-byte file passes with a limit of 316 and is refused with 315.
    const auto result = BoundedFileRead::read (small, 316);
    EXPECT_TRUE (result.ok());
    EXPECT_TRUE (result.bytes == record (1));
    EXPECT_FALSE (BoundedFileRead::read (small, 315).ok());
}

// ---- The limit -------------------------------------------------------------------------------

namespace
{
// Puts distinct records straight into a block. Used on a store's LIB it bypasses the store, so the
// store does not learn that its library has changed.
void fillTo (Lib_Prog_Obj& block, int count)
{
    const auto all = distinctRecords (count);
    block.appendRecords (all.getData(), all.getSize());
}
} // namespace

TEST (LibraryStore, GrowsNoFurtherThanTheLimitAndCountsWhatWasLeftOut)
{
    const int limit = LibraryFile::maxRecords;
    LibraryStore store;
    fillTo (store.LIB, limit - 2);

    // Appending five: the first two fit, in order; three are left out.
    store.m_DistributeData (records (5, 1), 0);
    EXPECT_TRUE (store.from_m_Lib_to_LIB (true));
    EXPECT_EQ (store.LIB.count(), limit);
    // The library had room for two, so records 1 and 2 go in and 3, 4 and 5 are counted as
    // refused.
    EXPECT_EQ (store.refusedAtLimit, 3);
    EXPECT_TRUE (store.LIB.recordBlock (limit - 1) == record (2));
    EXPECT_TRUE (store.isFull());

    // Full: nothing more comes in, by append or by add.
    EXPECT_FALSE (store.from_m_Lib_to_LIB (true));
    // The count belongs to the latest operation and is not a running total: 5 for the repeated
    // append, then 1 for the single add.
    EXPECT_EQ (store.refusedAtLimit, 5);
    EXPECT_EQ (store.addItem ("One more", record (99)), -1);
    EXPECT_EQ (store.refusedAtLimit, 1);
    EXPECT_EQ (store.LIB.count(), limit);

    // An identical program is no refusal; replacing starts from nothing.
    EXPECT_EQ (store.addItem ("Prog 1", record (1)), -1);
    EXPECT_EQ (store.refusedAtLimit, 0);
    EXPECT_TRUE (store.from_m_Lib_to_LIB (false));
    EXPECT_EQ (store.LIB.count(), 5);
    EXPECT_EQ (store.refusedAtLimit, 0);

    // What the store writes at the limit, the library reader reads back.
    ScratchSettingsFolder scratch ("library-limit");
    store.LIB.clear();
    fillTo (store.LIB, limit);
    const auto file = scratch.file ("full.kklib");
    ASSERT_TRUE (store.Save_Library_File (file).wasOk());
    // A library with the maximum number of records must still fit within maxFileSize, or the store
    // could write a file that its own reader refuses.
    const auto back = BoundedFileRead::read (file, LibraryFile::maxFileSize);
    ASSERT_TRUE (back.ok()) << back.problem;
    EXPECT_EQ (LibraryFile::readLibrary (back.bytes).records.getSize(), (size_t) limit * 316);
}

TEST (DefaultLibrary, AMergePastTheLimitKeepsTheRestBeside)
{
    ScratchSettingsFolder scratch ("default-library-limit");
    const auto file = scratch.file ("default_Lib.kklib");
    write (file, libraryFile (record (1)));

    LibraryStore full, other;
    full.loadDefaultLibrary (read (file));
    other.loadDefaultLibrary (read (file));

    // Another instance adds three programs and closes first.
    other.m_DistributeData (records (3, 2), 0);
    other.from_m_Lib_to_LIB (true);
    ASSERT_TRUE (other.saveDefaultLibrary (file));

    // This one has filled its library to one below the limit meanwhile.
    fillTo (full.LIB, LibraryFile::maxRecords - 2);
    // Set by hand because fillTo bypassed the store; without it the save would see nothing to
    // write.
    full.modified = true;
    const auto outcome = full.saveDefaultLibrary (file);
    ASSERT_TRUE (outcome) << outcome.problem;

    // The file stays readable: the first of the others' programs fits, the
    // other two are kept in a library file beside it.
    const auto onDisk = read (file);
    EXPECT_EQ (onDisk.getSize(), LibraryFile::maxFileSize);
    // The last record ends where the 13-byte tail begins, so it starts 13 + 316 bytes before the
    // end of the file.
    EXPECT_TRUE (slice (onDisk, onDisk.getSize() - 13 - 316, 316) == record (2));
    EXPECT_EQ (outcome.notAdded, 2);
    EXPECT_EQ (outcome.notAddedFile, scratch.file ("default_Lib not added.kklib"));
    EXPECT_TRUE (read (outcome.notAddedFile) == libraryFile (join ({ record (3), record (4) })));
    EXPECT_EQ (DefaultLibrary::notAddedFiles (file), juce::Array<juce::File> { outcome.notAddedFile });
}

TEST (DefaultLibrary, AFileThatCannotBeReadIsNeverWrittenOver)
{
    ScratchSettingsFolder scratch ("default-library-unreadable");
    const auto file = scratch.file ("default_Lib.kklib");
    const auto mine = record (7);

    juce::MemoryBlock noise (5000, false);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) (i * 13 + 5);

    struct Case { const char* what; std::function<void()> make; bool canBeSetAside; };
    const Case cases[] = {
        { "a library past the limit", [&]
          {
              // Written before the limit held: a head, then more programs
              // than a library may hold (sparse, so nothing is stored).
              write (file, text ("ZN______Libr>"));
              juce::FileOutputStream out (file);
              // Moving past the end before writing leaves a gap that reads as zeros. The file ends
              // up 2 * 316 + 13 bytes larger than maxFileSize, though it has a proper head and
              // tail.
              out.setPosition ((juce::int64) LibraryFile::maxFileSize + 2 * 316);
              out.write ("<ZN______Libr", 13);
          }, true },
        { "noise", [&] { write (file, noise); }, true },
        { "a folder", [&] { file.createDirectory(); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The path may hold a file or a folder from the case before. The set-aside file must go
        // too, or the next one would get a numbered name and the check on its name would fail.
        file.deleteRecursively();
        scratch.file ("default_Lib set aside.kklib").deleteFile();
        c.make();
        const auto sizeBefore = file.getSize();
        // The oversized file is compared by size alone, which avoids loading it whole; the noise
        // is small enough to compare byte by byte.
        const auto before = file.existsAsFile() && sizeBefore < 100000 ? read (file) : juce::MemoryBlock();

        EXPECT_EQ (DefaultLibrary::read (file).state, DefaultLibrary::OnDisk::State::unreadable);

        LibraryStore store;
        store.addItem ("Mine", mine);
        // A file that cannot be read cannot be merged, so the save first moves it aside unchanged
        // and then writes a new library holding just this store's one program, 26 + 316 bytes.
        const auto outcome = store.saveDefaultLibrary (file);

        if (c.canBeSetAside)
        {
            ASSERT_TRUE (outcome) << outcome.problem;
            EXPECT_EQ (outcome.setAsideAs, scratch.file ("default_Lib set aside.kklib"));
            EXPECT_EQ (outcome.setAsideAs.getSize(), sizeBefore);
            if (! before.isEmpty())
            {
                EXPECT_TRUE (read (outcome.setAsideAs) == before);
            }
            EXPECT_EQ (file.getSize(), 26 + 316);
        }
        else
        {
            // A folder in the file's place is neither moved nor replaced; the save fails with a
            // reason.
            EXPECT_FALSE (outcome);
            EXPECT_TRUE (outcome.problem.isNotEmpty());
            EXPECT_TRUE (file.isDirectory());
        }
    }

    // A second file set aside takes a name of its own.
    file.deleteRecursively();
    write (file, noise);
    DefaultLibrary::setAside (file, DefaultLibrary::setAsideLabel());
    write (file, noise);
    // The plain name is taken by the first file set aside, so this one gets (2). Both are moved,
    // not copied, which is why nothing remains at the original path.
    const auto second = DefaultLibrary::setAside (file, DefaultLibrary::setAsideLabel());
    EXPECT_EQ (second, scratch.file ("default_Lib set aside (2).kklib"));
    EXPECT_TRUE (scratch.file ("default_Lib set aside.kklib").existsAsFile());
    EXPECT_FALSE (file.exists());
}
