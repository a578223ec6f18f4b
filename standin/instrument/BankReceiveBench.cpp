// How long a 300-program bank receive takes against the simulated instrument
// over a 5-pin DIN link and over USB, next to the least time the link itself
// allows: the bytes that crossed it at its rate plus the instrument's reply
// latency for every answer. The ratio shows what the engine adds.
//
//   bench_bank_receive [din|usb ...]     (both when none is named)

#include "InstrumentPorts.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

using instrument_sim::InstrumentPorts;
using instrument_sim::LinkSettings;
using instrument_sim::SimulatedInstrument;

namespace
{
// Turns the engine's listener callback into something a bench can block on. It stays registered
// from construction to destruction, so the state it is given must outlive it. The finished flag is
// never cleared, which makes one watcher good for one transfer.
class FinishWatcher : public stateListener
{
public:
    explicit FinishWatcher (MidiCntrState& s) : state (s) { state.addStateListener (this); }
    ~FinishWatcher() override { state.removeStateListener (this); }

    void Update_GUI_asyn() override
    {
        // Called under stateLock: the queue can be read right here.
        for (auto code : state.guiUpdateQueue)
            if (code == GuiUpdateCode::bankTransferFinished)
                finished = true;
        // Codes of other kinds are dropped as well, since no GUI is here to take them and they
        // would otherwise be scanned again at the next call.
        state.guiUpdateQueue.clearQuick();
        if (finished)
            woken.notify_all();
    }

    // The flag is tested before sleeping, so a finish that came before this call returns true at
    // once. False means the time ran out first.
    bool waitForFinish (int timeoutSeconds)
    {
        std::unique_lock<std::mutex> g (lock);
        return woken.wait_for (g, std::chrono::seconds (timeoutSeconds), [this] { return finished.load(); });
    }

private:
    MidiCntrState& state;
    std::mutex lock;
    std::condition_variable woken;
    std::atomic<bool> finished { false };
};

struct Result
{
    double seconds = 0;
    double floorSeconds = 0;
    instrument_sim::LinkStats stats;
    bool complete = false;
};

// Builds an instrument, its ports and an engine state afresh for one run. The order of the locals
// matters: the ports hold a reference to sim and the watcher one to state, so each must be
// destroyed before what it refers to.
Result receiveBank (LinkSettings link)
{
    SimulatedInstrument sim ({ true, 1, link });
    InstrumentPorts ports (sim, true);
    MidiCntrState state;

    auto& pm = *state.portManager;
    pm.updateDeviceList (true);
    pm.updateDeviceList (false);
    state.open_Device (true, pm.findDevice (true, InstrumentPorts::keyboardPortName (true)));
    state.open_Device (false, pm.findDevice (false, InstrumentPorts::soundPortName (true)));

    Result result;
    // A port that did not open leaves complete false, which report prints in the same way as a
    // timeout.
    if (! pm.inOpen || ! pm.outOpen)
        return result;

    FinishWatcher watcher (state);
    // Traffic counted while the ports were being opened is left out of the floor.
    sim.link().resetStats();

    const auto start = std::chrono::steady_clock::now();
    state.Start_BANK_RECEIVE (1003);
    result.complete = watcher.waitForFinish (600);
    result.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

    result.stats = sim.link().stats();
    // One 10-byte request and its 376-byte answer over DIN give 386 / 3125 = 0.1235 s, plus 2 ms
    // of latency, so a floor of about 0.1255 s. Both directions are summed, as when requests and
    // answers take turns.
    const double bytes = static_cast<double> (result.stats.bytesToInstrument + result.stats.bytesFromInstrument);
    result.floorSeconds = (link.bytesPerSecond > 0 ? bytes / link.bytesPerSecond : 0.0)
                          + static_cast<double> (result.stats.replies) * link.replyLatencyMs / 1000.0;
    return result;
}

void report (const char* name, LinkSettings link)
{
    const Result r = receiveBank (link);
    if (! r.complete)
    {
        std::printf ("%-4s  bank receive did not finish\n", name);
        return;
    }
    std::printf ("%-4s  %9.0f B/s  %4.1f ms  %7llu B out  %7llu B in  %4llu replies  %8.3f s  floor %8.3f s  ratio %.3f\n",
                 name, link.bytesPerSecond, link.replyLatencyMs,
                 static_cast<unsigned long long> (r.stats.bytesToInstrument),
                 static_cast<unsigned long long> (r.stats.bytesFromInstrument),
                 static_cast<unsigned long long> (r.stats.replies), r.seconds, r.floorSeconds,
                 r.floorSeconds > 0 ? r.seconds / r.floorSeconds : 0.0);
    // The next run may take long, so this line is pushed out now.
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    // Keep the engine's settings and data files out of the user's folder.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quorel-bench-bank-receive");
    scratch.createDirectory();
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;

    std::printf ("300-program bank receive against the simulated instrument; floor = bytes moved / link rate\n"
                 "+ reply latency per answer, ratio = measured time / floor\n");

    bool any = false;
    // Runs follow the order of the arguments, and a repeated name runs again. An unknown name is
    // skipped without setting any, so unknown names alone still lead to both default runs.
    for (int i = 1; i < argc; ++i)
    {
        const std::string which = argv[i];
        if (which == "din")
            report ("din", LinkSettings::din());
        else if (which == "usb")
            report ("usb", LinkSettings::usb());
        else
            continue;
        any = true;
    }
    if (! any)
    {
        report ("usb", LinkSettings::usb());
        report ("din", LinkSettings::din());
    }

    scratch.deleteRecursively();
    return 0;
}
