// Throughput of the record codec on whole records: decoding into the edit
// buffer (with the oscillator setup it includes) and encoding back, beside a
// plain copy of the same 316 bytes as the baseline, all in one run.
//
//   bench_model_codec [records]     default 2,000,000 per measurement

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/BankFolder.h"
#include "model/Patch_Class.h"

namespace
{
// Each timed loop folds a byte of its result into this volatile, so the compiler cannot drop the
// work as unused.
volatile unsigned sink = 0;

// The work gets the running index so that it can vary its input; the loop's own cost counts in the
// rate.
template <typename Work>
double recordsPerSecond (long count, Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i)
        work (i);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return (double) count / seconds.count();
}

// Time per record is the inverse of the rate, so the ratio is baseline over rate: 2,000,000
// records/s beside a baseline of 40,000,000 prints 0.500 us and 20.0x.
void report (const char* what, double rate, double baseline)
{
    std::printf ("%-34s %14.0f records/s  %8.3f us/record  %7.1fx baseline time\n",
                 what, rate, 1e6 / rate, baseline / rate);
}
} // namespace

int main (int argc, char** argv)
{
    const long count = argc > 1 ? std::atol (argv[1]) : 2000000L;
    const auto* records = BankFolder::factoryRecords (false);

    auto patch = std::make_unique<Patch_Class>();
    patch->set_PAR_Voice();

    unsigned char copy[kProgramRecordSize];
    const double baseline = recordsPerSecond (count, [&] (long i)
    {
        // The remainder keeps the offset within the first kBankProgramCount records, however large
        // the count is.
        std::memcpy (copy, records + (i % kBankProgramCount) * kProgramRecordSize, sizeof (copy));
        sink = sink + copy[i % kProgramRecordSize];
    });

    const double decode = recordsPerSecond (count, [&] (long i)
    {
        // Every pass decodes into the same patch, so the two encode loops below start from the
        // values the last decode left.
        patch->Patch_Set (records + (i % kBankProgramCount) * kProgramRecordSize, kProgramRecordSize);
        sink = sink + (unsigned) patch->value[i % kVoiceParamCount];
    });

    const double encode = recordsPerSecond (count, [&] (long i)
    {
        // The tempo runs from 20 to 299 and starts again at pass 280, so neighbouring passes never
        // encode identical values.
        patch->value[kParamTempo] = 20 + (int) (i % 280);
        const auto record = patch->KK_Encode();
        sink = sink + record[i % kProgramRecordSize];
    });

    const double encodeBlock = recordsPerSecond (count, [&] (long i)
    {
        // The same tempo sequence as in the loop above, so the two encoders are compared on like
        // input.
        patch->value[kParamTempo] = 20 + (int) (i % 280);
        const auto block = patch->PatchCollectMem();
        sink = sink + static_cast<const unsigned char*> (block.getData())[i % kProgramRecordSize];
    });

    std::printf ("record codec, %ld records per measurement\n", count);
    report ("baseline: memcpy of 316 bytes", baseline, baseline);
    report ("decode (Patch_Set)", decode, baseline);
    report ("encode (KK_Encode)", encode, baseline);
    report ("encode (PatchCollectMem)", encodeBlock, baseline);
    return 0;
}
