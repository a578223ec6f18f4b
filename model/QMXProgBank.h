#pragma once

// Holders of whole banks of programs and of one program, apart from the edit
// buffer.

#include <juce_core/juce_core.h>

#include "model/ProgramRecord.h"

// 300 program records back to back. Record n lies at bytes n * 316 to
// n * 316 + 315; for transfers the bank is also three blocks of 100 records.
class Bank_Program
{
public:
    Bank_Program (juce::String bankName, bool neoFactoryData);
    virtual ~Bank_Program() = default;

    // Model whose factory data fills this bank: 0 RavuZIDU, nonzero NEO.
    unsigned char neo = 0;
    juce::String name;
    ByteArray data;

    // The bank becomes the 300 factory programs of its own model.
    void PreloadFactoryData_ToBank();

    // Name of record n, trailing white space removed; empty past the data.
    juce::String get_ProgramName (int n) const;

    // Writes a name into record n. Bytes at or past the end of the data are
    // appended, as callers that fill a bank name by name expect; for numbers
    // that come from outside use storeProgramName.
    void set_ProgramName (int n, juce::String newName);

    // Record n as exactly 316 bytes; zero where the bank has no bytes.
    juce::MemoryBlock GetDataM (int n) const;

    // Records first .. first + count - 1 back to back into dest (count x 316
    // bytes), zero where the bank has no bytes, as GetDataM reads them. One
    // copy, no allocation: a holder of the controller state's lock takes
    // what it needs with it and works on it after letting the lock go.
    void copyRecords (int first, int count, unsigned char* dest) const noexcept;

    // Byte `offset` of record n (the category at kRecordCategoryByte); 0
    // where the bank has no such byte, so a short bank reads as zeros.
    int recordByte (int n, int offset) const noexcept;

    // Replaces the 100 records of block 0-2 with exactly 31,600 bytes,
    // growing a short bank to hold them. Any other size or block number
    // changes nothing; returns whether the block was stored.
    bool setBankData (int block, const ByteArray& blockData);

    // Checked writes for record numbers that come from files or from the
    // instrument: a number outside 0-299 or a record that is not exactly 316
    // bytes changes nothing and returns false. A short bank is grown with
    // zero records so that record n lands at its own place.
    bool storeRecord (int n, const unsigned char* record, int size);
    bool storeRecord (int n, const juce::MemoryBlock& record);
    bool storeRecord (int n, const ByteArray& record);
    bool storeProgramName (int n, const juce::String& newName);

    // True when the bank holds exactly 300 records.
    bool isFull() const noexcept { return data.size() == kBankDataSize; }

private:
    void growToHold (int byteCount);
};

// One program record and its name: the clipboard program and the carrier of
// one program into a list.
class QMX_Program
{
public:
    QMX_Program();
    virtual ~QMX_Program() = default;

    juce::String name;
    ByteArray data;

    // Name from bytes 0-11; bytes of 31 or less, and missing bytes, show as
    // "A". Stored in name and returned.
    juce::String GetName();

    // Writes a name into bytes 0-11.
    void Rename (juce::String newName);

    // Takes a copy of a record of exactly 316 bytes; other sizes change
    // nothing.
    void CopyFromM (juce::MemoryBlock& block);
};
