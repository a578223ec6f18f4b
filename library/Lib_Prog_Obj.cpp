/*
 * Keeps program records back to back in one memory block and finds identical ones through a hash
 * index. Appending extends the index while it is valid; shortening, removing and renaming only
 * mark it invalid, and the next search that needs it rebuilds it. The index is mutable, so even a
 * const search may write to the object. Any new method that changes the block must do one or the
 * other, or searches will use wrong positions.
 */
#include "library/Lib_Prog_Obj.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/ProgramName.h"
#include "model/ProgramRecord.h"

namespace
{
constexpr size_t recordSize = (size_t) kProgramRecordSize;
}

Lib_Prog_Obj::Lib_Prog_Obj (const Lib_Prog_Obj& other)
    : block (other.block), indexValid (false)
{
}

Lib_Prog_Obj& Lib_Prog_Obj::operator= (const Lib_Prog_Obj& other)
{
    if (this != &other)
    {
        block = other.block;
        index.clear();
        indexValid = false;
    }
    return *this;
}

Lib_Prog_Obj::Lib_Prog_Obj (Lib_Prog_Obj&& other) noexcept
    : block (std::move (other.block)), index (std::move (other.index)), indexValid (other.indexValid)
{
    // Whatever the moves leave behind, the source ends as an empty block with an empty index.
    // Those two agree, so its index counts as valid and it can be filled again.
    other.block.reset();
    other.index.clear();
    other.indexValid = true;
}

Lib_Prog_Obj& Lib_Prog_Obj::operator= (Lib_Prog_Obj&& other) noexcept
{
    if (this != &other)
    {
        block = std::move (other.block);
        index = std::move (other.index);
        indexValid = other.indexValid;
        other.block.reset();
        other.index.clear();
        other.indexValid = true;
    }
    return *this;
}

int Lib_Prog_Obj::count() const noexcept
{
    // Rounds down, so bytes short of a whole record would not count as one.
    return (int) (block.getSize() / recordSize);
}

const unsigned char* Lib_Prog_Obj::record (int i) const noexcept
{
    if (i < 0 || i >= count())
        return nullptr;
    // The address points into the block, and a call that changes the block may move or free it.
    // Fetch it again after an edit.
    return static_cast<const unsigned char*> (block.getData()) + (size_t) i * recordSize;
}

juce::MemoryBlock Lib_Prog_Obj::recordBlock (int i) const
{
    if (const auto* r = record (i))
        return juce::MemoryBlock (r, recordSize);
    return {};
}

int Lib_Prog_Obj::category (int i) const noexcept
{
    const auto* r = record (i);
    return r != nullptr ? r[kRecordCategoryByte] : -1;
}

juce::uint64 Lib_Prog_Obj::hashOf (const void* record) noexcept
{
    // FNV-1a over the whole record: cheap, and equal records hash equal.
    juce::uint64 h = 14695981039346656037ull;
    const auto* bytes = static_cast<const unsigned char*> (record);
    for (size_t i = 0; i < recordSize; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

void Lib_Prog_Obj::indexRecord (int i) const
{
    // i must be a valid position, since hashOf reads the record without a null test. Equal records
    // each get their own entry.
    index.emplace (hashOf (record (i)), i);
}

void Lib_Prog_Obj::rebuildIndex() const
{
    index.clear();
    index.reserve ((size_t) count());
    for (int i = 0; i < count(); ++i)
        indexRecord (i);
    indexValid = true;
}

int Lib_Prog_Obj::findIdentical (const void* candidate) const
{
    if (candidate == nullptr || isEmpty())
        return -1;

    if (! indexValid)
        rebuildIndex();

    // Different records can share a hash, so the bytes decide. Entries come in no promised order,
    // hence the search for the lowest position: equal records at 5 and 2 give 2 either way.
    int first = -1;
    const auto range = index.equal_range (hashOf (candidate));
    for (auto it = range.first; it != range.second; ++it)
        if (std::memcmp (record (it->second), candidate, recordSize) == 0 && (first < 0 || it->second < first))
            first = it->second;
    return first;
}

bool Lib_Prog_Obj::ADD_ITEM (const juce::MemoryBlock& candidate)
{
    return ADD_ITEM (candidate.getData(), candidate.getSize());
}

bool Lib_Prog_Obj::ADD_ITEM (const void* candidate, size_t size)
{
    // Refusing a record already held also covers a pointer into this block, so append never copies
    // from memory it is about to move.
    if (candidate == nullptr || size != recordSize || contains (candidate))
        return false;

    block.append (candidate, recordSize);
    if (indexValid)
        indexRecord (count() - 1);
    return true;
}

int Lib_Prog_Obj::addNew (const void* data, size_t size, const std::function<bool (const unsigned char*)>& leaveOut)
{
    if (data == nullptr)
        return 0;

    // Needed here even though contains rebuilds the index itself: on an empty block contains
    // returns early, and the loop at the end would then add to an outdated index.
    if (! indexValid)
        rebuildIndex();

    // First the records that go in (each once, the first of equal ones),
    // then one copy of them all.
    const auto* bytes = static_cast<const unsigned char*> (data);
    std::vector<const unsigned char*> taken;
    std::unordered_multimap<juce::uint64, const unsigned char*> takenByHash;

    // Stops at the last whole record: 700 bytes give records at 0 and 316, and the last 68 bytes
    // are ignored.
    for (size_t at = 0; at + recordSize <= size; at += recordSize)
    {
        const auto* candidate = bytes + at;
        if (contains (candidate) || (leaveOut && leaveOut (candidate)))
            continue;

        // contains sees only stored records, so repeats within the new data are caught here. With
        // B stored, the data A, B, A adds A once and returns 1.
        const auto hash = hashOf (candidate);
        const auto range = takenByHash.equal_range (hash);
        if (std::any_of (range.first, range.second,
                         [candidate] (const auto& entry) { return std::memcmp (entry.second, candidate, recordSize) == 0; }))
            continue;

        takenByHash.emplace (hash, candidate);
        taken.push_back (candidate);
    }

    if (taken.empty())
        return 0;

    // The write address is taken after setSize, which may move the block. With 3 records stored
    // and 2 taken, the size grows from 948 to 1580, the copies go to 948 and 1264, and positions 3
    // and 4 are indexed.
    const int firstNew = count();
    const auto oldSize = block.getSize();
    block.setSize (oldSize + taken.size() * recordSize);
    auto* out = static_cast<unsigned char*> (block.getData()) + oldSize;
    for (const auto* r : taken)
    {
        std::memcpy (out, r, recordSize);
        out += recordSize;
    }

    for (int i = firstNew; i < count(); ++i)
        indexRecord (i);
    return (int) taken.size();
}

bool Lib_Prog_Obj::CompareNAME (int i, const juce::MemoryBlock& candidate) const
{
    const auto* r = record (i);
    // One comparison covers name and category because the category byte directly follows the name.
    // The size test keeps it inside the candidate.
    return r != nullptr && candidate.getSize() > (size_t) kRecordCategoryByte
        && std::memcmp (r, candidate.getData(), (size_t) kRecordCategoryByte + 1) == 0;
}

juce::String Lib_Prog_Obj::NAME (int i) const
{
    juce::String name;
    const auto* r = record (i);

    for (int k = 0; k < kProgramNameLength; ++k)
    {
        // A position outside the block reads as zeros, so its name is twelve times "A".
        const auto b = r != nullptr ? r[k] : 0;
        name += (b >= 0x20 && b <= 0x7F) ? juce::String::charToString ((juce::juce_wchar) b) : juce::String ("A");
    }
    return name;
}

void Lib_Prog_Obj::appendAll (const Lib_Prog_Obj& other)
{
    appendRecords (other.block.getData(), other.block.getSize());
}

void Lib_Prog_Obj::appendRecords (const void* data, size_t size)
{
    const auto whole = size / recordSize;
    if (data == nullptr || whole == 0)
        return;

    const int firstNew = count();
    // A partial record at the end is dropped, which keeps later records on their 316-byte
    // boundaries.
    block.append (data, whole * recordSize);

    if (indexValid)
        for (int i = firstNew; i < count(); ++i)
            indexRecord (i);
}

void Lib_Prog_Obj::clear()
{
    block.reset();
    index.clear();
    indexValid = true;
}

void Lib_Prog_Obj::keepFirst (int keep)
{
    if (keep < 0 || keep >= count())
        return;

    // A negative count or one that removes nothing was turned away above; 0 empties the block. The
    // index still names the removed positions, so it is marked invalid.
    block.setSize ((size_t) keep * recordSize);
    indexValid = false;
}

void Lib_Prog_Obj::removeRecord (int i)
{
    if (record (i) == nullptr)
        return;

    // Later records move down by one: removing 1 of 4 turns positions 2 and 3 into 1 and 2, so
    // their index entries no longer fit.
    block.removeSection ((size_t) i * recordSize, recordSize);
    indexValid = false;
}

void Lib_Prog_Obj::renameRecord (int i, const juce::String& name, int categoryValue)
{
    if (record (i) == nullptr)
        return;

    // The name is written into a separate 12-byte copy and then put back, so the rest of the
    // record stays as it is.
    ByteArray head (static_cast<const unsigned char*> (block.getData()) + (size_t) i * recordSize, kProgramNameLength);
    writeProgramName (head, 0, name);

    auto* r = static_cast<unsigned char*> (block.getData()) + (size_t) i * recordSize;
    std::memcpy (r, head.getRawDataPointer(), (size_t) kProgramNameLength);
    // Only the low eight bits are kept: 256 is stored as 0 and -1 as 255. The changed bytes give a
    // new hash, so the index is marked invalid.
    r[kRecordCategoryByte] = (unsigned char) (categoryValue & 0xFF);
    indexValid = false;
}
