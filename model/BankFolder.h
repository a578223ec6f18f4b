#pragma once

// The two factory data sets built into the program, one per instrument model.
// Each set is a 13-byte head tag, 300 records and a 39-byte tail tag.

#include "model/ProgramRecord.h"

constexpr int kFactoryHeadTagSize = 13;
constexpr int kFactoryTailTagSize = 39;
constexpr int kFactorySetSize = kFactoryHeadTagSize + kBankDataSize + kFactoryTailTagSize; // 94,852
// Records handed out as the basic programs.
constexpr int kBasicProgramCount = 201;

class BankFolder
{
public:
    // The whole data set of a model, tags included (kFactorySetSize bytes).
    static const unsigned char* factorySet (bool neo) noexcept;
    static int factorySetSize (bool neo) noexcept;

    // The 300 records of a model's set (kBankDataSize bytes), tags skipped.
    static const unsigned char* factoryRecords (bool neo) noexcept;

    // The first 201 records of a model's set.
    static ByteArray get_BasicProgram (bool neo);
};
