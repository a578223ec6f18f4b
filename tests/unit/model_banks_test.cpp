// Banks, the one-program holder and the factory data sets.

#include <gtest/gtest.h>

#include "model/BankFolder.h"
#include "model/QMXProgBank.h"

namespace
{
ByteArray filled (int size, unsigned char byte)
{
    ByteArray bytes;
    bytes.insertMultiple (0, byte, size);
    return bytes;
}

// The constructor leaves a bank empty and the preload fills it with 300 records, so both steps are
// needed. Each call gives a separate bank that a test may overwrite.
Bank_Program factoryBank (bool neo)
{
    Bank_Program bank ({}, neo);
    bank.PreloadFactoryData_ToBank();
    return bank;
}
} // namespace

TEST (ModelFactoryData, SetsHaveTheirTagsAndFixedNames)
{
    for (bool neo : { false, true })
    {
        const auto* set = BankFolder::factorySet (neo);
        // The set is a 13-byte opening tag, 300 records of 316 bytes and a 39-byte closing tag: 13
        // + 94800 + 39 = 94852. The closing tag therefore starts at 94813.
        EXPECT_EQ (BankFolder::factorySetSize (neo), 94852);
        EXPECT_EQ (0, memcmp (set, "RavuZiduData>", 13));
        EXPECT_EQ (0, memcmp (set + 94813, "<RavuZiduDataRavuZiduData><RavuZiduData", 39));
        EXPECT_EQ (BankFolder::factoryRecords (neo), set + 13);
    }

    const auto org = factoryBank (false);
    const auto neo = factoryBank (true);
    EXPECT_EQ (org.data.size(), kBankDataSize);
    EXPECT_EQ (org.get_ProgramName (0), "Stab King");
    EXPECT_EQ (org.get_ProgramName (1), "Synth 1984");
    EXPECT_EQ (neo.get_ProgramName (0), "Hello KKNs");
    // These compare raw bytes because get_ProgramName trims the padding: twelve spaces read as an
    // empty name, and INITPROG loses its four trailing spaces.
    for (int n = 200; n < 300; ++n)
    {
        EXPECT_EQ (0, memcmp (org.data.begin() + n * 316, "            ", 12)) << n;
        EXPECT_EQ (0, memcmp (neo.data.begin() + n * 316, "INITPROG    ", 12)) << n;
    }
    EXPECT_EQ (org.get_ProgramName (250), "");
    EXPECT_EQ (neo.get_ProgramName (250), "INITPROG");
}

TEST (ModelFactoryData, ComposedProgramsHaveDistinctNamesAndNamedCategories)
{
    for (bool neo : { false, true })
    {
        const auto bank = factoryBank (neo);
        juce::StringArray names;
        int perCategory[8] {};
        for (int n = 0; n < 200; ++n)
        {
            const auto name = bank.get_ProgramName (n);
            EXPECT_TRUE (name.isNotEmpty()) << n;
            EXPECT_FALSE (names.contains (name)) << name;
            names.add (name);
            const int category = bank.data[n * 316 + kRecordCategoryByte];
            // The category indexes the eight counters on the next line, so this has to be an
            // ASSERT, which ends the test. An EXPECT would carry on and write outside the array.
            ASSERT_LT (category, 8) << n;
            ++perCategory[category];
        }
        for (int count : perCategory)
            EXPECT_GT (count, 5);
    }
}

TEST (ModelFactoryData, BasicProgramsAreTheFirst201Records)
{
    for (bool neo : { false, true })
    {
        const auto basic = BankFolder::get_BasicProgram (neo);
        // 201 records of 316 bytes are 63516 bytes, programs 0 to 200.
        ASSERT_EQ (basic.size(), 63516);
        EXPECT_EQ (0, memcmp (basic.begin(), BankFolder::factoryRecords (neo), 63516));
    }
}

TEST (ModelBank, NewBankIsEmptyAndReadsAsZeros)
{
    Bank_Program bank ("Program Bank", true);
    EXPECT_EQ (bank.name, "Program Bank");
    EXPECT_EQ (bank.neo, 1);
    EXPECT_TRUE (bank.data.isEmpty());
    EXPECT_EQ (bank.get_ProgramName (0), "");

    const auto full = factoryBank (false);
    // The first number past the end, a negative one, and two whose byte offset does not fit a
    // 32-bit int, such as 1000000000 * 316. Each still gives a full record of zeros.
    for (int n : { 300, -1, 1000000000, std::numeric_limits<int>::min() })
    {
        const auto record = full.GetDataM (n);
        ASSERT_EQ (record.getSize(), (size_t) 316);
        EXPECT_EQ (record, juce::MemoryBlock (316, true)) << n;
        EXPECT_EQ (full.get_ProgramName (n), "") << n;
    }
    // Record 299 starts at byte 94484 and ends exactly at 94800, so it must still be read in full.
    EXPECT_EQ (0, memcmp (full.GetDataM (299).getData(), full.data.begin() + 299 * 316, 316));
}

TEST (ModelBank, ShortBankReadsItsTailAsZeros)
{
    Bank_Program bank ({}, false);
    bank.data = filled (316 + 100, 7);
    // Record 1 starts at byte 316 and the bank ends at 416, so its bytes 0 to 99 are real and 100
    // to 315 are filled with zeros.
    const auto record = bank.GetDataM (1);
    const auto* bytes = static_cast<const unsigned char*> (record.getData());
    EXPECT_EQ (bytes[99], 7);
    EXPECT_EQ (bytes[100], 0);
    EXPECT_EQ (bytes[315], 0);
}

TEST (ModelBank, NamesFollowTheCharacterRules)
{
    auto bank = factoryBank (false);
    bank.set_ProgramName (5, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ (bank.get_ProgramName (5), "ABCDEFGHIJKL");
    // Byte 12 of a record is the category, directly behind the twelve name bytes. A name written
    // without the cut after L would overwrite it.
    EXPECT_EQ (bank.data[5 * 316 + 12], BankFolder::factoryRecords (false)[5 * 316 + 12]);

    bank.set_ProgramName (5, "Pad");
    EXPECT_EQ (bank.get_ProgramName (5), "Pad");
    // Padding a short name with spaces is what removes the tail of the longer name stored before
    // it.
    EXPECT_EQ (0, memcmp (bank.data.begin() + 5 * 316, "Pad         ", 12));

    // A character that a name cannot hold becomes a space and keeps its position: 233 and the tab
    // are stored as 32, while 25 is kept although it is below 32.
    bank.set_ProgramName (6, juce::String::charToString (233) + "\t" + juce::String::charToString (25) + "x");
    EXPECT_EQ (bank.data[6 * 316 + 0], 32);
    EXPECT_EQ (bank.data[6 * 316 + 1], 32);
    EXPECT_EQ (bank.data[6 * 316 + 2], 25);
    EXPECT_EQ (bank.data[6 * 316 + 3], 'x');
    EXPECT_EQ (bank.data.size(), kBankDataSize);

    // Bytes from 128 read as the Latin-1 characters; zero bytes add nothing.
    bank.data.set (7 * 316 + 0, 0xC4);
    bank.data.set (7 * 316 + 1, 0);
    bank.data.set (7 * 316 + 2, 'b');
    for (int i = 3; i < 12; ++i)
        bank.data.set (7 * 316 + i, ' ');
    // The zero in second place is skipped and does not end the name, and the trailing spaces are
    // trimmed, so twelve bytes read as two characters.
    EXPECT_EQ (bank.get_ProgramName (7), juce::String::charToString (0xC4) + "b");
}

TEST (ModelBank, NameWritePastTheEndAppends)
{
    Bank_Program bank ({}, false);
    bank.data = filled (100, 1);
    // Name 5 belongs at byte 1580, but this write does not fill the gap: its twelve bytes go to
    // the end of the data, at 100 to 111. storeProgramName pads with zeros first.
    bank.set_ProgramName (5, "Lead");
    ASSERT_EQ (bank.data.size(), 112);
    EXPECT_EQ (0, memcmp (bank.data.begin() + 100, "Lead        ", 12));
}

TEST (ModelBank, CheckedWritesNeverGrowPastTheBank)
{
    auto bank = factoryBank (false);
    const auto before = bank.data;
    const juce::MemoryBlock record (316, true);

    for (int n : { 300, 301, -1, 1000000, std::numeric_limits<int>::max() })
    {
        EXPECT_FALSE (bank.storeRecord (n, record)) << n;
        EXPECT_FALSE (bank.storeProgramName (n, "Outside")) << n;
    }
    // The size must be exactly 316, so one byte less or more is refused, and so is a null pointer
    // with the right size.
    EXPECT_FALSE (bank.storeRecord (3, juce::MemoryBlock (315, true)));
    EXPECT_FALSE (bank.storeRecord (3, juce::MemoryBlock (317, true)));
    EXPECT_FALSE (bank.storeRecord (3, nullptr, 316));
    EXPECT_EQ (bank.data, before);

    EXPECT_TRUE (bank.storeRecord (299, record));
    EXPECT_TRUE (bank.storeProgramName (298, "Inside"));
    EXPECT_EQ (bank.data.size(), kBankDataSize);
    EXPECT_EQ (bank.GetDataM (299), record);
    EXPECT_EQ (bank.get_ProgramName (298), "Inside");
    // Records 298 and 299 were just written, so the first 298 records, 94168 bytes, must be as
    // before.
    EXPECT_EQ (0, memcmp (bank.data.begin(), before.begin(), 298 * 316));

    EXPECT_TRUE (isProgramNumber (0));
    EXPECT_TRUE (isProgramNumber (299));
    EXPECT_FALSE (isProgramNumber (300));
    EXPECT_FALSE (isProgramNumber (-1));
}

TEST (ModelBank, CheckedWriteIntoAShortBankLandsAtItsOwnPlace)
{
    Bank_Program bank ({}, false);
    const ByteArray record = filled (316, 9);
    // Records 0 and 1 are filled with zeros first, so record 2 starts at byte 632 and the bank
    // grows to 948 bytes.
    EXPECT_TRUE (bank.storeRecord (2, record));
    ASSERT_EQ (bank.data.size(), 3 * 316);
    EXPECT_EQ (bank.data[0], 0);
    EXPECT_EQ (bank.data[2 * 316], 9);

    EXPECT_TRUE (bank.storeProgramName (4, "Far"));
    // Record 4 is made whole and does not stop behind its name: the size is 1580, not 1264 + 12.
    ASSERT_EQ (bank.data.size(), 5 * 316);
    EXPECT_EQ (bank.get_ProgramName (4), "Far");
    EXPECT_EQ (bank.data[2 * 316], 9);
}

TEST (ModelBank, BlockWritesReplaceOneBlockOnly)
{
    auto bank = factoryBank (true);
    const auto before = bank.data;

    // A bank is three blocks of 100 programs, 31600 bytes each. Block 1 covers bytes 31600 to
    // 63199, and the checks look at both its edges and its neighbours.
    EXPECT_TRUE (bank.setBankData (1, filled (31600, 0x55)));
    ASSERT_EQ (bank.data.size(), kBankDataSize);
    EXPECT_EQ (0, memcmp (bank.data.begin(), before.begin(), 31600));
    EXPECT_EQ (bank.data[31600], 0x55);
    EXPECT_EQ (bank.data[63199], 0x55);
    EXPECT_EQ (0, memcmp (bank.data.begin() + 63200, before.begin() + 63200, 31600));

    const auto afterBlock = bank.data;
    EXPECT_FALSE (bank.setBankData (1, filled (31599, 1)));
    EXPECT_FALSE (bank.setBankData (1, filled (31601, 1)));
    EXPECT_FALSE (bank.setBankData (3, filled (31600, 1)));
    EXPECT_FALSE (bank.setBankData (-1, filled (31600, 1)));
    EXPECT_EQ (bank.data, afterBlock);
}

TEST (ModelBank, BlockWriteGrowsAShortBank)
{
    Bank_Program bank ({}, false);
    // The missing blocks 0 and 1 become 63200 zeros. Writing block 0 afterwards replaces its zeros
    // in place and must not move block 2.
    EXPECT_TRUE (bank.setBankData (2, filled (31600, 3)));
    ASSERT_EQ (bank.data.size(), kBankDataSize);
    EXPECT_EQ (bank.data[63199], 0);
    EXPECT_EQ (bank.data[63200], 3);

    EXPECT_TRUE (bank.setBankData (0, filled (31600, 4)));
    EXPECT_EQ (bank.data.size(), kBankDataSize);
    EXPECT_EQ (bank.data[0], 4);
    EXPECT_EQ (bank.data[63200], 3);
}

TEST (ModelHeldProgram, NewHolderPresentsTheSecondFactoryProgram)
{
    QMX_Program held;
    // A new holder carries 200 records, from record 1 of the set on. GetName gives all twelve
    // characters, with the trailing spaces that a bank's get_ProgramName trims.
    EXPECT_EQ (held.data.size(), 63200);
    EXPECT_EQ (0, memcmp (held.data.begin(), BankFolder::factoryRecords (false) + 316, 63200));
    EXPECT_EQ (held.GetName(), "Synth 1984  ");
    EXPECT_EQ (held.name, "Synth 1984  ");
}

TEST (ModelHeldProgram, CopyRenameAndName)
{
    QMX_Program held;
    juce::MemoryBlock record (BankFolder::factoryRecords (true), 316);
    // GetName gives an A for a byte such as 0 or 31, so positions 3 and 4 of the name change.
    static_cast<char*> (record.getData())[3] = 0;
    static_cast<char*> (record.getData())[4] = 31;
    held.CopyFromM (record);
    ASSERT_EQ (held.data.size(), 316);
    EXPECT_EQ (held.GetName(), "HelAA KKNs  ");

    held.Rename ("Bright" + juce::String::charToString (9) + "Organ 123");
    EXPECT_EQ (held.GetName(), "Bright Organ");
    EXPECT_EQ (held.data.size(), 316);

    // A block of the wrong size, 317 bytes or none, is ignored and the held record stays whole.
    const auto kept = held.data;
    juce::MemoryBlock wrong (317, true);
    held.CopyFromM (wrong);
    juce::MemoryBlock empty;
    held.CopyFromM (empty);
    EXPECT_EQ (held.data, kept);

    QMX_Program emptied;
    emptied.data.clear();
    EXPECT_EQ (emptied.GetName(), "AAAAAAAAAAAA");
}
