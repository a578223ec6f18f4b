/*
 * Puts each plug-in bundle through repeated insertion and removal, using two threads. On the
 * message thread, runInserts creates and activates a plug-in, hands it to PatternAudio through a
 * one-slot command, and redraws and dispatches messages until enough cycles have run; a second
 * command takes the plug-in back before it is destroyed. PatternHost is shared by both threads: it
 * receives the plug-in's calls, queues parameter changes between processor and controller, and
 * records calls made from the wrong thread. Its processLock is the outer lock; the others are held
 * briefly, with no plug-in call made under them.
 */
#include "ArdourPattern.h"

#include "DirectVst3.h"
#include "VirtualMidiHub.h"
#include "Watchdog.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <execinfo.h>
#include <iostream>
#include <unistd.h>
#include <map>
#include <mutex>
#include <thread>

namespace HostKit
{
namespace
{
juce::String threadName()
{
    char name[32] = {};
    pthread_getname_np (pthread_self(), name, sizeof (name));
    return name;
}

// The host's side of the plug-in's calls.
class PatternHost final : public DirectHost
{
public:
    // Takes the constructing thread as the message thread, so it must be built there.
    explicit PatternHost (Watchdog& w) : watchdog (w), messageThread (std::this_thread::get_id()) {}

    // Held around every audio cycle and every answer to a restart.
    std::mutex processLock;
    // The plug-in inserted; changed on the message thread under processLock.
    DirectVst3* current = nullptr;

    // Returns only when the restart has been answered, whichever thread calls. A caller that
    // already holds processLock, as the audio thread does for a whole cycle, never gets its
    // answer: the message thread waits in answer for the lock that the caller keeps. That is the
    // freeze the watchdog ends the run for.
    void restartComponent (int flags) override
    {
        if (std::this_thread::get_id() == messageThread)
        {
            answer (flags);
            return;
        }
        violation ("restartComponent (" + juce::String (flags) + ") from thread \"" + threadName() + "\"");
        // The request can live on this stack because callFunctionOnMessageThread blocks until the
        // lambda has run.
        struct Request { PatternHost* host; int flags; } request { this, flags };
        juce::MessageManager::getInstance()->callFunctionOnMessageThread (
            [] (void* r) -> void*
            {
                auto& req = *static_cast<Request*> (r);
                req.host->answer (req.flags);
                return nullptr;
            },
            &request);
    }

    void beginEdit (juce::uint32 id) override { expectMessageThread ("beginEdit", id); }
    void endEdit (juce::uint32 id) override { expectMessageThread ("endEdit", id); }
    void performEdit (juce::uint32 id, double value) override
    {
        // A call from the wrong thread is recorded, but the edit still goes through.
        expectMessageThread ("performEdit", id);
        // The host hands an edit to the processor with the next block.
        const std::lock_guard<std::mutex> g (changesLock);
        toProcessor.push_back ({ id, value });
        lane[id] = value;
    }

    // ---- The audio thread's side --------------------------------------------------------------
    std::vector<DirectVst3::Change> takeEdits()
    {
        const std::lock_guard<std::mutex> g (changesLock);
        return std::exchange (toProcessor, {});
    }

    // A block's output parameter changes: the lanes record them, and the
    // message thread updates the edit controller with them, as a host's GUI does.
    void outputChanges (const std::vector<DirectVst3::Change>& changes)
    {
        // Runs after process has returned, never inside it, so a performEdit during the block can
        // take changesLock itself.
        const std::lock_guard<std::mutex> g (changesLock);
        for (const auto& c : changes)
        {
            lane[c.id] = c.value;
            toController.push_back (c);
        }
        outputReports += (int) changes.size();
    }

    // ---- The message thread's side ----------------------------------------------------------------
    void updateController()
    {
        // Swapped out under the lock and applied without it: a controller that answers a new value
        // with performEdit would otherwise lock changesLock twice on this thread.
        std::vector<DirectVst3::Change> changes;
        {
            const std::lock_guard<std::mutex> g (changesLock);
            changes.swap (toController);
        }
        if (current != nullptr)
            for (const auto& c : changes)
                current->setControllerValue (c.id, c.value);
    }

    // Drops what is still queued for the plug-in just removed. The next one may use the same
    // parameter ids and would otherwise receive those values.
    void forget()
    {
        const std::lock_guard<std::mutex> g (changesLock);
        toProcessor.clear();
        toController.clear();
    }

    std::vector<juce::String> violations()
    {
        const std::lock_guard<std::mutex> g (violationLock);
        return found;
    }

    int restarts = 0, latency = 0, outputReports = 0;

private:
    // Runs on the message thread, directly or through restartComponent's handover. processLock is
    // not recursive, so this thread must not hold it while calling anything that leads back to
    // restartComponent.
    void answer (int flags)
    {
        const Watchdog::Call call (watchdog, "answering restartComponent on the message thread, under the process lock");
        const std::lock_guard<std::mutex> g (processLock);
        ++restarts;
        // While a plug-in is being created or first activated, current is still null, so its
        // restart is counted but no latency is read.
        if (current != nullptr && (flags & DirectVst3::latencyChanged) != 0)
            latency = current->latencySamples();
    }

    void expectMessageThread (const char* call, juce::uint32 id)
    {
        if (std::this_thread::get_id() != messageThread)
            violation (juce::String (call) + " (" + juce::String (id) + ") from thread \"" + threadName() + "\"");
    }

    void violation (const juce::String& what)
    {
        const std::lock_guard<std::mutex> g (violationLock);
        if (found.size() < 20)
            found.push_back (what);
    }

    Watchdog& watchdog;
    const std::thread::id messageThread;
    std::mutex changesLock, violationLock;
    // toProcessor carries the controller's edits to the next block, toController a block's reports
    // to updateController; changesLock guards both, and lane too.
    std::vector<DirectVst3::Change> toProcessor, toController;
    std::map<juce::uint32, double> lane;
    std::vector<juce::String> found;
};

// The host's audio thread: one cycle a block's time, under the process lock.
class PatternAudio
{
public:
    PatternAudio (PatternHost& h, Watchdog& w, const ArdourPatternOptions& o) : host (h), watchdog (w), options (o)
    {
        thread = std::thread ([this] { run(); });
    }

    ~PatternAudio()
    {
        running = false;
        thread.join();
    }

    // Message thread: the next cycle takes it in (deactivating and
    // activating it again), or lets it go (deactivating it).
    void insert (DirectVst3* plugin)
    {
        // The previous plug-in must have been let go first, as cycle overwrites held without
        // deactivating it. Zeroing cycles makes cyclesRun count for this plug-in alone.
        const std::lock_guard<std::mutex> g (commandLock);
        incoming = plugin;
        command = Command::insert;
        cycles = 0;
    }

    void remove()
    {
        const std::lock_guard<std::mutex> g (commandLock);
        // There is one slot, so a removal sent before the insert was taken up would replace it;
        // runInserts waits for at least one cycle in between.
        command = Command::remove;
    }

    int cyclesRun() const { return cycles.load(); }
    bool holdsNone() const { return held.load() == nullptr; }

private:
    enum class Command { none, insert, remove };

    void run()
    {
        pthread_setname_np (pthread_self(), "audio");
        const auto period = std::chrono::duration<double> (options.blockSize / options.sampleRate);
        auto due = std::chrono::steady_clock::now();
        double ppq = 0.0;
        while (running)
        {
            cycle (ppq);
            ppq += options.blockSize / options.sampleRate * 2.0;   // 120 bpm
            // due moves on by whole periods whatever the time is, so after a late cycle the next
            // ones run without sleeping until they have caught up.
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (due);
        }
    }

    void cycle (double ppq)
    {
        const Watchdog::Call call (watchdog, "an audio cycle, holding the process lock");
        const std::lock_guard<std::mutex> g (host.processLock);

        Command now;
        DirectVst3* plugin;
        {
            const std::lock_guard<std::mutex> c (commandLock);
            now = std::exchange (command, Command::none);
            plugin = incoming;
        }

        if (now == Command::insert)
        {
            // Ardour configures a new insert on its process thread at the
            // first cycle after it: deactivate, set up, activate again.
            {
                const Watchdog::Call c (watchdog, "setActive (false) on the audio thread, at the first cycle after the insert");
                plugin->setProcessing (false);
                plugin->setActive (false);
            }
            const Watchdog::Call c (watchdog, "setActive (true) on the audio thread");
            // VST3 takes a new setup only while the component is inactive, so this has to stand
            // between the two setActive calls.
            plugin->setupProcessing (options.sampleRate, options.blockSize);
            plugin->setActive (true);
            plugin->setProcessing (true);
            held = plugin;
        }
        else if (now == Command::remove && held.load() != nullptr)
        {
            const Watchdog::Call c (watchdog, "setActive (false) on the audio thread, for the removal");
            held.load()->setProcessing (false);
            held.load()->setActive (false);
            // Cleared last, because holdsNone then lets the message thread go on towards
            // destroying the plug-in.
            held = nullptr;
        }

        if (auto* p = held.load())
        {
            const Watchdog::Call c (watchdog, "process");
            // takeEdits finishes before process starts and outputChanges begins after it, each
            // with its own short lock, so of PatternHost's locks only processLock is held while
            // the plug-in works.
            host.outputChanges (p->process (options.blockSize, host.takeEdits(), true, ppq));
            ++cycles;
        }
    }

    PatternHost& host;
    Watchdog& watchdog;
    const ArdourPatternOptions& options;
    std::mutex commandLock;
    Command command = Command::none;
    DirectVst3* incoming = nullptr;
    std::atomic<DirectVst3*> held { nullptr };
    std::atomic<int> cycles { 0 };
    std::atomic<bool> running { true };
    std::thread thread;
};

// The message thread waits as a GUI does: it redraws in chunks longer than
// an audio cycle, and between them takes its messages.
template <typename Done>
bool waitOnMessageThread (Watchdog& watchdog, PatternHost& host, const ArdourPatternOptions& o, const juce::String& what, Done done)
{
    const Watchdog::Call call (watchdog, what);
    // With the default options, 1.5 * 1000 * 1024 / 48000 is 32 ms of redrawing against a cycle of
    // 21.3 ms.
    const auto busyMs = 1.5 * 1000.0 * o.blockSize / o.sampleRate;
    while (! done())
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + busyMs;
        while (juce::Time::getMillisecondCounterHiRes() < until)
            std::this_thread::yield();
        // Restart requests handed over from other threads are answered in here, so they wait for
        // the redraw to end.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        host.updateController();
    }
    return true;
}
int runInserts (const ArdourPatternOptions& o);
} // namespace

// Returns false only when the pattern is not asked for. With bad options it still returns true and
// fills problem, so the caller must look at both; if several things are wrong, the last one found
// is kept.
bool parseArdourPattern (const juce::StringArray& args, ArdourPatternOptions& o, juce::String& problem)
{
    if (! args.contains ("--ardour-pattern"))
        return false;

    juce::String edition = "both";
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // Steps i onto the option's value. A number option at the very end gets an empty string,
        // which reads as 0 and fails the range check below.
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };
        if (a == "--ardour-pattern")
            continue;
        if (a == "--inserts") o.inserts = next().getIntValue();
        else if (a == "--cycles") o.cycles = next().getIntValue();
        else if (a == "--watchdog-ms") o.watchdogMs = next().getIntValue();
        else if (a == "--block") o.blockSize = next().getIntValue();
        else if (a == "--edition") edition = next();
        else if (a.endsWith (".vst3")) o.bundles.add (juce::File::getCurrentWorkingDirectory().getChildFile (a));
        else problem = "unknown option " + a;
    }
    if (o.inserts < 1 || o.cycles < 1 || o.watchdogMs < 100 || o.blockSize < 16)
        problem = "--inserts, --cycles, --watchdog-ms and --block take positive numbers";
    // Bundles named on the command line win; --edition is looked at only without them.
    if (o.bundles.isEmpty())
    {
        if (edition == "instrument" || edition == "both")
            o.bundles.add (juce::File (QUOREL_INSTRUMENT_BUNDLE));
        if (edition == "control" || edition == "both")
            o.bundles.add (juce::File (QUOREL_CONTROL_BUNDLE));
        if (o.bundles.isEmpty())
            problem = "--edition takes instrument, control or both";
    }
    return true;
}

juce::String ardourPatternUsage()
{
    return "quorel-host --ardour-pattern [--inserts N] [--edition instrument|control|both] [BUNDLE.vst3...]\n"
           "            [--cycles N] [--block N] [--watchdog-ms N]\n"
           "  inserts and removes each plug-in N times (100) as Ardour does: activation and\n"
           "  deactivation on the audio thread under the host's process lock, restarts answered\n"
           "  on a busy message thread under the same lock. Exit 0: all went through and the\n"
           "  plug-ins called the host only on its threads; 1: they did not; 4: frozen.\n";
}

namespace
{
// Writes straight to file descriptor 2, avoiding streams that the interrupted code might be using.
// It then restores the default action and raises the signal again, so the process still ends by
// SIGPIPE.
void tellBrokenPipe (int)
{
    static const char text[] = "SIGPIPE: written to a pipe or socket nobody reads; where:\n";
    [[maybe_unused]] auto n = ::write (2, text, sizeof (text) - 1);
    void* frames[64];
    ::backtrace_symbols_fd (frames, ::backtrace (frames, 64), 2);
    std::signal (SIGPIPE, SIG_DFL);
    std::raise (SIGPIPE);
}
} // namespace

int runArdourPattern (const ArdourPatternOptions& o)
{
    std::signal (SIGPIPE, tellBrokenPipe);
    // The plug-ins keep their settings in a scratch folder unless told
    // otherwise, and use no MIDI ports of the machine's.
    juce::File scratch;
    if (juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {}).isEmpty())
    {
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("quorel-host-pattern-" + juce::String ((int) ::getpid()));
        ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
    }
    VirtualMidi::offerToProduct (true);
    const int result = runInserts (o);
    // scratch is set only when the folder was chosen here, so a folder given through the
    // environment is left alone.
    if (scratch != juce::File())
        scratch.deleteRecursively();
    return result;
}

namespace
{
int runInserts (const ArdourPatternOptions& o)
{
    // The order of these three matters at the end: audio is destroyed first and joins its thread,
    // which uses host and watchdog until then.
    Watchdog watchdog (o.watchdogMs);
    PatternHost host (watchdog);
    PatternAudio audio (host, watchdog, o);

    for (int n = 1; n <= o.inserts; ++n)
    {
        for (const auto& bundle : o.bundles)
        {
            std::unique_ptr<DirectVst3> plugin;
            {
                const Watchdog::Call call (watchdog, "instantiating " + bundle.getFileName());
                juce::String error;
                plugin = DirectVst3::create (bundle, host, error);
                if (plugin == nullptr)
                {
                    std::cerr << "cannot instantiate " << bundle.getFullPathName() << ": " << error << std::endl;
                    return 3;
                }
            }
            {
                // Ardour activates a plug-in as it makes it.
                const Watchdog::Call call (watchdog, "setActive (true) on the message thread");
                // The audio thread has not been given the plug-in yet, so these calls need no
                // processLock.
                plugin->setupProcessing (o.sampleRate, o.blockSize);
                plugin->setActive (true);
                plugin->setProcessing (true);
            }
            {
                const std::lock_guard<std::mutex> g (host.processLock);
                host.current = plugin.get();
            }

            audio.insert (plugin.get());
            waitOnMessageThread (watchdog, host, o, "waiting for the audio thread to run the insert",
                                 [&] { return audio.cyclesRun() >= o.cycles; });
            audio.remove();
            waitOnMessageThread (watchdog, host, o, "waiting for the audio thread to let it go",
                                 [&] { return audio.holdsNone(); });

            {
                // Taking the lock also waits out the cycle that let the plug-in go, so the audio
                // thread is done with it before the reset below.
                const std::lock_guard<std::mutex> g (host.processLock);
                host.current = nullptr;
            }
            host.forget();
            const Watchdog::Call call (watchdog, "removing " + plugin->name());
            plugin.reset();
        }
        if (n % 10 == 0 || n == o.inserts)
            std::cout << "inserted and removed " << n << " times" << std::endl;
    }

    const auto violations = host.violations();
    std::cout << "restarts answered: " << host.restarts << ", values reported with the blocks: " << host.outputReports
              << std::endl;
    for (const auto& v : violations)
        std::cout << "NOT ON THE HOST'S THREAD: " << v << std::endl;
    std::cout << (violations.empty() ? "done" : "done: the plug-in called the host off its threads") << std::endl;
    return violations.empty() ? 0 : 1;
}
} // namespace
} // namespace HostKit
