// Merging a large import into the program library: staging 100,000 records
// (identical ones found through the record hash and dropped) and appending
// them to a library that already holds as many, beside a plain copy of the
// same bytes as the baseline, all in one run. A merge that compared each
// record with every stored one would take hours here; this one stays a
// small multiple of the copy.
//
//   bench_library_merge [records]     default 100,000

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

void report (const char* what, long count, double time, double baseline)
{
    std::printf ("%-44s %10.1f ms  %12.0f records/s  %7.1fx baseline time\n",
                 what, time * 1e3, (double) count / time, time / baseline);
}
} // namespace

int main (int argc, char** argv)
{
    const long count = argc > 1 ? std::atol (argv[1]) : 100000L;
    const auto existing = makeImport (count, 1);
    const auto import = makeImport (count, 2);

    juce::MemoryBlock copy;
    const double baseline = seconds ([&]
    {
        copy.setSize (existing.getSize() + import.getSize());
        std::memcpy (copy.getData(), existing.getData(), existing.getSize());
        std::memcpy (static_cast<char*> (copy.getData()) + existing.getSize(), import.getData(), import.getSize());
        sink = sink + static_cast<const unsigned char*> (copy.getData())[copy.getSize() / 2];
    });

    LibraryStore store;
    store.m_DistributeData (existing, 0);
    store.from_m_Lib_to_LIB (false);

    const double staging = seconds ([&]
    {
        store.m_DistributeData (import, 0);
    });

    const double commit = seconds ([&]
    {
        store.from_m_Lib_to_LIB (true);
    });

    // Each staged record checked against the whole library, as adding the
    // current program does.
    int found = 0;
    const double lookups = seconds ([&]
    {
        for (int i = 0; i < store.m_Lib.count(); ++i)
            found += store.LIB.contains (store.m_Lib.record (i)) ? 1 : 0;
    });

    std::printf ("library merge: %ld records into a library of %ld (%d staged after duplicates, library now %d)\n",
                 count, count, store.m_Lib.count(), store.LIB.count());
    report ("baseline: memcpy of both blocks", count, baseline, baseline);
    report ("stage the import (identity through hashes)", count, staging, baseline);
    report ("append the staged records", count, commit, baseline);
    report ("identity test of every staged record", count, lookups, baseline);
    sink = sink + (unsigned) found;
    return 0;
}
