// Whether the host's audio thread waits for the editor: 64-sample blocks at
// 48 kHz (a 1.33 ms budget) on a thread of their own, paced as a sound card
// paces them, each with the host's automation of that block (OSC TYPE of
// both timbres, a knob, now and then PROGRAM) and host MIDI, while the
// instrument turns its knobs on a MIDI input thread of its own, and the
// message thread paints the whole editor again and again (150 % zoom, the
// keyboard panel shown), and the host loads and saves the plug-in's state
// on a thread of its own (a preset recalled, an undo, an autosave), its edit
// controller then reading every value back; beside the same run with the
// editor closed. Runs of both kinds alternate, so that both meet the
// machine's load alike.
//
// A block counts from the host's first parameter change of the block to the
// end of the block callback, as JUCE's VST3 client calls them. Before each
// block the audio thread takes the controller state's lock once, as the
// block callback does, and the wait for it is timed: the longest such wait
// is the longest the audio thread waited for another thread's hold.
//
//   bench_block_while_painting [seconds per run] [rounds]     default 4 s, 3 rounds
//
// With no display the editor is painted into an image (run under xvfb-run -a
// for the real road, the window on the desktop).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <pthread.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "engine/PluginProcessor.h"
#include "tests/support/HostXErrorHandler.h"
#include "window/MainComp.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr double budgetUs = 1e6 * blockSize / sampleRate;

bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// A host's audio thread: priority as high as the system gives a user.
bool raisePriority()
{
    sched_param param {};
    param.sched_priority = sched_get_priority_min (SCHED_FIFO) + 10;
    return pthread_setschedparam (pthread_self(), SCHED_FIFO, &param) == 0;
}

struct RunFigures
{
    std::vector<double> blocksUs;
    std::vector<double> midiUs;
    double longestLockWaitUs = 0.0;
    int paints = 0;
    double paintMs = 0.0;
    int stateLoads = 0, stateSaves = 0;
};

// The host: blocks paced in real time, each with its automation and MIDI.
void playBlocks (QuorelAudioProcessor& p, const std::atomic<bool>& running, std::vector<double>& durations,
                 double& longestLockWaitUs, bool& realtime)
{
    realtime = raisePriority();
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    const int osc1TypeA = p.internalToHost[28], osc1TypeB = p.internalToHost[108];
    const int cutoff = p.internalToHost[47], program = p.internalToHost[kParamProgram];

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
    auto due = Clock::now();
    for (int n = 0; running; ++n)
    {
        audio.clear();
        midi.clear();
        if (n % 8 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (n / 8) % 128), 0);
        if (n % 100 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
        if (n % 100 == 50)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

        {
            const auto asked = Bench::Clock::now();
            const juce::ScopedLock probe (p.midiState.stateLock);
            longestLockWaitUs = std::max (longestLockWaitUs, Bench::microsecondsSince (asked));
        }

        const auto start = Bench::Clock::now();
        if (n % 2 == 0)
            p.setParameter (cutoff, (float) ((n / 2) % 128) / 127.0f);
        if (n % 4 == 0)
            p.setParameter (osc1TypeA, (float) ((n / 4) % 128) / 138.0f);
        if (n % 16 == 0)
            p.setParameter (osc1TypeB, (float) ((n / 16) % 128) / 138.0f);
        if (n % 375 == 0)
            p.setParameter (program, (float) ((n / 375) % 300) / 299.0f);
        p.processBlock (audio, midi);
        durations.push_back (Bench::microsecondsSince (start));

        due += period;
        const auto now = Clock::now();
        if (due < now)
            due = now;
        std::this_thread::sleep_until (due);
    }
}

// The instrument: a knob turned every 2 ms, its OSC 1 TYPE every 10 ms.
void turnKnobs (QuorelAudioProcessor& p, const std::atomic<bool>& running, std::vector<double>& durations)
{
    auto& state = p.midiState;
    for (int n = 0; running; ++n)
    {
        const bool type = n % 5 == 0;
        const auto bytes = state.ParamChangeMessage (type ? 28 : 47, type ? (n / 5) % 128 : n % 128);
        const juce::MidiMessage message (bytes.getRawDataPointer(), bytes.size());
        const auto start = Bench::Clock::now();
        state.handleIncomingMidiMessage (nullptr, message);
        durations.push_back (Bench::microsecondsSince (start));
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

// The host: its project's state saved and loaded every 100 ms, as an undo,
// a preset recalled or an autosave does while it plays; after each load its
// edit controller reads every value back.
void loadAndSaveStates (QuorelAudioProcessor& p, const std::atomic<bool>& running, RunFigures& f)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    ++f.stateSaves;
    for (int n = 0; running; ++n)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        if (n % 3 == 2)
        {
            saved.reset();
            p.getStateInformation (saved);
            ++f.stateSaves;
            continue;
        }
        p.setStateInformation (saved.getData(), (int) saved.getSize());
        p.hostReadsEveryValue (true);
        for (auto* parameter : p.getParameters())
            (void) parameter->getValue();
        p.hostReadsEveryValue (false);
        ++f.stateLoads;
    }
}

void repaintAll (juce::Component& c)
{
    c.repaint();
    for (auto* child : c.getChildren())
        repaintAll (*child);
}

// One run: the blocks and the knobs for `seconds`, the editor open and
// painting whole, again and again, or closed.
RunFigures run (QuorelAudioProcessor& p, bool painting, double seconds, bool& realtime)
{
    RunFigures f;
    f.blocksUs.reserve ((size_t) (seconds * sampleRate / blockSize) + 1000);
    f.midiUs.reserve ((size_t) (seconds * 600) + 100);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Image canvas;
    if (painting)
    {
        editor.reset (p.createEditorIfNeeded());
        auto* main = dynamic_cast<MainComp*> (editor->getChildComponent (0));
        if (main != nullptr)
        {
            main->CornerActH (324, 945.0f);   // 150 %: the panel 630 x 1.5 high
            main->ToggleKeyboard();
        }
        editor->setVisible (true);
        if (haveDisplay())
            editor->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        // The window takes its new height from a change message.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        if (editor->getPeer() == nullptr)
            canvas = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    }

    std::atomic<bool> running { true };
    std::thread audio ([&] { playBlocks (p, running, f.blocksUs, f.longestLockWaitUs, realtime); });
    std::thread midi ([&] { turnKnobs (p, running, f.midiUs); });
    std::thread states ([&] { loadAndSaveStates (p, running, f); });

    const auto end = Bench::Clock::now() + std::chrono::duration_cast<Bench::Clock::duration> (std::chrono::duration<double> (seconds));
    while (Bench::Clock::now() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        if (editor == nullptr)
            continue;

        const auto start = Bench::Clock::now();
        repaintAll (*editor);
        if (auto* peer = editor->getPeer())
        {
            peer->performAnyPendingRepaintsNow();
        }
        else
        {
            juce::Graphics g (canvas);
            editor->paintEntireComponent (g, true);
        }
        f.paintMs += Bench::microsecondsSince (start) * 1e-3;
        ++f.paints;
    }

    running = false;
    audio.join();
    midi.join();
    states.join();

    if (editor != nullptr)
    {
        p.editorBeingDeleted (editor.get());
        editor.reset();
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    return f;
}

double percentile (std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    return v[(size_t) std::min ((double) v.size() - 1, q * (double) (v.size() - 1))];
}

double longest (const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::max_element (v.begin(), v.end());
}

size_t overBudget (const std::vector<double>& v)
{
    return (size_t) std::count_if (v.begin(), v.end(), [] (double us) { return us > budgetUs; });
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max (0.5, std::atof (argv[1])) : 4.0;
    const int rounds = argc > 2 ? std::max (1, std::atoi (argv[2])) : 3;

    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::createTempFile ("quorel-bench-painting");
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
    if (haveDisplay())
        HostXErrorHandler::install();

    Bench::printLoad ("before");
    {
        QuorelAudioProcessor processor (QuorelEdition::instrument);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.midiState.aboutShownOnce = true;   // the about panel would cover the editor

        RunFigures painting, closed;
        bool realtime = false;
        for (int r = 0; r < rounds; ++r)
            for (const bool open : { r % 2 == 0, r % 2 != 0 })
            {
                auto f = run (processor, open, seconds, realtime);
                auto& into = open ? painting : closed;
                into.blocksUs.insert (into.blocksUs.end(), f.blocksUs.begin(), f.blocksUs.end());
                into.midiUs.insert (into.midiUs.end(), f.midiUs.begin(), f.midiUs.end());
                into.paints += f.paints;
                into.paintMs += f.paintMs;
                into.stateLoads += f.stateLoads;
                into.stateSaves += f.stateSaves;
                into.longestLockWaitUs = std::max (into.longestLockWaitUs, f.longestLockWaitUs);
            }

        std::printf ("%d-sample blocks at %.0f Hz (a %.0f us budget), paced, on a thread of their own (%s priority);\n"
                     "the host's automation with every block, the instrument's knobs every 2 ms, the host's state\n"
                     "loaded or saved every 100 ms (%d loads, %d saves); %d runs of %.1f s each way\n",
                     blockSize, sampleRate, budgetUs, realtime ? "real-time" : "normal: no real-time priority allowed",
                     painting.stateLoads + closed.stateLoads, painting.stateSaves + closed.stateSaves, rounds, seconds);
        std::printf ("editor at 150 %% with the keyboard panel, painted whole %d times (%.1f ms a paint)%s\n",
                     painting.paints, painting.paints > 0 ? painting.paintMs / painting.paints : 0.0,
                     haveDisplay() ? "" : ", into an image (no display)");
        std::printf ("%-40s %12s %12s\n", "", "painting", "closed");
        std::printf ("%-40s %12zu %12zu\n", "blocks", painting.blocksUs.size(), closed.blocksUs.size());
        std::printf ("%-40s %12.1f %12.1f\n", "median block (us)", percentile (painting.blocksUs, 0.5), percentile (closed.blocksUs, 0.5));
        std::printf ("%-40s %12.1f %12.1f\n", "99.9th percentile block (us)", percentile (painting.blocksUs, 0.999),
                     percentile (closed.blocksUs, 0.999));
        std::printf ("%-40s %12zu %12zu\n", "blocks over the budget", overBudget (painting.blocksUs), overBudget (closed.blocksUs));
        std::printf ("%-40s %12.1f %12.1f\n", "longest instrument message (us)", longest (painting.midiUs), longest (closed.midiUs));
        std::printf ("%-40s %12.1f %12.1f\n", "longest lock wait, audio thread (us)", painting.longestLockWaitUs,
                     closed.longestLockWaitUs);
        Bench::printLoad ("after");

        const double x = longest (painting.blocksUs), y = longest (closed.blocksUs);
        std::printf ("longest block: painting %.0f us, closed %.0f us, ratio %.2f\n", x, y, y > 0.0 ? x / y : 0.0);
        std::printf ("blocks over budget: painting %zu, closed %zu; 99.9th percentile: painting %.0f us, closed %.0f us; "
                     "longest lock wait %.0f us\n",
                     overBudget (painting.blocksUs), overBudget (closed.blocksUs), percentile (painting.blocksUs, 0.999),
                     percentile (closed.blocksUs, 0.999), std::max (painting.longestLockWaitUs, closed.longestLockWaitUs));
    }
    scratch.deleteRecursively();
    return 0;
}
