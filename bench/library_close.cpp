// How long closing the library page holds the message thread (the host's
// window) when the musician changed a large default library: the page reads
// the library as the preset manager has it do, one program is added, and
// the page is destroyed as it is when the editor closes.
//
//   - baseline: the write back done on the message thread, as the page's
//     destructor used to do it (the same merge and write, called directly);
//   - the page's destructor now, which hands the write to the module's
//     writer thread, and the time until that write has landed on disk;
//   - what a host waits when it removes the instance right after closing
//     the page, beside removing an instance whose page closed unchanged (no
//     write under way), and the time until the write has landed, which the
//     removal waited for when the instance owned the write.
//
// Wall time and the message thread's CPU time; medians over the rounds, in a
// scratch settings folder.
//
//   bench_library_close [programs] [rounds]     default 200,000 programs, 5 rounds

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "engine/PluginProcessor.h"
#include "library/CloseWrites.h"
#include "library/FileMan.h"
#include "library/LibClass.h"
#include "library/LibraryFile.h"
#include "model/ProgramRecord.h"

namespace
{
juce::MemoryBlock libraryImage (int programs)
{
    juce::MemoryBlock records ((size_t) programs * kProgramRecordSize, true);
    auto* bytes = static_cast<unsigned char*> (records.getData());
    juce::uint32 x = 12345;
    for (size_t i = 0; i < records.getSize(); ++i)
    {
        x = x * 1664525u + 1013904223u;
        bytes[i] = (unsigned char) (x >> 24);
    }
    return LibraryFile::fileImage (records);
}

void pumpUntil (const std::function<bool()>& done)
{
    while (! done())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

// A page that read the default library and holds one program more.
std::unique_ptr<LibClass> changedPage (QuorelAudioProcessor& processor, int seed)
{
    auto page = std::make_unique<LibClass> (&processor);
    page->setBounds (0, 0, 1000, 528);
    page->loadDefaultLibrary();
    pumpUntil ([&] { return ! BusyShade::isBusy (page->busyShade); });

    juce::MemoryBlock extra ((size_t) kProgramRecordSize, true);
    static_cast<unsigned char*> (extra.getData())[100] = (unsigned char) seed;
    static_cast<unsigned char*> (extra.getData())[101] = (unsigned char) (seed >> 8);
    page->list->store.addItem ("Bench " + juce::String (seed), extra);
    return page;
}

struct Times
{
    std::vector<double> wall, cpu;
    void add (double w, double c) { wall.push_back (w); cpu.push_back (c); }
};
} // namespace

int main (int argc, char** argv)
{
    const int programs = argc > 1 ? std::atoi (argv[1]) : LibraryFile::maxRecords - 100;
    const int rounds = argc > 2 ? std::atoi (argv[2]) : 5;

    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("bench-library-close");
    scratch.deleteRecursively();
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
    const auto file = FileMan::DefaultObjectLib();
    const auto image = libraryImage (programs);

    std::printf ("closing the library page with a changed default library of %d programs (%.1f MB), %d rounds\n",
                 programs, (double) image.getSize() / 1e6, rounds);
    Bench::printLoad ("at the start");

    auto& writes = DefaultLibrary::closeWrites();
    const auto reportFailedWrites = [&writes]
    {
        for (const auto& note : writes.takeNotes())
            std::printf ("the write failed: %s\n", note.toRawUTF8());
    };

    Times before, closing, landed, removing, removingUnchanged, removingAsBefore;
    for (int round = 0; round < rounds; ++round)
    {
        file.replaceWithData (image.getData(), image.getSize());

        // Baseline: the write on the message thread, as the old close did it.
        {
            auto page = changedPage (*processor, 2 * round);
            const auto cpu = Bench::threadCpuMicroseconds();
            const auto start = Bench::Clock::now();
            const auto outcome = page->list->store.saveDefaultLibrary (file);
            before.add (Bench::microsecondsSince (start), Bench::threadCpuMicroseconds() - cpu);
            if (! outcome)
                std::printf ("the baseline's write failed: %s\n", outcome.problem.toRawUTF8());
            page.reset();
        }

        file.replaceWithData (image.getData(), image.getSize());

        // Now: the page's destructor, and the write it hands over.
        {
            auto page = changedPage (*processor, 2 * round + 1);
            const auto cpu = Bench::threadCpuMicroseconds();
            const auto start = Bench::Clock::now();
            page.reset();
            closing.add (Bench::microsecondsSince (start), Bench::threadCpuMicroseconds() - cpu);
            writes.waitUntilDone();
            landed.add (Bench::microsecondsSince (start), 0.0);
            reportFailedWrites();
        }

        // The host removes an instance: once with nothing written as its
        // page closed, once right after its page closed with the change.
        for (const bool changed : { false, true })
        {
            file.replaceWithData (image.getData(), image.getSize());
            auto instance = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
            auto page = changedPage (*instance, 2 * round + 1);
            if (! changed)
                page->list->store.modified = false;
            page.reset();
            const auto start = Bench::Clock::now();
            instance.reset();
            (changed ? removing : removingUnchanged).add (Bench::microsecondsSince (start), 0.0);
            writes.waitUntilDone();
            if (changed)
                removingAsBefore.add (Bench::microsecondsSince (start), 0.0);
            reportFailedWrites();
        }
    }

    const double baseline = Bench::median (before.wall) / 1000.0;
    std::printf ("\nmessage thread held by the close (median of %d)\n", rounds);
    Bench::report ("the old close: write on the message thread, wall", baseline, 0.0, "ms");
    Bench::report ("the old close: write on the message thread, CPU", Bench::median (before.cpu) / 1000.0, 0.0, "ms");
    Bench::report ("the page's destructor now, wall", Bench::median (closing.wall) / 1000.0, baseline, "ms");
    Bench::report ("the page's destructor now, CPU", Bench::median (closing.cpu) / 1000.0, Bench::median (before.cpu) / 1000.0, "ms");
    Bench::report ("until the handed-over write has landed, wall", Bench::median (landed.wall) / 1000.0, baseline, "ms");
    std::printf ("\nthe host removes the instance right after the page closed (median of %d)\n", rounds);
    const double unchanged = Bench::median (removingUnchanged.wall) / 1000.0;
    Bench::report ("removing an instance whose page wrote nothing, wall", unchanged, 0.0, "ms");
    Bench::report ("removing the instance while its page's write runs, wall", Bench::median (removing.wall) / 1000.0, unchanged, "ms");
    Bench::report ("as the removal did before: until the write has landed", Bench::median (removingAsBefore.wall) / 1000.0, unchanged, "ms");
    std::printf ("slowest round: old close %.1f ms, destructor now %.2f ms, removal while the write runs %.2f ms\n",
                 *std::max_element (before.wall.begin(), before.wall.end()) / 1000.0,
                 *std::max_element (closing.wall.begin(), closing.wall.end()) / 1000.0,
                 *std::max_element (removing.wall.begin(), removing.wall.end()) / 1000.0);
    Bench::printLoad ("at the end");

    processor.reset();
    scratch.deleteRecursively();
    return 0;
}
