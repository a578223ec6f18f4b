// What a host pays for the processor, through the VST3 bundles loaded as a
// host loads them, beside the baseline bundle (bench/baseline: a trivial JUCE
// plug-in with the same 1258 parameters, the same JUCE and VST3 client), the
// instances alternating in one process:
//   - creating an instance, and destroying it: as the module's only instance
//     (JUCE inside the module shuts down with it) and beside another one;
//     with the X display (the module's JUCE connects to it again for each
//     only instance, which takes far longer than the rest) and, in a process
//     of its own, without one, as a host that scans or validates plug-ins on
//     a machine with no display pays it;
//   - saving and restoring the state (the baseline's has the same size);
//   - the block callback as the host calls it: 256 samples at 48 kHz, a
//     running transport, a host note every 16 blocks; first with no
//     instrument connected (the ports closed: the plug-in's work is what the
//     baseline's is, plus its host-note take), then set up for the simulated
//     instrument (ports open, MIDI clock on), where the product's clock and
//     forwarded notes go out as with an instrument connected.
// Each figure is the median of its rounds.
//
//   bench_processor [rounds] [--blocks] [--closed|--connected]
//       default 30 rounds, 500 blocks per round and instance; --blocks: the
//       blocks alone, --closed or --connected: one of the two scenes alone
//       (for a profiler or a callgrind count)
//   bench_processor --lifetime-without-display [rounds]
//       creating and destroying alone, in this process, which is given a
//       display where no X server runs (JUCE takes :0 when DISPLAY is unset,
//       and on a shared machine someone's server may run there)

#include "BenchSupport.h"
#include "HostedBench.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256, blocksPerRound = 500;

class Transport final : public juce::AudioPlayHead
{
public:
    Transport()
    {
        position.setBpm (120.0);
        position.setIsPlaying (true);
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
    }
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

struct Kind
{
    std::string name;
    juce::PluginDescription type;
};

// Samples of one figure for each kind of instance.
using Samples = std::map<std::string, std::vector<double>>;

// A running instance for the block rounds.
struct Player
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    Transport transport;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
    juce::int64 block = 0;

    explicit Player (const juce::PluginDescription& type) : instance (HostedBench::create (type, sampleRate, blockSize))
    {
        instance->setPlayHead (&transport);
        instance->prepareToPlay (sampleRate, blockSize);
        audio.clear();
    }

    ~Player()
    {
        instance->releaseResources();
        instance->setPlayHead (nullptr);
    }

    void playBlock()
    {
        transport.position.setTimeInSamples (block * blockSize);
        transport.position.setPpqPosition ((double) (block * blockSize) * 2.0 / sampleRate);
        midi.clear();
        if (block % 16 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + (int) (block / 16) % 12, (juce::uint8) 100), 17);
        else if (block % 16 == 8)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60 + (int) (block / 16) % 12), 17);
        instance->processBlock (audio, midi);
        ++block;
    }
};

void reportAgainstBaseline (const char* what, const Samples& samples, const std::string& kind, const char* unit,
                            double scale = 1.0)
{
    Bench::report ((std::string (what) + " (" + kind + ")").c_str(), Bench::median (samples.at (kind)) * scale,
                   Bench::median (samples.at ("baseline")) * scale, unit);
}

// Calls each (kind) for every kind, in a different order each round, so that
// no kind always follows the same one.
template <typename Each>
void inTurn (const std::vector<Kind>& kinds, int round, Each&& each)
{
    for (size_t k = 0; k < kinds.size(); ++k)
        each (kinds[(k + (size_t) round) % kinds.size()]);
}

bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// The CPU time every thread of the process has used, in microseconds: work
// an instance starts on threads of its own counts too.
double processCpuMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e6 + (double) t.tv_nsec * 1e-3;
}

void measureLifetime (const std::vector<Kind>& kinds, int rounds, const char* display)
{
    Samples createAlone, destroyAlone, cpuAlone, createBeside, destroyBeside, cpuBeside;
    auto lifetimes = [&] (Samples& create, Samples& destroy, Samples& cpu)
    {
        for (int r = 0; r < rounds; ++r)
            inTurn (kinds, r, [&] (const Kind& kind)
            {
                std::unique_ptr<juce::AudioPluginInstance> instance;
                const double cpuStart = processCpuMicroseconds();
                create[kind.name].push_back (Bench::microseconds ([&] { instance = HostedBench::create (kind.type); }));
                destroy[kind.name].push_back (Bench::microseconds ([&] { instance.reset(); }));
                // What the instance left running on other threads finishes
                // meanwhile and is counted with it.
                juce::Thread::sleep (50);
                cpu[kind.name].push_back (processCpuMicroseconds() - cpuStart);
            });
    };

    lifetimes (createAlone, destroyAlone, cpuAlone);
    {
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> keepers;
        for (const auto& kind : kinds)
            keepers.push_back (HostedBench::create (kind.type));
        lifetimes (createBeside, destroyBeside, cpuBeside);
    }

    std::printf ("\ncreating and destroying instances, %s (wall times, and the CPU time of every\n"
                 "thread of the process for both and 50 ms after)\n", display);
    for (const char* kind : { "instrument", "control" })
    {
        std::printf ("\n");
        reportAgainstBaseline ("create, the module's only instance", createAlone, kind, "ms", 1e-3);
        reportAgainstBaseline ("destroy, the module's only instance", destroyAlone, kind, "ms", 1e-3);
        reportAgainstBaseline ("  CPU time of both, every thread", cpuAlone, kind, "ms", 1e-3);
        reportAgainstBaseline ("create, beside another instance", createBeside, kind, "ms", 1e-3);
        reportAgainstBaseline ("destroy, beside another instance", destroyBeside, kind, "ms", 1e-3);
        reportAgainstBaseline ("  CPU time of both, every thread", cpuBeside, kind, "ms", 1e-3);
    }
}

void measureStateAndBlocks (const std::vector<Kind>& kinds, int rounds, bool withState, const char* scene)
{
    std::map<std::string, std::unique_ptr<Player>> players;
    for (const auto& kind : kinds)
        players[kind.name] = std::make_unique<Player> (kind.type);

    Samples save, restore, blocks;
    for (int r = 0; r < rounds; ++r)
        inTurn (kinds, r, [&] (const Kind& kind)
        {
            auto& player = *players[kind.name];
            if (withState)
            {
                juce::MemoryBlock state;
                save[kind.name].push_back (Bench::microseconds ([&] { player.instance->getStateInformation (state); }));
                restore[kind.name].push_back (Bench::microseconds ([&]
                {
                    player.instance->setStateInformation (state.getData(), (int) state.getSize());
                }));
            }
            blocks[kind.name].push_back (Bench::microsecondsEach (blocksPerRound, [&] (int) { player.playBlock(); }));
        });

    if (withState)
    {
        std::printf ("\n");
        for (const char* kind : { "instrument", "control" })
        {
            reportAgainstBaseline ("save the state", save, kind, "us");
            reportAgainstBaseline ("restore the state", restore, kind, "us");
        }
    }
    std::printf ("\nblock callback, %s\n", scene);
    reportAgainstBaseline ("block callback", blocks, "instrument", "us");
    reportAgainstBaseline ("block callback", blocks, "control", "us");
}

// A display name where no X server runs: JUCE's connection fails at once,
// as on a machine without a display.
juce::String missingDisplay()
{
    for (int n = 5000;; ++n)
        if (! juce::File ("/tmp/.X11-unix/X" + juce::String (n)).exists() && ! juce::File ("/tmp/.X" + juce::String (n) + "-lock").exists())
            return ":" + juce::String (n);
}

// The lifetime figures of a process of its own with no display, as it
// prints them.
void measureLifetimeWithoutDisplay (int rounds)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { "env", "DISPLAY=" + missingDisplay(), self, "--lifetime-without-display",
                                           juce::String (rounds) },
                       juce::ChildProcess::wantStdOut))
    {
        std::printf ("\n(could not start the run without a display)\n");
        return;
    }
    const auto output = child.readAllProcessOutput().trimEnd();
    if (child.getExitCode() != 0 || output.isEmpty())
        std::printf ("\n(the run without a display ended with %u)\n", child.getExitCode());
    for (const auto& line : juce::StringArray::fromLines (output))
        if (! line.startsWith ("ALSA lib"))
            std::printf ("%s\n", line.toRawUTF8());
}

std::vector<Kind> bundleKinds()
{
    return {
        { "instrument", HostedBench::describe (HostedBench::instrumentBundle()) },
        { "control", HostedBench::describe (HostedBench::controlBundle()) },
        { "baseline", HostedBench::describe (HostedBench::baselineBundle()) },
    };
}
} // namespace

int main (int argc, char** argv)
{
    int rounds = 30;
    bool blocksOnly = false, closed = true, connected = true, lifetimeOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--blocks")
            blocksOnly = true;
        else if (a == "--closed")
            connected = false;
        else if (a == "--connected")
            closed = false;
        else if (a == "--lifetime-without-display")
            lifetimeOnly = true;
        else
            rounds = std::max (3, std::atoi (argv[i]));
    }

    HostKit::prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;

    if (lifetimeOnly)
    {
        HostedBench::Scene scene (false);
        measureLifetime (bundleKinds(), rounds, "with no display");
        std::fflush (stdout);
        return 0;
    }

    const auto kinds = bundleKinds();
    std::printf ("processor through the VST3 bundles, beside the baseline bundle (a trivial JUCE plug-in of the same\n"
                 "1258 parameters): %d rounds, medians\n", rounds);
    Bench::printLoad ("at the start");
    if (closed)
    {
        HostedBench::Scene scene (false);
        if (! blocksOnly)
        {
            if (haveDisplay())
                measureLifetime (kinds, rounds, "with an X display");
            measureLifetimeWithoutDisplay (rounds);
        }
        measureStateAndBlocks (kinds, rounds, ! blocksOnly, "no instrument connected (the ports closed)");
    }
    if (connected)
    {
        HostedBench::Scene scene (true);
        measureStateAndBlocks (kinds, rounds, false, "the instrument connected, MIDI clock on: the product's clock runs for every\n"
                                                     "sample and sends, and its host notes go out, where the baseline does nothing");
    }
    Bench::printLoad ("at the end");
    return 0;
}
