#pragma once

// A block of whole program records, record i at bytes 316 i to 316 i + 315:
// the library and the staging block of an import are each one.
//
// Two records are the same program only when all 316 bytes are equal. The
// block keeps an index from a hash of each record to its positions, so that
// merging a large import is linear rather than a comparison with every
// stored record.

#include <juce_core/juce_core.h>
#include <functional>
#include <unordered_map>

class Lib_Prog_Obj
{
public:
    Lib_Prog_Obj() = default;
    Lib_Prog_Obj (const Lib_Prog_Obj& other);
    Lib_Prog_Obj& operator= (const Lib_Prog_Obj& other);
    // Hands the records over without copying them (a library at its limit
    // is 63 MB); the block moved from is empty.
    Lib_Prog_Obj (Lib_Prog_Obj&& other) noexcept;
    Lib_Prog_Obj& operator= (Lib_Prog_Obj&& other) noexcept;

    int count() const noexcept;
    bool isEmpty() const noexcept { return count() == 0; }
    const juce::MemoryBlock& bytes() const noexcept { return block; }
    const unsigned char* record (int index) const noexcept;   // nullptr outside 0..count-1
    juce::MemoryBlock recordBlock (int index) const;           // empty outside
    int category (int index) const noexcept;                   // byte 12; -1 outside

    // Appends the record unless the block already holds an identical one;
    // a size other than 316 is ignored. True when it was appended.
    bool ADD_ITEM (const juce::MemoryBlock& record);
    bool ADD_ITEM (const void* record, size_t size);

    // ADD_ITEM for every whole record of `data` in order, leaving out also
    // those `leaveOut` names, with the block grown once: growing a large
    // block record by record copies it again and again wherever the
    // allocator cannot grow it in place. The number of records appended.
    int addNew (const void* data, size_t size, const std::function<bool (const unsigned char*)>& leaveOut = {});

    // Index of the first record equal to `record` byte for byte, or -1.
    int findIdentical (const void* record) const;
    bool contains (const void* record) const { return findIdentical (record) >= 0; }

    // Name bytes 0-11 and category byte 12 of record `index` equal those of
    // `record`.
    bool CompareNAME (int index, const juce::MemoryBlock& record) const;

    // Display name of record `index`: each of the 12 name bytes in 0x20-0x7F
    // as its character, any other byte as "A". Always 12 characters.
    juce::String NAME (int index) const;

    // Appends records as they are, without the identity test (a library may
    // hold a program twice when the user appends it twice).
    void appendAll (const Lib_Prog_Obj& other);
    void appendRecords (const void* data, size_t size);   // whole records only
    void clear();
    // Keeps the first `count` records.
    void keepFirst (int count);
    void removeRecord (int index);
    // Writes the 12 name bytes (program-name rule) and the category byte.
    void renameRecord (int index, const juce::String& name, int category);

private:
    void rebuildIndex() const;
    void indexRecord (int index) const;
    static juce::uint64 hashOf (const void* record) noexcept;

    juce::MemoryBlock block;
    // Hash of a record to the indices holding it. Rebuilt lazily after an
    // edit that moves or changes records.
    mutable std::unordered_multimap<juce::uint64, int> index;
    mutable bool indexValid = true;
};
