/*
 * Compares three sets of program records by their bytes: the library as first read, the file as it
 * is now, and this instance's list. Counting the copies of each program in all three tells how
 * many were lost from the file, and a second pass over the list leaves that many out.
 */
#include "library/DefaultLibraryMerge.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "model/ProgramRecord.h"

namespace DefaultLibrary
{
namespace
{
// A view of the record's bytes, not a copy: the maps below hash and compare whole records through
// it, so the lists must stay unchanged while the maps are in use.
std::string_view program (const unsigned char* record)
{
    return { reinterpret_cast<const char*> (record), (size_t) kProgramRecordSize };
}
} // namespace

int withoutDeletedElsewhere (const Lib_Prog_Obj& mine, const Lib_Prog_Obj& read, LibraryFile::RecordsIn now,
                             Lib_Prog_Obj& kept)
{
    // Copies of each program read, as the file holds them now and as this
    // instance's list does.
    struct Copies { int read = 0, now = 0, mine = 0; };
    std::unordered_map<std::string_view, Copies> copies;
    copies.reserve ((size_t) read.count());
    for (int i = 0; i < read.count(); ++i)
        ++copies[program (read.record (i))].read;

    // Stops before a partial record at the end. Programs that were not in the library when it was
    // read get no entry, so additions from either side are not counted.
    for (size_t at = 0; at + (size_t) kProgramRecordSize <= now.size; at += (size_t) kProgramRecordSize)
        if (const auto found = copies.find (program (now.data + at)); found != copies.end())
            ++found->second.now;

    for (int i = 0; i < mine.count(); ++i)
        if (const auto found = copies.find (program (mine.record (i))); found != copies.end())
            ++found->second.mine;

    // Of the copies this instance kept as read, as many go as the file lost.
    std::unordered_map<std::string_view, int> toDrop;
    int dropped = 0;
    // Read 2, now 1, mine 2 drops one. Read 1, now 0, mine 2 also drops one, as the second copy
    // was added here. If the file gained copies the difference is negative and nothing goes.
    for (const auto& [record, count] : copies)
        if (const int drop = std::min (std::min (count.read, count.mine), count.read - count.now); drop > 0)
        {
            toDrop.emplace (record, drop);
            dropped += drop;
        }

    if (dropped == 0)
        return 0;

    // Clearing comes before the copying, so kept must be a different object from mine and read.
    kept.clear();
    juce::MemoryBlock staying;
    // Sized in full beforehand, because copyFrom clips whatever would fall outside the block.
    staying.ensureSize ((size_t) (mine.count() - dropped) * (size_t) kProgramRecordSize);
    size_t filled = 0;
    for (int i = 0; i < mine.count(); ++i)
    {
        const auto* record = mine.record (i);
        if (const auto found = toDrop.find (program (record)); found != toDrop.end() && found->second > 0)
        {
            --found->second;
            continue;
        }
        staying.copyFrom (record, filled, (size_t) kProgramRecordSize);
        filled += (size_t) kProgramRecordSize;
    }
    kept.appendRecords (staying.getData(), filled);
    return dropped;
}
} // namespace DefaultLibrary
