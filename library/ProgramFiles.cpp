/*
 * Turns the bytes of program, bank and data files into raw records and back. The readers first
 * sort a file by its size, then check what that size promises: raw records are taken as they are,
 * SysEx dumps must be recognised by InstrumentSysex::parse, and a data file with extra bytes must
 * show a known head or the factory tail. The result carries either records or the reason for
 * refusal. The writers return an empty block when given the wrong number of bytes, otherwise the
 * records themselves or SysEx built from them. No state is kept between calls.
 */
#include "library/ProgramFiles.h"

#include <cstring>

#include "engine/InstrumentSysex.h"
#include "model/BankFolder.h"
#include "model/ProgramRecord.h"

namespace ProgramFiles
{
namespace
{
constexpr size_t recordSize = (size_t) kProgramRecordSize;
constexpr size_t currentDumpSize = (size_t) InstrumentSysex::currentDumpSize;
constexpr size_t numberedDumpSize = (size_t) InstrumentSysex::numberedDumpSize;

const unsigned char* bytesOf (const juce::MemoryBlock& block)
{
    return static_cast<const unsigned char*> (block.getData());
}

Records refuse (const juce::String& problem)
{
    Records result;
    result.problem = problem;
    return result;
}

Records accept (const void* data, size_t size)
{
    Records result;
    result.records.append (data, size);
    return result;
}

juce::String sizeText (size_t size)
{
    return juce::String ((juce::int64) size) + " bytes";
}

// Readers copy recordSize bytes out of this block without looking at its size, so they check the
// dump before unpacking it.
juce::MemoryBlock recordOfDump (const unsigned char* dump, size_t size)
{
    const auto record = InstrumentSysex::unpackDump (dump, size);
    return juce::MemoryBlock (record.data(), record.size());
}

// `count` numbered dumps back to back, each checked before any is used: one
// damaged dump refuses the whole file.
Records readDumpSequence (const juce::MemoryBlock& file, int count)
{
    // The caller has already matched the file size to count dumps, so no bounds are checked here.
    // Piece 3 starts at byte 752 (2 * 376). Program numbers inside the dumps are not compared: the
    // order in the file decides the order of the records.
    const auto* bytes = bytesOf (file);

    for (int i = 0; i < count; ++i)
        if (! isNumberedProgramDump (bytes + (size_t) i * numberedDumpSize, numberedDumpSize))
            return refuse ("piece " + juce::String (i + 1) + " of " + juce::String (count)
                           + " is not a program dump of this instrument");

    Records result;
    for (int i = 0; i < count; ++i)
        result.records.append (recordOfDump (bytes + (size_t) i * numberedDumpSize, numberedDumpSize).getData(), recordSize);
    return result;
}

bool startsWith (const juce::MemoryBlock& file, const unsigned char* tag, size_t tagSize)
{
    return file.getSize() >= tagSize && std::memcmp (file.getData(), tag, tagSize) == 0;
}

bool hasKnownDataHead (const juce::MemoryBlock& file)
{
    // The factory sets' head tag, and the library file's: a library of 300
    // programs has exactly the data layout behind its head.
    static const char libraryHead[] = "ZN______Libr>";
    // Exactly 13 bytes are compared, so the terminating zero of libraryHead plays no part.
    return startsWith (file, BankFolder::factorySet (false), dataHeadTagSize)
        || startsWith (file, reinterpret_cast<const unsigned char*> (libraryHead), dataHeadTagSize);
}

bool isExactFactoryLayout (const juce::MemoryBlock& file)
{
    // The size test comes first because the tail is read at a fixed offset, which a shorter file
    // would not have. The head is not compared here, so a file of this size with the right tail
    // passes whatever its first bytes are.
    if (file.getSize() != (size_t) kFactorySetSize)
        return false;

    const auto* tail = BankFolder::factorySet (false) + kFactoryHeadTagSize + kBankDataSize;
    return std::memcmp (bytesOf (file) + kFactoryHeadTagSize + kBankDataSize, tail, (size_t) kFactoryTailTagSize) == 0;
}
} // namespace

bool isProgramDump (const unsigned char* message, size_t size)
{
    if (message == nullptr || (size != currentDumpSize && size != numberedDumpSize))
        return false;

    const auto kind = InstrumentSysex::parse (message, size).kind;
    return kind == InstrumentSysex::Incoming::currentDump || kind == InstrumentSysex::Incoming::numberedDump;
}

bool isNumberedProgramDump (const unsigned char* message, size_t size)
{
    return message != nullptr && size == numberedDumpSize
        && InstrumentSysex::parse (message, size).kind == InstrumentSysex::Incoming::numberedDump;
}

juce::MemoryBlock UnPackData_Prg (const juce::MemoryBlock& message, int length)
{
    // Bytes past length are allowed and ignored; a shorter message is turned away because the
    // unpacker is told to read length bytes.
    if ((length != (int) currentDumpSize && length != (int) numberedDumpSize) || message.getSize() < (size_t) length)
        return {};

    return recordOfDump (bytesOf (message), (size_t) length);
}

Records readProgram (const juce::MemoryBlock& file)
{
    const auto size = file.getSize();

    // Exactly 316 bytes can only be a raw record, as the smaller of the two dumps has 374; the
    // content is not examined.
    if (size == recordSize)
        return accept (file.getData(), recordSize);

    if (size < recordSize)
        return refuse ("a program file holds at least " + sizeText (recordSize) + ", this one " + sizeText (size));

    if (size > maxProgramFileSize)
        return refuse ("the file is too large for a program file (" + sizeText (size) + ")");

    // Walk the messages: the first program dump of this instrument counts,
    // whatever came before it (an identity reply, another maker's message).
    const auto* bytes = bytesOf (file);
    size_t pos = 0;

    while (pos < size)
    {
        const auto* start = static_cast<const unsigned char*> (std::memchr (bytes + pos, 0xF0, size - pos));
        if (start == nullptr)
            break;

        // A message runs to the first status byte after its F0; anything but
        // F7 there (a cut-off message followed by the next) starts over at
        // that byte.
        const auto from = (size_t) (start - bytes);
        auto end = from + 1;
        while (end < size && bytes[end] < 0x80)
            ++end;

        // The last message has no end byte, and no status byte follows it that could start
        // another.
        if (end == size)
            break;

        // In F0 7E 00 F0 the scan stops at index 3, which is not F7, so the search resumes there
        // and finds the second F0. As end is at least from + 1, pos grows on each turn and the
        // loop must end.
        if (bytes[end] != 0xF7)
        {
            pos = end;
            continue;
        }

        // Both F0 and F7 count: a dump from byte 0 to byte 373 has length 374.
        const auto length = end - from + 1;
        if (isProgramDump (start, length))
            return accept (recordOfDump (start, length).getData(), recordSize);

        pos = end + 1;
    }

    return refuse ("it holds no program dump of this instrument");
}

Records readBank (const juce::MemoryBlock& file)
{
    const auto size = file.getSize();

    if (size == (size_t) kBankBlockSize)
        return accept (file.getData(), size);

    if (size == bankSysexSize)
        return readDumpSequence (file, kBankBlockProgramCount);

    return refuse ("a program bank file holds " + sizeText ((size_t) kBankBlockSize) + " or "
                   + sizeText (bankSysexSize) + ", this one " + sizeText (size));
}

Records readData (const juce::MemoryBlock& file)
{
    const auto size = file.getSize();

    if (size == (size_t) kBankDataSize)
        return accept (file.getData(), size);

    if (size == dataSysexSize)
        return readDumpSequence (file, kBankProgramCount);

    // A file of 94,805 bytes is larger than the raw records, yet 13 of its bytes are head and only
    // 94,792 remain, so even with a known head it is refused as cut short.
    if (size > (size_t) kBankDataSize && size < dataSysexSize)
    {
        // A head before the records: only one this system knows, so that a
        // file that merely has a size in this range is not taken for 300
        // programs.
        if (! hasKnownDataHead (file) && ! isExactFactoryLayout (file))
            return refuse ("it does not start with a known data head");

        // Bytes after the records (the factory tail) may be missing or
        // different; record bytes never: a file that stops inside its
        // programs is cut short, not 300 programs ending in zeros.
        if (size < dataHeadTagSize + (size_t) kBankDataSize)
            return refuse ("it is cut short: its head is followed by " + sizeText (size - dataHeadTagSize)
                           + " of the " + sizeText ((size_t) kBankDataSize) + " of 300 programs");

        // Only the 94,800 bytes after the head are kept: of the 94,852-byte factory layout, the
        // last 39 fall away.
        return accept (bytesOf (file) + dataHeadTagSize, (size_t) kBankDataSize);
    }

    return refuse ("a data file holds " + sizeText ((size_t) kBankDataSize) + " to " + sizeText (dataSysexSize)
                   + ", this one " + sizeText (size));
}

bool isSysexFile (const juce::File& file)
{
    return file.hasFileExtension ("syx");
}

juce::MemoryBlock programFile (const juce::MemoryBlock& record, bool sysex, int midiChannel)
{
    juce::MemoryBlock out;
    if (record.getSize() != recordSize)
        return out;

    if (! sysex)
        return record;

    const auto dump = InstrumentSysex::currentProgramDumpMessage (midiChannel, bytesOf (record), recordSize);
    out.append (dump.data(), dump.size());
    return out;
}

juce::MemoryBlock bankFile (const juce::MemoryBlock& records, bool sysex, int midiChannel, int firstProgram)
{
    juce::MemoryBlock out;
    if (records.getSize() != (size_t) kBankBlockSize)
        return out;

    if (! sysex)
        return records;

    for (int i = 0; i < kBankBlockProgramCount; ++i)
    {
        const auto dump = InstrumentSysex::numberedProgramDumpMessage (midiChannel, firstProgram + i,
                                                                       bytesOf (records) + (size_t) i * recordSize,
                                                                       recordSize);
        // readBank knows a SysEx bank by its total size, so each dump must add exactly 376 bytes
        // for the file to be read back.
        out.append (dump.data(), dump.size());
    }
    return out;
}

juce::MemoryBlock dataFile (const juce::MemoryBlock& records)
{
    // Raw is the only form written here, and readData recognises it by this same size.
    if (records.getSize() != (size_t) kBankDataSize)
        return {};
    return records;
}
} // namespace ProgramFiles
