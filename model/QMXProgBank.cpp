/*
 * Holds a bank as one flat byte array, in which recordStart turns a record number into a byte
 * position, and a single program as an array of its own. Record copies are clipped to the bytes
 * present and leave zeros elsewhere. The checked writes test their arguments first and then call
 * growToHold, so that the bytes land at their own place; set_ProgramName does neither and relies
 * on writeProgramName to append.
 */
#include "model/QMXProgBank.h"

#include <cstring>

#include "model/BankFolder.h"
#include "model/ProgramName.h"

namespace
{
juce::int64 recordStart (int n) noexcept
{
    // Multiplied in 64 bits, because a large n would overflow int: 10,000,000 gives 3,160,000,000.
    return (juce::int64) n * kProgramRecordSize;
}
} // namespace

// ---- Bank_Program -------------------------------------------------------------

Bank_Program::Bank_Program (juce::String bankName, bool neoFactoryData)
    : neo (neoFactoryData ? 1 : 0), name (std::move (bankName))
{
}

void Bank_Program::PreloadFactoryData_ToBank()
{
    // addArray appends, so the old records must go first or the factory data would follow them.
    data.clearQuick();
    data.addArray (BankFolder::factoryRecords (neo != 0), kBankDataSize);
}

juce::String Bank_Program::get_ProgramName (int n) const
{
    return readBankProgramName (data, recordStart (n));
}

void Bank_Program::set_ProgramName (int n, juce::String newName)
{
    writeProgramName (data, recordStart (n), newName);
}

void Bank_Program::copyRecords (int first, int count, unsigned char* dest) const noexcept
{
    if (dest == nullptr || count <= 0)
        return;
    const juce::int64 size = (juce::int64) count * kProgramRecordSize;
    std::memset (dest, 0, (size_t) size);
    // Clips the request to the bytes present. On a full bank, first = -1 and count = 2 give start
    // 0 and end 316, so record 0 goes to dest + 316 and the first 316 bytes stay zero.
    const juce::int64 start = juce::jmax ((juce::int64) 0, recordStart (first));
    const juce::int64 end = juce::jmin ((juce::int64) data.size(), recordStart (first) + size);
    if (end > start)
        std::memcpy (dest + (start - recordStart (first)), data.begin() + start, (size_t) (end - start));
}

int Bank_Program::recordByte (int n, int offset) const noexcept
{
    const juce::int64 at = recordStart (n) + offset;
    // Testing the position alone is not enough: n = -1 with offset 400 would give byte 84 of
    // record 0.
    return n >= 0 && at >= 0 && at < data.size() ? (int) data.getUnchecked ((int) at) : 0;
}

juce::MemoryBlock Bank_Program::GetDataM (int n) const
{
    juce::MemoryBlock block ((size_t) kProgramRecordSize, true);
    const juce::int64 start = recordStart (n);
    if (start >= 0 && start < data.size())
    {
        const auto available = juce::jmin ((juce::int64) kProgramRecordSize, (juce::int64) data.size() - start);
        std::memcpy (block.getData(), data.begin() + start, (size_t) available);
    }
    return block;
}

void Bank_Program::growToHold (int byteCount)
{
    if (data.size() < byteCount)
        data.insertMultiple (data.size(), 0, byteCount - data.size());
}

bool Bank_Program::setBankData (int block, const ByteArray& blockData)
{
    if (blockData.size() != kBankBlockSize || block < 0 || block >= kBankBlockCount)
        return false;

    const int start = block * kBankBlockSize;
    // Growing may move the storage, so data.begin() is taken only afterwards. Block 2 starts at
    // 63,200 and needs 94,800 bytes.
    growToHold (start + kBankBlockSize);
    std::memcpy (data.begin() + start, blockData.begin(), (size_t) kBankBlockSize);
    return true;
}

bool Bank_Program::storeRecord (int n, const unsigned char* record, int size)
{
    if (! isProgramNumber (n) || record == nullptr || size != kProgramRecordSize)
        return false;

    const int start = n * kProgramRecordSize;
    growToHold (start + kProgramRecordSize);
    std::memcpy (data.begin() + start, record, (size_t) kProgramRecordSize);
    return true;
}

bool Bank_Program::storeRecord (int n, const juce::MemoryBlock& record)
{
    // Capped before the cast, so an oversized block fails the size test instead of wrapping to a
    // number that might pass it.
    return storeRecord (n, static_cast<const unsigned char*> (record.getData()), (int) juce::jmin (record.getSize(), (size_t) 0x7fffffff));
}

bool Bank_Program::storeRecord (int n, const ByteArray& record)
{
    return storeRecord (n, record.begin(), record.size());
}

bool Bank_Program::storeProgramName (int n, const juce::String& newName)
{
    if (! isProgramNumber (n))
        return false;

    // With the whole record present, writeProgramName overwrites in place and never reaches its
    // appending branch.
    growToHold ((n + 1) * kProgramRecordSize);
    writeProgramName (data, recordStart (n), newName);
    return true;
}

// ---- QMX_Program --------------------------------------------------------------

QMX_Program::QMX_Program()
{
    // Until a record is copied in, the holder presents the RavuZIDU's factory
    // programs from the second on.
    const auto basic = BankFolder::get_BasicProgram (false);
    // With one record or less, data stays empty and GetName returns twelve "A" characters.
    if (basic.size() > kProgramRecordSize)
        data.addArray (basic.begin() + kProgramRecordSize, basic.size() - kProgramRecordSize);
}

juce::String QMX_Program::GetName()
{
    // Of the methods here only this one updates name. Rename and CopyFromM change the bytes alone,
    // so call GetName after them before reading name.
    name = readHeldProgramName (data);
    return name;
}

void QMX_Program::Rename (juce::String newName)
{
    writeProgramName (data, 0, newName);
}

void QMX_Program::CopyFromM (juce::MemoryBlock& block)
{
    if (block.getSize() != (size_t) kProgramRecordSize)
        return;

    data.clearQuick();
    data.addArray (static_cast<const unsigned char*> (block.getData()), kProgramRecordSize);
}
