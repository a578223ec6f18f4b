// Merging a large import into the program library: staging the records
// (identical ones found through the record hash and dropped) and appending
// them to a library that already holds as many, beside a plain copy of the
// same bytes into an already touched block as the baseline, and beside the
// same copy into a fresh block (first touching new pages, as the merge's
// grown blocks do), at several sizes, all in one run. A merge that compared
// each record with every stored one would take hours here; this one keeps
// its records per second as the sizes double, near the copy into fresh pages.
//
//   bench_library_merge [records ...]     default 25,000, 50,000 and 100,000

#include "BenchSupport.h"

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

void report (const char* what, long count, double time, double baseline)
{
    std::printf ("  %-44s %10.1f ms  %12.0f records/s  %7.1fx baseline time\n",
                 what, time * 1e3, (double) count / time, time / baseline);
}

void measure (long count)
{
    const auto existing = makeImport (count, 1);
    const auto import = makeImport (count, 2);

    // The copy's target is touched before the timing: the baseline is the
    // copy itself, not the first use of fresh pages, which the store's own
    // blocks, reused across a session, do not pay on every merge either.
    // (A zeroed block of this size comes as untouched zero pages: write it.)
    juce::MemoryBlock copy (existing.getSize() + import.getSize());
    std::memset (copy.getData(), 1, copy.getSize());
    const double baseline = seconds ([&]
    {
        std::memcpy (copy.getData(), existing.getData(), existing.getSize());
        std::memcpy (static_cast<char*> (copy.getData()) + existing.getSize(), import.getData(), import.getSize());
        sink = sink + static_cast<const unsigned char*> (copy.getData())[copy.getSize() / 2];
    });

    // For comparison, the same copy into a fresh block: what first touching
    // new pages adds. The store's merge grows its blocks into such pages,
    // so on a machine where page faults are slow they dominate its times.
    const double freshCopy = seconds ([&]
    {
        juce::MemoryBlock fresh (copy.getSize());
        std::memcpy (fresh.getData(), existing.getData(), existing.getSize());
        std::memcpy (static_cast<char*> (fresh.getData()) + existing.getSize(), import.getData(), import.getSize());
        sink = sink + static_cast<const unsigned char*> (fresh.getData())[fresh.getSize() / 2];
    });

    LibraryStore store;
    store.m_DistributeData (existing, 0);
    store.from_m_Lib_to_LIB (false);

    const double staging = seconds ([&] { store.m_DistributeData (import, 0); });
    const double commit = seconds ([&] { store.from_m_Lib_to_LIB (true); });

    // Each staged record checked against the whole library, as adding the
    // current program does.
    int found = 0;
    const double lookups = seconds ([&]
    {
        for (int i = 0; i < store.m_Lib.count(); ++i)
            found += store.LIB.contains (store.m_Lib.record (i)) ? 1 : 0;
    });

    std::printf ("\n%ld records into a library of %ld (%d staged after duplicates, library now %d)\n",
                 count, count, store.m_Lib.count(), store.LIB.count());
    report ("baseline: memcpy of both blocks", count, baseline, baseline);
    report ("for comparison: the same into a fresh block", count, freshCopy, baseline);
    report ("stage the import (identity through hashes)", count, staging, baseline);
    report ("append the staged records", count, commit, baseline);
    report ("identity test of every staged record", count, lookups, baseline);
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

    std::printf ("library merge, beside a plain copy of the same bytes\n");
    Bench::printLoad ("at the start");
    for (long count : sizes)
        measure (count);
    Bench::printLoad ("at the end");
    return 0;
}
