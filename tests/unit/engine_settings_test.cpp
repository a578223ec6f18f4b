// The settings block, the port file and the instrument data files, on disk,
// with the settings folder redirected to a scratch place.

#include <gtest/gtest.h>

#include <limits>

#include "engine/HostKind.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "engine/SafeFileWriter.h"
#include "engine/SettingsFiles.h"
#include "library/FileMan.h"
#include "model/BankFolder.h"
#include "support/ScratchSettingsFolder.h"

namespace
{
using Bytes = std::vector<juce::uint8>;

// Copies the block into a vector so that gtest can compare it with == and print both sides when
// they differ. An empty block gives an empty vector.
Bytes bytesOf (const juce::MemoryBlock& block)
{
    auto* p = static_cast<const juce::uint8*> (block.getData());
    return Bytes (p, p + block.getSize());
}

// The result of the load is not looked at: a missing file gives an empty vector, so a comparison
// with expected content fails instead of passing by accident.
Bytes fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return bytesOf (block);
}

// The parent folder is made first because a test starts without its scratch folder, and a file
// cannot be written into a folder that does not exist.
void writeFile (const juce::File& file, const Bytes& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
}

Bytes bytesOf (const std::string& text)
{
    return Bytes (text.begin(), text.end());
}

// The default settings block, written out field by field.
Bytes expectedDefaults()
{
    // Fields not set below stay 0. That includes the channel at byte 6, which is 0 on disk
    // although the controller state reads it as 1.
    Bytes b (400, 0);
    b[0] = b[1] = b[2] = 0xFF;
    b[3] = 100;
    b[11] = 1;
    // The editor zoom, 1000, as four bytes with the highest first: 0x03 * 256 + 0xE8 = 768 + 232 =
    // 1000.
    b[28] = 0x00; b[29] = 0x00; b[30] = 0x03; b[31] = 0xE8;
    b[63] = 1;
    b[211] = 1;
    // The velocity. It has to be at least 20 here, or a read would not return the byte that was
    // stored.
    b[222] = 100;
    return b;
}

// Each literal is split after its separator because a hex escape takes in all hex digits that
// follow: "\x11" joined to "0" would be read as the single escape \x110. The sum is 4 + 1 + 4 + 1
// + 4 + 1 + 1 + 1 = 17 bytes.
const Bytes defaultPortFile = bytesOf (std::string ("NONE\x0F" "NONE\x10" "NONE\x11" "0\x12"));

Bytes factoryBank (bool neo)
{
    auto* records = BankFolder::factoryRecords (neo);
    return Bytes (records, records + kBankDataSize);
}

// Gives each test its own scratch settings folder, named after the running test, and the two file
// paths most tests work on. gtest builds a new fixture for each test, so files of one test are not
// carried into the next through these members.
class SettingsFilesTest : public ::testing::Test
{
protected:
    // Has to stay the first member. Members are built in the order they are declared, and the two
    // paths below are asked for only once the settings folder is redirected; the other way round
    // they could point at the user's real files.
    ScratchSettingsFolder scratch { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    juce::File settingsFile = MidiCntrState::SettingsFile();
    juce::File portFile = FileMan::MidiPortsFile();
};
} // namespace

// ---- Paths -----------------------------------------------------------------------

TEST_F (SettingsFilesTest, FixedFilesLiveInQuorelSettingsBesideTheApplicationDataFolder)
{
    const auto folder = FileMan::ApplicationDataFolder().getSiblingFile ("QuorelSettings");
    EXPECT_EQ (settingsFile, folder.getChildFile ("RavuZIDU_plugst.dat"));
    EXPECT_EQ (portFile, folder.getChildFile ("kkplports.dat"));
    EXPECT_EQ (FileMan::DataFile (false), folder.getChildFile ("RavuZIDU_data.dat"));
    EXPECT_EQ (FileMan::DataFile (true), folder.getChildFile ("RavuZIDU_Neo_data.dat"));
}

// ---- Settings block ----------------------------------------------------------------

TEST_F (SettingsFilesTest, FirstStartCreatesTheFolderAndWritesTheDefaultsByteExact)
{
    // If the folder were already there, the test would not show that the read creates it.
    ASSERT_FALSE (scratch.folder().exists());

    juce::MemoryBlock block;
    // The first argument picks the direction: 0 reads, 1 writes. A read of a missing file also
    // writes the defaults, which the second check below relies on.
    SettingsFiles::readWriteIni (0, block, settingsFile);

    EXPECT_EQ (bytesOf (block), expectedDefaults());
    EXPECT_EQ (fileBytes (settingsFile), expectedDefaults());
}

TEST_F (SettingsFilesTest, ShortFileGivesDefaultsAndStaysOnDiskUntilTheNextWrite)
{
    // One byte short of the 400 a block needs. The sevens differ from the defaults, so using any
    // part of this file would show in the comparison.
    Bytes shortFile (399, 7);
    writeFile (settingsFile, shortFile);

    juce::MemoryBlock block;
    SettingsFiles::readWriteIni (0, block, settingsFile);
    EXPECT_EQ (bytesOf (block), expectedDefaults());
    EXPECT_EQ (fileBytes (settingsFile), shortFile);

    // The block holds the defaults from the read above, so this write replaces the 399 bytes with
    // a full block of 400.
    SettingsFiles::readWriteIni (1, block, settingsFile);
    EXPECT_EQ (fileBytes (settingsFile), expectedDefaults());
}

TEST_F (SettingsFilesTest, LongFileIsUsedWholeAndWrittenBackWhole)
{
    Bytes longFile (500, 0);
    // The values step by 7 and wrap at 256, so neighbouring bytes differ and a shifted or cut copy
    // does not compare equal. Bytes 20 to 23 become AA B1 B8 BF, a negative window width, which
    // counts as no size stored.
    for (size_t i = 0; i < longFile.size(); ++i)
        longFile[i] = (juce::uint8) (i * 7 + 30);
    // Keeps the velocity at 20 or more whatever the pattern is, since a read would turn a lower
    // one into 100 and the blocks would differ. The pattern itself gives 48 here: 222 * 7 + 30 =
    // 1584, less 6 * 256.
    longFile[222] = 50;
    writeFile (settingsFile, longFile);

    juce::MemoryBlock block;
    SettingsFiles::readWriteIni (0, block, settingsFile);
    EXPECT_EQ (bytesOf (block), longFile);

    // With the old file gone, all 500 bytes checked below must come from the block in memory.
    settingsFile.deleteFile();
    SettingsFiles::readWriteIni (1, block, settingsFile);
    EXPECT_EQ (fileBytes (settingsFile), longFile);
}

TEST_F (SettingsFilesTest, VelocityBelowTwentyReadsAsOneHundred)
{
    // 19 and 20 sit on either side of the limit. 0x90 is 144 as an unsigned byte but -112 as a
    // signed one, and it reads as 100 like the low values.
    const std::pair<juce::uint8, juce::uint8> cases[] = {
        { 10, 100 }, { 0x90, 100 }, { 19, 100 }, { 20, 20 }, { 127, 127 }
    };

    for (auto [stored, read] : cases)
    {
        auto file = expectedDefaults();
        file[222] = stored;
        writeFile (settingsFile, file);

        juce::MemoryBlock block;
        SettingsFiles::readWriteIni (0, block, settingsFile);
        EXPECT_EQ (IniBlockLayout::readByte (block, IniBlockLayout::velocity), read) << "stored " << (int) stored;
    }
}

TEST_F (SettingsFilesTest, FolderInPlaceOfTheFileGivesDefaultsAndIsNeverWritten)
{
    // Makes a folder under the settings file's own name, so the path exists but cannot be read or
    // written as a file.
    settingsFile.createDirectory();

    juce::MemoryBlock block;
    SettingsFiles::readWriteIni (0, block, settingsFile);
    EXPECT_EQ (bytesOf (block), expectedDefaults());

    // Makes the block differ from the defaults, so the last check shows that a write which cannot
    // reach the disk leaves the changed block in memory as it was.
    IniBlockLayout::writeByte (block, IniBlockLayout::midiChannel, 5);
    SettingsFiles::readWriteIni (1, block, settingsFile);
    EXPECT_TRUE (settingsFile.isDirectory());
    EXPECT_EQ (IniBlockLayout::readByte (block, IniBlockLayout::midiChannel), 5);
}

TEST_F (SettingsFilesTest, WriteAfterTheFileWasDeletedFromOutsideCreatesItAgain)
{
    juce::MemoryBlock block;
    SettingsFiles::readWriteIni (0, block, settingsFile);
    // A value that is not a default: the file checked below can then only match if the changed
    // block was written, not a new set of defaults.
    IniBlockLayout::writeInt32 (block, IniBlockLayout::windowWidth, 1234);

    // Takes away the folder as well as the file, so the write has to make both again.
    scratch.folder().deleteRecursively();
    SettingsFiles::readWriteIni (1, block, settingsFile);
    EXPECT_EQ (fileBytes (settingsFile), bytesOf (block));
}

TEST_F (SettingsFilesTest, StoredWindowSizeIsHeldToTheEditorsLimitsWhenRead)
{
    // Stored value, and the value the engine reads: below 100 means "no
    // size stored" and stays; anything else is held to the shell's limits
    // (width 454-2760, height 298-1317).
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Width and height are held to their limits separately: a stored 50 by the largest int reads
    // as 50 by 1317. The step lies between 99, which stays 99, and 100, which becomes 454 wide or
    // 298 high.
    struct Case { int storedWidth, storedHeight, width, height; };
    const Case cases[] = {
        { 0, 0, 0, 0 },               { 99, -5, 99, -5 },          { least, least, least, least },
        { 100, 100, 454, 298 },       { 454, 298, 454, 298 },      { 1200, 800, 1200, 800 },
        { 2760, 1317, 2760, 1317 },   { 2761, 1318, 2760, 1317 },  { 3000000, 300000, 2760, 1317 },
        { most, most, 2760, 1317 },   { 50, most, 50, 1317 },      { most, 50, 2760, 50 },
    };

    for (const auto& c : cases)
    {
        auto stored = expectedDefaults();
        juce::MemoryBlock file (stored.data(), stored.size());
        IniBlockLayout::writeInt32 (file, IniBlockLayout::windowWidth, c.storedWidth);
        IniBlockLayout::writeInt32 (file, IniBlockLayout::windowHeight, c.storedHeight);
        writeFile (settingsFile, bytesOf (file));

        {
            // The state lives in its own scope so that it is destroyed before the file is looked
            // at again. The check after the scope therefore covers construction and destruction.
            MidiCntrState state;
            // Guards the settings block while it is read. Declared after the state, the lock is
            // released before the state is destroyed.
            const juce::ScopedLock sl (state.stateLock);
            EXPECT_EQ (IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::windowWidth), c.width) << c.storedWidth;
            EXPECT_EQ (IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::windowHeight), c.height) << c.storedHeight;
        }
        // Reading changes nothing on disk: the file is written only when the
        // window's size changes.
        EXPECT_EQ (IniBlockLayout::readInt32 (juce::MemoryBlock (fileBytes (settingsFile).data(), 400), IniBlockLayout::windowHeight),
                   c.storedHeight);
    }
}

TEST (IniBlockLayoutTest, ThirtyTwoBitFieldsAreSignedBigEndian)
{
    juce::MemoryBlock block (400, true);
    IniBlockLayout::writeInt32 (block, IniBlockLayout::editorZoom, 1000);
    IniBlockLayout::writeInt32 (block, IniBlockLayout::windowWidth, -2);

    auto* b = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (Bytes (b + 28, b + 32), (Bytes { 0x00, 0x00, 0x03, 0xE8 }));
    // -2 in two's complement is FF FF FF FE, so the sign survives the byte order.
    EXPECT_EQ (Bytes (b + 20, b + 24), (Bytes { 0xFF, 0xFF, 0xFF, 0xFE }));
    EXPECT_EQ (IniBlockLayout::readInt32 (block, IniBlockLayout::windowWidth), -2);

    // Past the end of a short block: reads 0, writes nothing.
    juce::MemoryBlock tiny (30, true);
    // The zoom field takes bytes 28 to 31 and this block ends at byte 29. A field that fits only
    // in part is treated like one wholly outside.
    IniBlockLayout::writeInt32 (tiny, IniBlockLayout::editorZoom, 5);
    EXPECT_EQ (IniBlockLayout::readInt32 (tiny, IniBlockLayout::editorZoom), 0);
}

// ---- Port file --------------------------------------------------------------------

TEST_F (SettingsFilesTest, MissingPortFileIsWrittenWithTheSeventeenDefaultBytes)
{
    juce::StringArray ports;
    int pieces = 0;
    // Both the entries and the piece switch are passed in and may be changed: the entries are
    // filled from the defaults, while the switch keeps its 0.
    SettingsFiles::readWritePorts (0, ports, pieces, portFile);

    EXPECT_EQ (ports, SettingsFiles::defaultPortStrings());
    EXPECT_EQ (fileBytes (portFile), defaultPortFile);
    EXPECT_EQ (pieces, 0);
}

TEST_F (SettingsFilesTest, PortFileFieldsAreParsedByTheirSeparators)
{
    struct Case
    {
        const char* label;
        std::string file;
        juce::StringArray entries;
        int pieces;   // smallSysexPieces after reading, starting from 0
    };

    // An entry counts only when its separator is there, so a "1" without the closing 0x12 is
    // dropped and reads as 0. With the separators reversed, everything before 0x0F becomes the
    // first entry, and as nothing follows it the rest fall back to NONE, NONE and 0.
    const Case cases[] = {
        { "output and small pieces", std::string ("NONE\x0F" "RavuZIDU SOUND\x10" "NONE\x11" "1\x12"),
          { "NONE", "RavuZIDU SOUND", "NONE", "1" }, 1 },
        { "all names", std::string ("In A\x0F" "Out B\x10" "Third\x11" "0\x12"),
          { "In A", "Out B", "Third", "0" }, 0 },
        { "no 0x12: switch reads 0", std::string ("In A\x0F" "Out B\x10" "Third\x11" "1"),
          { "In A", "Out B", "Third", "0" }, 0 },
        { "blanks and a sign", std::string ("a\x0F" "b\x10" "c\x11" "  -3\x12"),
          { "a", "b", "c", "-3" }, -3 },
        { "no digits", std::string ("a\x0F" "b\x10" "c\x11" "x\x12"),
          { "a", "b", "c", "0" }, 0 },
        { "huge number is held at the limit", std::string ("a\x0F" "b\x10" "c\x11" "99999999999999999999\x12"),
          { "a", "b", "c", "2147483647" }, 2147483647 },
        { "separators out of order keep the entries", std::string ("\x12" "a\x11" "b\x10" "c\x0F"),
          { "\x12" "a\x11" "b\x10" "c", "NONE", "NONE", "0" }, 0 },
        { "only the input", std::string ("Keys\x0F"),
          { "Keys", "NONE", "NONE", "0" }, 0 },
    };

    for (auto& c : cases)
    {
        writeFile (portFile, bytesOf (c.file));
        juce::StringArray ports;
        // Starts from 0 in each case, because a 0 in the file does not overwrite the switch and a
        // value left from the case before would stay.
        int pieces = 0;
        SettingsFiles::readWritePorts (0, ports, pieces, portFile);

        EXPECT_EQ (ports, c.entries) << c.label;
        EXPECT_EQ (pieces, c.pieces) << c.label;
        EXPECT_EQ (fileBytes (portFile), bytesOf (c.file)) << c.label << ": reading leaves the file alone";
    }
}

TEST_F (SettingsFilesTest, WrittenPortFileReadsBackToTheSameNamesEmptyOnesIncluded)
{
    // An empty name is not a missing one: its separator is still written, so it reads back as
    // empty and not as NONE. The 256 does not fit in one byte and shows that the switch is stored
    // as decimal text.
    const juce::StringArray cases[] = {
        { "", "Sound Out", "Third", "0" },
        { "", "", "", "0" },
        { "Keys In", "", "Third", "1" },
        { "Keys In", "Sound Out", "", "0" },
        { "", "Sound Out", "", "256" },
    };

    for (auto& names : cases)
    {
        // A copy goes into the save, so that names stays unchanged as the expected value.
        juce::StringArray written (names);
        SettingsFiles::savePortStrings (written, names[3].getIntValue(), portFile);

        juce::StringArray readBack;
        int pieces = 0;
        SettingsFiles::readWritePorts (0, readBack, pieces, portFile);
        EXPECT_EQ (readBack, names) << names.joinIntoString ("|");
        EXPECT_EQ (pieces, names[3].getIntValue());
    }
}

TEST_F (SettingsFilesTest, SwitchZeroInTheFileLeavesThePieceSwitchAlone)
{
    writeFile (portFile, bytesOf (std::string ("a\x0F" "b\x10" "c\x11" "0\x12")));
    juce::StringArray ports;
    // Starts at 1 to make the rule visible: only a value other than 0 in the file sets the switch.
    // The text entry still reads "0", so the entry and the switch can differ after a read.
    int pieces = 1;
    SettingsFiles::readWritePorts (0, ports, pieces, portFile);
    EXPECT_EQ (pieces, 1);
    EXPECT_EQ (ports[3], "0");
}

TEST_F (SettingsFilesTest, PortFileOfTwoBytesIsRewrittenWithTheCurrentEntries)
{
    // Two bytes are too few to count as a port file, although they hold a complete first entry.
    // The "a" is ignored and the caller's entries are written instead.
    writeFile (portFile, { 'a', 0x0F });
    juce::StringArray ports { "Keys In", "Sound Out" };
    int pieces = 1;
    SettingsFiles::readWritePorts (0, ports, pieces, portFile);

    // The two missing entries are filled in: the third name becomes NONE, and the fourth takes the
    // current piece switch, 1.
    EXPECT_EQ (ports, (juce::StringArray { "Keys In", "Sound Out", "NONE", "1" }));
    EXPECT_EQ (fileBytes (portFile), bytesOf (std::string ("Keys In\x0F" "Sound Out\x10" "NONE\x11" "1\x12")));
}

TEST_F (SettingsFilesTest, GarbagePortFileNeverBreaksTheEntries)
{
    // The fixed seed gives the same 200 files on every run, so a failure can be repeated.
    juce::Random random (4);

    for (int round = 0; round < 200; ++round)
    {
        // nextInt (40) gives 0 to 39, hence 3 to 42 bytes. Shorter files are left out because a
        // two-byte file is rewritten and not parsed.
        Bytes garbage ((size_t) random.nextInt (40) + 3);
        for (auto& b : garbage)
            b = (juce::uint8) random.nextInt (256);

        writeFile (portFile, garbage);
        juce::StringArray ports;
        int pieces = 0;
        SettingsFiles::readWritePorts (0, ports, pieces, portFile);
        // Only the number of entries is fixed for random bytes. Other code indexes the entries up
        // to 3, so there must be four whatever the file holds.
        ASSERT_EQ (ports.size(), 4);
    }
}

TEST_F (SettingsFilesTest, NamesBeyondAsciiSurviveAWriteAndARead)
{
    // Written one byte per character; bytes that are not UTF-8 read back
    // one character per byte.
    juce::StringArray ports { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 In")), "Out", "NONE", "0" };
    int pieces = 0;
    SettingsFiles::readWritePorts (1, ports, pieces, portFile);
    // The three letters before it take one byte each, so index 3 holds the accented letter as the
    // single byte 0xE9. Followed by a blank, that byte is not valid UTF-8, which is what makes the
    // read below go one character per byte.
    EXPECT_EQ (fileBytes (portFile)[3], 0xE9);

    juce::StringArray readBack;
    SettingsFiles::readWritePorts (0, readBack, pieces, portFile);
    EXPECT_EQ (readBack, ports);

    // A name stored as UTF-8 by hand reads as UTF-8.
    writeFile (portFile, bytesOf (std::string ("Caf\xc3\xa9\x0F" "b\x10" "c\x11" "0\x12")));
    SettingsFiles::readWritePorts (0, readBack, pieces, portFile);
    EXPECT_EQ (readBack[0], juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
}

TEST_F (SettingsFilesTest, WritingPortsTakesTheSwitchFromThePortManager)
{
    juce::StringArray ports { "In", "Out", "NONE", "0" };
    // Disagrees with the "0" in the entries on purpose. The switch wins, both in the file and in
    // the caller's array, which the write updates.
    int pieces = 1;
    SettingsFiles::readWritePorts (1, ports, pieces, portFile);
    EXPECT_EQ (ports[3], "1");
    EXPECT_EQ (fileBytes (portFile), bytesOf (std::string ("In\x0F" "Out\x10" "NONE\x11" "1\x12")));
}

// ---- Whole files and the file writer ---------------------------------------------

TEST_F (SettingsFilesTest, InterruptedWriteLeavesTheOldFileWhole)
{
    // The old content and the half-written content use different bytes and lengths, so a file that
    // mixed the two could not pass as the old one.
    const auto target = scratch.file ("data.bin");
    const Bytes old (5000, 0x5A);
    writeFile (target, old);

    // The write stops halfway, as a full disk or a crash would leave it.
    const bool replaced = SafeFileWriter::replace (target, [] (juce::OutputStream& out)
    {
        const Bytes half (2500, 0xA5);
        out.write (half.data(), half.size());
        // Returning false tells the writer that the content is not complete, and the target must
        // then not be replaced.
        return false;
    });

    EXPECT_FALSE (replaced);
    EXPECT_EQ (fileBytes (target), old);
    // Only data.bin may remain. This count skips hidden entries, so names that begin with a dot
    // get a count of their own below.
    EXPECT_EQ (scratch.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                       | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (scratch.folder().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0)
        << "no temporary file is left behind";

    // A write that completes replaces it.
    const Bytes fresh (10, 1);
    // Ten bytes over 5000: the comparison would fail if a tail of the longer old file were left.
    EXPECT_TRUE (SafeFileWriter::replaceWithData (target, fresh.data(), fresh.size()));
    EXPECT_EQ (fileBytes (target), fresh);
}

TEST_F (SettingsFilesTest, WriterLeavesFoldersAloneAndFailsWhereNoFolderCanBeMade)
{
    const auto folder = scratch.file ("folder.dat");
    folder.createDirectory();
    // A folder that has the target's name is neither removed nor replaced; the call reports
    // failure instead.
    EXPECT_FALSE (SafeFileWriter::replaceWithData (folder, "x", 1));
    EXPECT_TRUE (folder.isDirectory());

    // A regular file where the parent folder should be.
    const auto blocker = scratch.file ("blocker");
    writeFile (blocker, { 1, 2, 3 });
    // The parent folder cannot be made because a regular file already has its name. That file must
    // come through unchanged.
    EXPECT_FALSE (SafeFileWriter::replaceWithData (blocker.getChildFile ("inner.dat"), "x", 1));
    EXPECT_EQ (fileBytes (blocker), (Bytes { 1, 2, 3 }));
}

TEST_F (SettingsFilesTest, WholeFileLoadAndSave)
{
    // A missing file, an empty path and a folder all load as an empty block, so a caller cannot
    // tell them from a file of no bytes by the result alone.
    EXPECT_EQ (SettingsFiles::loadWholeFile (scratch.file ("missing")).getSize(), 0u);
    EXPECT_EQ (SettingsFiles::loadWholeFile (juce::File()).getSize(), 0u);
    scratch.folder().createDirectory();
    EXPECT_EQ (SettingsFiles::loadWholeFile (scratch.folder()).getSize(), 0u);

    const auto file = scratch.file ("sub/preset.fxp");
    juce::MemoryBlock empty;
    // Saving nothing still counts as success and makes a file of length 0. The folder "sub" does
    // not exist yet, so the save has to create it too.
    EXPECT_TRUE (SettingsFiles::saveWholeFile (empty, file));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0);

    const juce::MemoryBlock data ("abc", 3);
    EXPECT_TRUE (SettingsFiles::saveWholeFile (data, file));
    EXPECT_EQ (SettingsFiles::loadWholeFile (file), data);
}

// A record is 94800 / 300 = 316 bytes. A rest smaller than one record is accepted, so 95115 (300
// records and 315 bytes) passes, while 95116 is exactly 301 records and does not.
TEST (InstrumentDataSizeTest, OnlyThreeHundredWholeRecordsCount)
{
    EXPECT_TRUE (SettingsFiles::isInstrumentDataSize (94800));
    EXPECT_TRUE (SettingsFiles::isInstrumentDataSize (95115));
    EXPECT_FALSE (SettingsFiles::isInstrumentDataSize (94799));
    EXPECT_FALSE (SettingsFiles::isInstrumentDataSize (95116));
    EXPECT_FALSE (SettingsFiles::isInstrumentDataSize (0));
}

// ---- The controller state's files -------------------------------------------------

TEST_F (SettingsFilesTest, ThrowAwayInstanceWritesSettingsPortsAndTheDefaultModelsBank)
{
    {
        MidiCntrState state;
        EXPECT_TRUE (state.neoModel);
        EXPECT_EQ (state.midiChannel, 1);
        EXPECT_EQ (fileBytes (portFile), defaultPortFile);
        EXPECT_EQ (fileBytes (settingsFile), expectedDefaults()) << "construction writes only the defaults";
        EXPECT_EQ (state.portManager->inOpen || state.portManager->outOpen, false);
        // The bank file is not made by construction. It appears when the instance is destroyed at
        // the end of this scope, and only for the model in use.
        EXPECT_FALSE (FileMan::DataFile (true).exists());
    }

    // Nothing changed the block after construction (which only filled in
    // channel 1 and the latency defaults, as every reader does), so the file
    // stays as written; the missing data file is created.
    EXPECT_EQ (fileBytes (settingsFile), expectedDefaults());

    EXPECT_EQ (fileBytes (FileMan::DataFile (true)), factoryBank (true));
    EXPECT_FALSE (FileMan::DataFile (false).exists());
}

// Hosts make short-lived instances (scanning, validating, previews). One
// made before the user's instance wrote new data and destroyed after it must
// not put its old copy back: the files are written at destruction only by an
// instance whose bank or settings changed since it read or last wrote them,
// or when the file on disk is missing or unusable.
TEST_F (SettingsFilesTest, UntouchedInstanceNeverOverwritesNewerFiles)
{
    // Held by a pointer so that it can be destroyed at a chosen moment, after the user's instance
    // has written its files.
    auto scanner = std::make_unique<MidiCntrState>();   // first start: defaults
    const Bytes newRecord (kProgramRecordSize, 0x21);

    {
        MidiCntrState user;
        user.instrumentBank->storeRecord (5, juce::MemoryBlock (newRecord.data(), newRecord.size()));
        // The lock is declared after the instance, so it is released before the instance is
        // destroyed and writes the changed bank and settings.
        const juce::ScopedLock sl (user.stateLock);
        IniBlockLayout::writeByte (user.IniBlock, IniBlockLayout::computerKeysPlay, 1);
    }

    const Bytes userSettings = fileBytes (settingsFile);
    const Bytes userBank = fileBytes (FileMan::DataFile (true));
    // Sizes are asserted before the bytes are indexed, since reading past the end of a short
    // file's vector would be undefined.
    ASSERT_EQ (userSettings.size(), 400u);
    EXPECT_EQ (userSettings[IniBlockLayout::computerKeysPlay], 1);
    ASSERT_EQ (userBank.size(), (size_t) kBankDataSize);
    EXPECT_EQ (Bytes (userBank.begin() + 5 * kProgramRecordSize, userBank.begin() + 6 * kProgramRecordSize), newRecord);

    // The old copy goes away last. It still holds the defaults, so a write at this point would
    // undo the user's record and setting.
    scanner.reset();
    EXPECT_EQ (fileBytes (settingsFile), userSettings);
    EXPECT_EQ (fileBytes (FileMan::DataFile (true)), userBank);

    // An instance that wrote its settings and changed nothing after does not
    // write them again; another instance's later write stays.
    {
        MidiCntrState first;
        {
            const juce::ScopedLock sl (first.stateLock);
            IniBlockLayout::writeByte (first.IniBlock, IniBlockLayout::octaveBase, 24);
        }
        // Writes at once and makes 24 the last value this instance wrote, so its block no longer
        // counts as changed.
        first.ReadWriteIni (1);
        EXPECT_EQ (fileBytes (settingsFile)[IniBlockLayout::octaveBase], 24);

        {
            // Built after the 24 reached the disk. Its own change to 36 is written when it is
            // destroyed at the end of this scope.
            MidiCntrState second;
            const juce::ScopedLock sl (second.stateLock);
            IniBlockLayout::writeByte (second.IniBlock, IniBlockLayout::octaveBase, 36);
        }
        EXPECT_EQ (fileBytes (settingsFile)[IniBlockLayout::octaveBase], 36);
    }
    // The first instance has been destroyed by now with 24 still in its block. A 24 here would
    // mean that it wrote again without a change of its own.
    EXPECT_EQ (fileBytes (settingsFile)[IniBlockLayout::octaveBase], 36);
}

TEST_F (SettingsFilesTest, ConstructionReadsEachField)
{
    auto file = expectedDefaults();
    file[6] = 9;                  // channel
    file[7] = 1;                  // clock on
    file[11] = 0;                 // no program-change automation
    file[211] = 0;                // RavuZIDU
    const int marker = 333, delays[] = { 5, 6, 7, 8, 9, 10 }, user = 42;
    juce::MemoryBlock block (file.data(), file.size());
    // With this marker in the block the latency values are taken as stored; the comparison of the
    // whole block below depends on it.
    IniBlockLayout::writeInt32 (block, IniBlockLayout::latencyMarker, marker);
    // Six 32-bit values in a row, 4 bytes apart, the last at userDelays + 20. They come back as
    // the first six delays, and the separate user delay, 42, as the seventh.
    for (int i = 0; i < 6; ++i)
        IniBlockLayout::writeInt32 (block, IniBlockLayout::userDelays + 4 * i, delays[i]);
    IniBlockLayout::writeInt32 (block, IniBlockLayout::latencyPreset, 403);
    IniBlockLayout::writeInt32 (block, IniBlockLayout::userDelay, user);
    writeFile (settingsFile, bytesOf (block));

    MidiCntrState state;
    EXPECT_EQ (state.midiChannel, 9);
    EXPECT_EQ (state.clockOn, 1);
    EXPECT_EQ (state.pcAutomation, 0);
    EXPECT_FALSE (state.neoModel);
    EXPECT_EQ (state.editBuffer.neoModel, 0);
    EXPECT_EQ (state.userDelays, (juce::Array<int> { 5, 6, 7, 8, 9, 10, 42 }));
    EXPECT_EQ (state.latencyMode, 0) << "the stored preset is not read back";
    EXPECT_EQ (bytesOf (state.IniBlock), bytesOf (block)) << "a marked block keeps its latency values";
    // No data file was written in this test, so the bank is the factory one, and it follows the
    // stored model byte 0 and not the default model.
    EXPECT_EQ (Bytes (state.instrumentBank->data.begin(), state.instrumentBank->data.end()), factoryBank (false));
}

TEST_F (SettingsFilesTest, ChannelOutsideOneToSixteenBecomesOneAndIsStoredBack)
{
    // The nearest values outside the range on each side. The 0 is also what the default block
    // holds.
    for (const juce::uint8 stored : { (juce::uint8) 0, (juce::uint8) 17 })
    {
        auto file = expectedDefaults();
        file[6] = stored;
        writeFile (settingsFile, file);

        {
            // The channel is corrected in memory, but that does not count as a change, so
            // destroying this instance writes nothing.
            MidiCntrState state;
            EXPECT_EQ (state.midiChannel, 1);
            EXPECT_EQ (state.IniBlock[6], 1);
        }
        EXPECT_EQ (fileBytes (settingsFile)[6], stored) << "an untouched instance leaves the file alone";

        {
            MidiCntrState state;
            // An explicit write stores the block as it stands, corrected channel included, even
            // though nothing else was changed.
            state.ReadWriteIni (1);
        }
        EXPECT_EQ (fileBytes (settingsFile)[6], 1) << "stored " << (int) stored << ": the next write stores 1";
    }
}

TEST_F (SettingsFilesTest, InstrumentDataOfTheRightSizeIsUsedAndOtherSizesGiveTheFactoryData)
{
    struct Case { size_t size; bool used; };
    const Case cases[] = { { 94800, true }, { 95115, true }, { 94799, false }, { 95116, false } };

    for (auto c : cases)
    {
        Bytes data (c.size);
        // Neighbouring records start on different values, because 316 % 251 = 65. A record read
        // into the wrong place would therefore show.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (juce::uint8) (i % 251);
        writeFile (FileMan::DataFile (true), data);

        {
            MidiCntrState state;
            const Bytes bank (state.instrumentBank->data.begin(), state.instrumentBank->data.end());
            // Of a usable file only the first 300 records are taken: with 95115 bytes the last 315
            // do not reach the bank, although they stay on disk.
            const Bytes expected = c.used ? Bytes (data.begin(), data.begin() + kBankDataSize) : factoryBank (true);
            EXPECT_EQ (bank, expected) << "size " << c.size;
        }

        // A usable file is left as it is by an instance that changed nothing;
        // an unusable one is replaced with the bank: exactly 300 records.
        EXPECT_EQ (FileMan::DataFile (true).getSize(), (juce::int64) (c.used ? c.size : kBankDataSize)) << "size " << c.size;
    }
}

TEST_F (SettingsFilesTest, FolderInPlaceOfTheDataFileGivesTheFactoryDataAndReceivesNothing)
{
    FileMan::DataFile (true).createDirectory();

    {
        MidiCntrState state;
        const Bytes bank (state.instrumentBank->data.begin(), state.instrumentBank->data.end());
        EXPECT_EQ (bank, factoryBank (true));
    }

    EXPECT_TRUE (FileMan::DataFile (true).isDirectory());
    // The folder must also be empty, which shows that the bank was not written into it under
    // another name.
    EXPECT_EQ (FileMan::DataFile (true).getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (SettingsFilesTest, PortFileSetsThePieceSwitchOfThePortManager)
{
    writeFile (portFile, bytesOf (std::string ("NONE\x0F" "RavuZIDU SOUND\x10" "NONE\x11" "1\x12")));

    MidiCntrState state;
    EXPECT_EQ (state.portStrings[1], "RavuZIDU SOUND");
    EXPECT_EQ (state.portManager->smallSysexPieces, 1);

    // The entries still say "1" for the switch. The file gets "0" because a write takes the number
    // from the port manager.
    state.portManager->smallSysexPieces = 0;
    state.portStrings.set (0, "Keys");
    state.ReadWritePorts (1);
    EXPECT_EQ (fileBytes (portFile), bytesOf (std::string ("Keys\x0F" "RavuZIDU SOUND\x10" "NONE\x11" "0\x12")));
}

TEST (HostKindTest, LiveOrCubaseAnywhereInThePathCaseSensitive)
{
    EXPECT_TRUE (hostResizesItself ("/Applications/Ableton Live 11 Suite.app/Contents/MacOS/Live"));
    EXPECT_TRUE (hostResizesItself ("/Applications/Cubase 12.app/Contents/MacOS/Host"));
    // The match is on the whole path and not on the program's name, so a folder called "Live Sets"
    // is enough.
    EXPECT_TRUE (hostResizesItself ("/Users/me/Live Sets/bin/host"));
    EXPECT_FALSE (hostResizesItself ("/Applications/live/cubase/host"));
    EXPECT_FALSE (hostResizesItself ("/usr/bin/reaper"));
}
