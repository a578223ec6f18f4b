// The program, bank and data file formats: every accepted form gives the
// exact records, every damaged, foreign or wrongly sized file is refused with
// a reason, and every writer's bytes read back to the records written.

#include <gtest/gtest.h>

#include "SimulatedInstrument.h"
#include "library/ProgramFiles.h"
#include "model/BankFolder.h"
#include "support/LibraryFixtures.h"

using namespace fixtures;

namespace
{
// The two records differ in seed, name and category, so a reader that picks the wrong dump from a
// file holding both cannot pass by accident.
const auto recA = record (1, "Alpha", 2);
const auto recB = record (2, "Beta", 5);
// Both messages are complete, from F0 to F7, but carry no program. A reader has to step over them
// and go on looking instead of giving up at the first F7.
const auto identityReply = bytes ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x18, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 });
const auto foreignSysex = bytes ({ 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7 });

// Takes the block by value, so the shared record or dump stays intact and only the returned copy
// is damaged. The index is not checked and must lie inside the block.
juce::MemoryBlock withByte (juce::MemoryBlock b, size_t at, int value)
{
    static_cast<unsigned char*> (b.getData())[at] = (unsigned char) value;
    return b;
}

struct Case
{
    const char* what;
    juce::MemoryBlock file;
    juce::MemoryBlock expected;   // empty: refused
};

// Runs one reader over a table of files. An empty expected block means refusal, which has three
// parts: not accepted, no records handed out, and a problem text to show. SCOPED_TRACE adds the
// case's name to a failure, since the checks share the same lines for the whole table.
void expectCases (const std::vector<Case>& cases, ProgramFiles::Records (*reader) (const juce::MemoryBlock&))
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = reader (c.file);
        if (c.expected.isEmpty())
        {
            EXPECT_FALSE (result.accepted());
            EXPECT_TRUE (result.records.isEmpty());
            EXPECT_TRUE (result.problem.isNotEmpty());
        }
        else
        {
            EXPECT_TRUE (result.accepted()) << result.problem;
            EXPECT_TRUE (result.records == c.expected);
        }
    }
}
} // namespace

TEST (ProgramFileReader, TakesTheFirstWellFormedDumpOfThisInstrument)
{
    // A current-program dump is 374 bytes and a numbered one 376, yet both must unpack to the same
    // 316-byte record.
    const auto dumpA = currentDump (recA);
    const auto numberedA = numberedDump (recA, 7);
    auto cutDump = slice (dumpA, 0, 200);   // F0 ... without its F7

    // Exactly 316 bytes count as a raw record even when the first byte is F0. For other sizes the
    // reader has to find a whole dump: a cut-off one is dropped when the next F0 arrives, and 316
    // bytes that merely lie between F0 and F7 are no record. The size limit comes before the
    // search, as the last file is refused although it begins with a good dump.
    expectCases ({
        { "raw record", recA, recA },
        { "raw record that starts like SysEx", withByte (recA, 0, 0xF0), withByte (recA, 0, 0xF0) },
        { "current-program dump", dumpA, recA },
        { "numbered dump of the same program", numberedA, recA },
        { "several dumps: the first counts", join ({ numberedDump (recB, 0), dumpA }), recB },
        { "identity reply before the dump", join ({ identityReply, dumpA }), recA },
        { "other maker's message before the dump", join ({ foreignSysex, dumpA }), recA },
        { "cut-off dump before a whole one", join ({ cutDump, numberedA }), recA },
        { "a dump on channel 16", currentDump (recA, 16), recA },
        { "one byte short of a record", slice (recA, 0, 315), {} },
        { "317 raw bytes without F0", join ({ withByte (recA, 0, 0x41), bytes ({ 0x41 }) }), {} },
        { "F0 without F7", join ({ zeros (400), bytes ({ 0xF0, 1, 2, 3 }) }), {} },
        { "only foreign messages", join ({ identityReply, foreignSysex, zeros (300) }), {} },
        { "dump with a data byte above 0x7F", withByte (dumpA, 100, 0x85), {} },
        { "dump of another model", withByte (dumpA, 5, 0x19), {} },
        { "a 316-byte span between F0 and F7", join ({ bytes ({ 0xF0 }), zeros (314), bytes ({ 0xF7 }), zeros (10) }), {} },
        { "larger than any program file", join ({ dumpA, zeros (ProgramFiles::maxProgramFileSize) }), {} },
    }, &ProgramFiles::readProgram);
}

TEST (BankFileReader, RawRecordsOrHundredWellFormedNumberedDumps)
{
    // A bank is 100 x 316 = 31,600 bytes raw or 100 x 376 = 37,600 bytes as numbered dumps.
    const auto raw = records (100, 10);
    const auto sysex = dumps (raw, 100);

    // One bad dump refuses the whole bank, so no partial bank gets through. Dump n starts at 376 *
    // (n - 1): dump 50 at 18,424, and the F7 of dump 100 is byte 37,599. The zeros and the padded
    // current-program dump have exactly the right size, which shows that size alone is not enough.
    expectCases ({
        { "100 raw records", raw, raw },
        { "100 numbered dumps", sysex, raw },
        { "dumps of another channel", dumps (raw, 0), raw },
        { "one raw byte short", slice (raw, 0, raw.getSize() - 1), {} },
        { "one dump byte too many", join ({ sysex, bytes ({ 0 }) }), {} },
        { "dump 50 without its F0", withByte (sysex, 376 * 49, 0x00), {} },
        { "dump 100 without its F7", withByte (sysex, 376 * 100 - 1, 0x00), {} },
        { "data byte above 0x7F in dump 3", withByte (sysex, 376 * 2 + 40, 0x90), {} },
        { "37,600 bytes of zeros", zeros (37600), {} },
        { "current-program dumps padded to size", join ({ currentDump (recA), zeros (37600 - 374) }), {} },
        { "empty file", {}, {} },
    }, &ProgramFiles::readBank);
}

TEST (DataFileReader, RawHeadedOrDumpedAndNothingElse)
{
    const auto raw = records (300, 500);
    const auto* factory = BankFolder::factorySet (false);
    // The factory file is a 13-byte head, 94,800 bytes of records (300 x 316) and a tail. Only the
    // records in the middle are expected back.
    const juce::MemoryBlock factoryFile (factory, (size_t) kFactorySetSize);
    const juce::MemoryBlock factoryRecords (BankFolder::factoryRecords (false), (size_t) kBankDataSize);
    const auto factoryHead = slice (factoryFile, 0, 13);

    // Cut short inside the records: refused, never filled up with zeros.
    // Cut inside the factory tail: every record is there.
    const auto cutInRecords = join ({ factoryHead, slice (raw, 0, 94788) });
    // The cut above is 13 + 94,788 = 94,801 bytes, 12 short of the last record's end. This one
    // holds the full 94,800 record bytes and lacks only part of the tail.
    const auto cutInTail = slice (factoryFile, 0, 13 + 94800 + 38);
    // Head and tail are both changed here. A foreign head alone is still accepted below, and so is
    // a missing tail, so it takes the loss of both marks to make the layout unknown.
    auto unknownTail = withByte (factoryFile, (size_t) kFactorySetSize - 1, 'x');
    unknownTail = withByte (unknownTail, 0, 'x');

    // The raw form needs exactly 94,800 bytes and the dumped form exactly 300 x 376 = 112,800. The
    // zero blocks and the dumps with one extra F7 sit one byte beside those sizes and are refused.
    expectCases ({
        { "300 raw records", raw, raw },
        { "factory layout", factoryFile, factoryRecords },
        { "factory layout with another head", withByte (factoryFile, 0, 'x'), factoryRecords },
        { "known head, 94,801 bytes", cutInRecords, {} },
        { "factory layout, last record byte missing", slice (factoryFile, 0, 13 + 94800 - 1), {} },
        { "factory layout, tail missing", slice (factoryFile, 0, 13 + 94800), factoryRecords },
        { "factory layout, last tail byte missing", cutInTail, factoryRecords },
        { "library of 300 programs", join ({ text ("ZN______Libr>"), raw, text ("<ZN______Libr") }), raw },
        { "300 numbered dumps", dumps (raw), raw },
        { "unknown head and tail", unknownTail, {} },
        { "94,801 bytes of zeros", zeros (94801), {} },
        { "112,799 bytes of zeros", zeros (112799), {} },
        { "300 dumps with dump 300 damaged", withByte (dumps (raw), 376 * 299 + 5, 0x7F), {} },
        { "112,801 bytes", join ({ dumps (raw), bytes ({ 0xF7 }) }), {} },
        { "one record short", slice (raw, 0, 94800 - 316), {} },
    }, &ProgramFiles::readData);
}

TEST (ProgramFileReader, UnpackingNeedsTheWholeDump)
{
    const auto dump = currentDump (recA);
    EXPECT_TRUE (ProgramFiles::UnPackData_Prg (dump, 374) == recA);
    EXPECT_TRUE (ProgramFiles::UnPackData_Prg (numberedDump (recA, 3), 376) == recA);
    // The length argument names the dump's form, 374 or 376, so 375 fits neither. In the next
    // check the form is right but the block holds only 300 bytes, and the result is empty instead
    // of a partly filled record.
    EXPECT_TRUE (ProgramFiles::UnPackData_Prg (dump, 375).isEmpty());
    EXPECT_TRUE (ProgramFiles::UnPackData_Prg (slice (dump, 0, 300), 374).isEmpty());
}

TEST (ProgramFileWriters, EveryWriterReadsBackToItsRecords)
{
    const auto bank = records (100, 40);
    const auto all = records (300, 900);

    // The same round trip is made for both forms. A single program in SysEx form is a 374-byte
    // current-program dump, whereas a bank uses the 376-byte numbered dumps.
    for (bool sysex : { false, true })
    {
        SCOPED_TRACE (sysex ? "sysex" : "raw");
        const auto programBytes = ProgramFiles::programFile (recA, sysex, 3);
        EXPECT_EQ (programBytes.getSize(), sysex ? 374u : 316u);
        EXPECT_TRUE (ProgramFiles::readProgram (programBytes).records == recA);

        const auto bankBytes = ProgramFiles::bankFile (bank, sysex, 3, 200);
        EXPECT_EQ (bankBytes.getSize(), sysex ? 37600u : 31600u);
        EXPECT_TRUE (ProgramFiles::readBank (bankBytes).records == bank);
    }

    EXPECT_TRUE (ProgramFiles::readData (ProgramFiles::dataFile (all)).records == all);

    // Wrong sizes write nothing.
    EXPECT_TRUE (ProgramFiles::programFile (slice (recA, 0, 315), true, 1).isEmpty());
    // 99 records are 31,284 bytes. The writer gives an empty block rather than a short bank that
    // its own reader would refuse.
    EXPECT_TRUE (ProgramFiles::bankFile (records (99), false, 1, 0).isEmpty());
    EXPECT_TRUE (ProgramFiles::dataFile (records (299)).isEmpty());
}

TEST (ProgramFileWriters, SysexBankIsWhatTheInstrumentTakesByteForByte)
{
    instrument_sim::SimulatedInstrument::Options options;
    // Must match the channel given to the writers below, which is 5 in each call.
    options.channel = 5;
    instrument_sim::SimulatedInstrument synth (options);

    const auto bank = records (100, 7000);
    // The last argument is the first program number, so record i has to arrive in program 100 + i,
    // up to 199.
    const auto file = ProgramFiles::bankFile (bank, true, 5, 100);
    synth.receive (static_cast<const uint8_t*> (file.getData()), file.getSize());
    synth.link().drain();

    for (int i = 0; i < 100; ++i)
    {
        const auto stored = synth.program (100 + i);
        // An assertion rather than an expectation, because the comparison below reads 316 bytes
        // and must not run past a shorter block.
        ASSERT_EQ (stored.size(), 316u);
        EXPECT_EQ (std::memcmp (stored.data(), recordAt (bank, i).getData(), 316), 0) << "program " << 100 + i;
    }

    // The single-program SysEx file becomes the instrument's edit buffer.
    const auto single = ProgramFiles::programFile (recB, true, 5);
    synth.receive (static_cast<const uint8_t*> (single.getData()), single.getSize());
    synth.link().drain();
    const auto edit = synth.editBuffer();
    EXPECT_EQ (std::memcmp (edit.data(), recB.getData(), 316), 0);
}
