#pragma once

// Sizes of the stored program and bank forms. Every store of programs in the
// system (banks, files, host state, instrument dumps) is built from these.

#include <juce_core/juce_core.h>

// One program in 8-bit form.
constexpr int kProgramRecordSize = 316;

// Programs of a bank, and the three transfer blocks of 100 programs each.
constexpr int kBankProgramCount = 300;
constexpr int kBankBlockCount = 3;
constexpr int kBankBlockProgramCount = kBankProgramCount / kBankBlockCount;
constexpr int kBankBlockSize = kBankBlockProgramCount * kProgramRecordSize;   // 31,600
constexpr int kBankDataSize = kBankProgramCount * kProgramRecordSize;         // 94,800

// Characters of a program name at the head of each record, and the record byte
// that holds the category.
constexpr int kProgramNameLength = 12;
constexpr int kRecordCategoryByte = 12;

// The growable byte array every record and bank is held in.
using ByteArray = juce::Array<unsigned char>;

// A block's bytes (a file's records, a stored bank) as a ByteArray.
inline ByteArray toByteArray (const juce::MemoryBlock& block)
{
    return ByteArray (static_cast<const unsigned char*> (block.getData()), (int) block.getSize());
}

// True for a program number that names a record of a bank (0-299). Numbers
// that come from files or from the instrument must pass this before they are
// used to write into a bank.
inline bool isProgramNumber (int n) noexcept
{
    return n >= 0 && n < kBankProgramCount;
}
