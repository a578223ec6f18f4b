// Merging a large import into the program library: staging the records
// (identical ones found through the record hash and dropped) and appending
// them to a library that already holds as many, each beside a plain copy of
// the bytes it handles into an already touched block (the baseline), and
// beside the same copy into a fresh block (first touching new pages, as the
// merge's grown blocks do), at several sizes, all in one run. The library
// holds at most 200,000 records: the append takes what fits, and its figures
// are for the records it took. A merge that compared each record with every
// stored one would take hours here; this one keeps its records per second as
// the sizes double, near the copy into fresh pages.
//
//   bench_library_merge [records ...]     default 25,000, 50,000 and 100,000

#include "BenchSupport.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "library/LibraryStore.h"
#include "model/ProgramRecord.h"

namespace
{
volatile unsigned sink = 0;

// `count` records, every tenth a repeat of an earlier one.
juce::MemoryBlock makeImport (long count, juce::uint32 seed)
{
    juce::MemoryBlock data ((size_t) count * kProgramRecordSize, true);
    auto* bytes = static_cast<unsigned char*> (data.getData());
    juce::uint32 x = seed;
    for (long i = 0; i < count; ++i)
    {
        auto* r = bytes + (size_t) i * kProgramRecordSize;
        if (i % 10 == 9)
        {
            std::memcpy (r, bytes + (size_t) (i / 2) * kProgramRecordSize, kProgramRecordSize);
            continue;
        }
        for (int k = 0; k < kProgramRecordSize; ++k)
        {
            x = x * 1664525u + 1013904223u;
            r[k] = (unsigned char) (x >> 24);
        }
    }
    return data;
}

template <typename Work>
double seconds (Work&& work)
{
    return Bench::microseconds (work) * 1e-6;
}

void report (const char* what, long records, double time, double baseline)
{
    std::printf ("  %-44s %8ld records %10.1f ms  %12.0f records/s  %7.1fx baseline time\n",
                 what, records, time * 1e3, records > 0 ? (double) records / time : 0.0, time / baseline);
}

// The time a plain copy of `records` records takes: into a block touched
// before the timing (the copy itself, not the first use of fresh pages,
// which the store's own blocks, reused across a session, do not pay on
// every merge either), or into pages fresh from the system (mapped for the
// copy: malloc would hand back pages a freed block had touched).
double copyTime (const juce::MemoryBlock& from, long records, bool fresh)
{
    const size_t bytes = (size_t) records * kProgramRecordSize;
    if (bytes == 0)
        return 0.0;
    if (fresh)
    {
        void* target = nullptr;
        const double time = seconds ([&]
        {
            target = ::mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (target != MAP_FAILED)
                std::memcpy (target, from.getData(), bytes);
        });
        if (target == MAP_FAILED)
            return 0.0;
        sink = sink + static_cast<const unsigned char*> (target)[bytes / 2];
        ::munmap (target, bytes);
        return time;
    }

    juce::MemoryBlock target (bytes);
    // A zeroed block of this size comes as untouched zero pages: write it.
    std::memset (target.getData(), 1, bytes);
    const double time = seconds ([&] { std::memcpy (target.getData(), from.getData(), bytes); });
    sink = sink + static_cast<const unsigned char*> (target.getData())[bytes / 2];
    return time;
}

void measure (long count)
{
    const auto existing = makeImport (count, 1);
    const auto import = makeImport (count, 2);

    LibraryStore store;
    store.m_DistributeData (existing, 0);
    store.from_m_Lib_to_LIB (false);
    const int before = store.LIB.count();

    const double staging = seconds ([&] { store.m_DistributeData (import, 0); });
    const int staged = store.m_Lib.count();
    const double commit = seconds ([&] { store.from_m_Lib_to_LIB (true); });
    const int appended = store.LIB.count() - before;

    // Each staged record checked against the whole library, as adding the
    // current program does.
    int found = 0;
    const double lookups = seconds ([&]
    {
        for (int i = 0; i < store.m_Lib.count(); ++i)
            found += store.LIB.contains (store.m_Lib.record (i)) ? 1 : 0;
    });

    std::printf ("\n%ld records into a library of %d: %d staged after duplicates, %d appended", count, before, staged,
                 appended);
    if (store.refusedAtLimit > 0)
        std::printf (", %d refused at the library's limit", store.refusedAtLimit);
    std::printf (" (library now %d)\n", store.LIB.count());

    const double copyImport = copyTime (import, count, false);
    report ("stage the import (identity through hashes)", count, staging, copyImport);
    report ("  baseline: memcpy of the import", count, copyImport, copyImport);
    report ("  for comparison: the same into a fresh block", count, copyTime (import, count, true), copyImport);
    if (appended > 0)
    {
        const double copyAppended = copyTime (store.m_Lib.bytes(), appended, false);
        report ("append the records taken", appended, commit, copyAppended);
        report ("  baseline: memcpy of the records taken", appended, copyAppended, copyAppended);
        report ("  for comparison: the same into a fresh block", appended, copyTime (store.m_Lib.bytes(), appended, true),
                copyAppended);
    }
    else
        std::printf ("  append: nothing taken (%.1f ms)\n", commit * 1e3);
    const double copyStaged = copyTime (store.m_Lib.bytes(), staged, false);
    report ("identity test of every staged record", staged, lookups, copyStaged);
    report ("  baseline: memcpy of the staged records", staged, copyStaged, copyStaged);
    sink = sink + (unsigned) found;
}
} // namespace

int main (int argc, char** argv)
{
    // Several sizes, so that growth shows: a merge in proportion to its
    // records keeps the same ratios at every size.
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back (std::atol (argv[i]));
    if (sizes.empty())
        sizes = { 25000L, 50000L, 100000L };

    std::printf ("library merge, each step beside a plain copy of the records it handles\n");
    Bench::printLoad ("at the start");
    for (long count : sizes)
        measure (count);
    Bench::printLoad ("at the end");
    return 0;
}
