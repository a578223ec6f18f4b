// What the plug-in holds in a host's process, through the VST3 bundles loaded
// as a host loads them, beside the baseline bundle (bench/baseline: a trivial
// JUCE plug-in of the same 1258 parameters with an empty editor of the same
// size): the resident memory and the heap in use at each stage of a session,
//   start            the host alone, nothing loaded
//   instance         the module loaded, an instance made and prepared
//   editor open      its editor window shown and painted (1.5 s of the
//                    message loop: the about panel comes and goes)
//   editor closed
//   destroyed        the last instance destroyed (the module stays loaded,
//                    as hosts keep it)
//   trimmed          the same after malloc_trim: what the C library keeps
//                    free for reuse is given back, what remains is held
// and what N instances hold in one host (8 by default, as in a project
// with a track for each part), in a process of their own:
//   N instances      N instances made and prepared
//   N editors closed each one's editor opened, painted and closed in turn
//   N destroyed      all of them destroyed
// Each bundle runs in a fresh process of its own, several times; the figures
// are the medians of the growth since the start. Needs a display (run under
// xvfb-run -a).
//
//   bench_memory [runs] [N]  default 3 runs, 8 instances
//   bench_memory --child instrument|control|baseline [STAGE]
//                           one run, printing each stage; with STAGE it ends
//                           at once after that stage, all still held (to run
//                           under a heap profiler such as heaptrack), and
//                           first prints what holds the resident memory,
//                           mapping by mapping
//   bench_memory --instances N instrument|control|baseline [STAGE]
//                           the same for N instances

#include "BenchSupport.h"
#include "HostedBench.h"

#include <malloc.h>

#include <cstdlib>
#include <map>
#include <string>

namespace
{
const char* const stages[] = { "start", "instance", "editor open", "editor closed", "destroyed", "trimmed" };
const char* const manyStages[] = { "start", "N instances", "N editors closed", "N destroyed" };

long residentKilobytes()
{
    long kb = 0;
    if (auto* f = std::fopen ("/proc/self/status", "r"))
    {
        char line[256];
        while (std::fgets (line, sizeof (line), f) != nullptr)
            if (std::sscanf (line, "VmRSS: %ld kB", &kb) == 1)
                break;
        std::fclose (f);
    }
    return kb;
}

long heapKilobytes()
{
    const auto info = mallinfo2();
    return (long) ((info.uordblks + info.hblkhd) / 1024);
}

// A child may be told to stop dead after a stage, everything still held,
// for a heap profiler to list what holds the memory at that point.
std::string stopAfter;

// What holds the resident memory, summed by what is mapped (/proc/self/smaps):
// each file (the modules' code and embedded data), the main heap, the malloc
// arenas of other threads (glibc gives each a 64 MB-aligned heap) and other
// anonymous memory by the size of its mapping (thread stacks: 8 MB). Printed
// to stderr for the stage a child stops after.
void printResidentByMapping()
{
    constexpr unsigned long arenaAlignment = 64ul << 20;
    std::map<std::string, long> byName;
    if (auto* f = std::fopen ("/proc/self/smaps", "r"))
    {
        char line[1024];
        std::string current;
        while (std::fgets (line, sizeof (line), f) != nullptr)
        {
            unsigned long from = 0, to = 0;
            char path[768] {};
            long kb = 0;
            if (std::sscanf (line, "%lx-%lx %*s %*s %*s %*s %767[^\n]", &from, &to, path) >= 2)
                current = path[0] != 0                ? std::string (path)
                        : from % arenaAlignment == 0 ? std::string ("[malloc arenas of other threads]")
                                                      : "[anonymous, " + std::to_string ((to - from) >> 10) + " kB mappings]";
            else if (std::sscanf (line, "Rss: %ld kB", &kb) == 1)
                byName[current] += kb;
        }
        std::fclose (f);
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [name, kb] : byName)
        if (kb >= 256)
            sorted.emplace_back (kb, name);
    std::sort (sorted.rbegin(), sorted.rend());
    std::fprintf (stderr, "resident memory by mapping (256 kB or more):\n");
    for (const auto& [kb, name] : sorted)
        std::fprintf (stderr, "%10.1f MB  %s\n", (double) kb / 1024.0, name.c_str());
}

void printStage (const char* stage)
{
    std::printf ("%s|%ld|%ld\n", stage, residentKilobytes(), heapKilobytes());
    std::fflush (stdout);
    if (stopAfter == stage)
    {
        printResidentByMapping();
        std::_Exit (0);
    }
}

int child (const std::string& which)
{
    HostKit::prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;
    HostedBench::Scene scene (false);
    const auto bundle = which == "instrument" ? HostedBench::instrumentBundle()
                      : which == "control"    ? HostedBench::controlBundle()
                                              : HostedBench::baselineBundle();
    HostKit::pumpMessages (100);
    printStage (stages[0]);

    auto instance = HostedBench::create (HostedBench::describe (bundle));
    instance->prepareToPlay (48000.0, 256);
    HostKit::pumpMessages (300);
    printStage (stages[1]);
    {
        HostKit::EditorWindow window (*instance, "memory");
        HostKit::pumpMessages (1500);
        printStage (stages[2]);
    }
    HostKit::pumpMessages (300);
    printStage (stages[3]);

    instance->releaseResources();
    instance.reset();
    HostKit::pumpMessages (300);
    printStage (stages[4]);
    malloc_trim (0);
    printStage (stages[5]);
    return 0;
}

int manyChild (int count, const std::string& which)
{
    HostKit::prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;
    HostedBench::Scene scene (false);
    const auto type = HostedBench::describe (which == "instrument" ? HostedBench::instrumentBundle()
                                             : which == "control"  ? HostedBench::controlBundle()
                                                                    : HostedBench::baselineBundle());
    HostKit::pumpMessages (100);
    printStage (manyStages[0]);

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    for (int i = 0; i < count; ++i)
    {
        instances.push_back (HostedBench::create (type));
        instances.back()->prepareToPlay (48000.0, 256);
    }
    HostKit::pumpMessages (300);
    printStage (manyStages[1]);

    for (auto& instance : instances)
    {
        HostKit::EditorWindow window (*instance, "memory");
        HostKit::pumpMessages (500);
    }
    HostKit::pumpMessages (300);
    printStage (manyStages[2]);

    for (auto& instance : instances)
        instance->releaseResources();
    instances.clear();
    HostKit::pumpMessages (300);
    printStage (manyStages[3]);
    return 0;
}

// Growth since the start, by stage: resident and heap kilobytes, one sample a run.
struct Growth
{
    std::map<std::string, std::vector<double>> resident, heap;
};

// One run of a child: `--child which`, or `--instances N which` with N > 0.
void run (const std::string& which, Growth& into, int instances = 0)
{
    juce::ChildProcess process;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const auto args = instances > 0 ? juce::StringArray { self, "--instances", juce::String (instances), which.c_str() }
                                    : juce::StringArray { self, "--child", which.c_str() };
    if (! process.start (args, juce::ChildProcess::wantStdOut))
        return;
    long startResident = 0, startHeap = 0;
    for (const auto& line : juce::StringArray::fromLines (process.readAllProcessOutput()))
    {
        const auto fields = juce::StringArray::fromTokens (line, "|", {});
        if (fields.size() != 3)
            continue;
        const auto stage = fields[0].toStdString();
        const long resident = fields[1].getLargeIntValue(), heap = fields[2].getLargeIntValue();
        if (stage == stages[0])
        {
            startResident = resident;
            startHeap = heap;
        }
        into.resident[stage].push_back ((double) (resident - startResident) / 1024.0);
        into.heap[stage].push_back ((double) (heap - startHeap) / 1024.0);
    }
}

template <size_t numStages>
void printTable (std::map<std::string, Growth>& growth, const char* const (&stageNames)[numStages], int instances)
{
    std::printf ("%-18s %24s %24s %24s\n", "", "instrument edition", "control edition", "baseline");
    std::printf ("%-18s %12s %11s %12s %11s %12s %11s\n", "stage", "resident", "heap", "resident", "heap", "resident", "heap");
    for (const char* stage : stageNames)
    {
        std::printf ("%-18s", juce::String (stage).replace ("N ", juce::String (instances) + " ").toRawUTF8());
        for (const char* which : { "instrument", "control", "baseline" })
        {
            auto& g = growth[which];
            std::printf (" %12.1f %11.1f", Bench::median (g.resident[stage]), Bench::median (g.heap[stage]));
        }
        std::printf ("\n");
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc >= 3 && std::string (argv[1]) == "--child")
    {
        stopAfter = argc >= 4 ? argv[3] : "";
        return child (argv[2]);
    }

    if (argc >= 4 && std::string (argv[1]) == "--instances")
    {
        stopAfter = argc >= 5 ? argv[4] : "";
        return manyChild (std::max (1, std::atoi (argv[2])), argv[3]);
    }

    const int runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 3;
    const int instances = argc > 2 ? std::max (1, std::atoi (argv[2])) : 8;
    std::map<std::string, Growth> growth, manyGrowth;
    Bench::printLoad ("at the start");
    for (int r = 0; r < runs; ++r)
        for (const char* which : { "instrument", "control", "baseline" })
        {
            run (which, growth[which]);
            run (which, manyGrowth[which], instances);
        }

    std::printf ("memory through the VST3 bundles, growth since the host's start in MB, medians of %d fresh processes\n",
                 runs);
    printTable (growth, stages, 1);
    std::printf ("\n%d instances in one host, each editor opened and closed in turn\n", instances);
    printTable (manyGrowth, manyStages, instances);
    Bench::printLoad ("at the end");
    return 0;
}
