// How long a bank transmit takes against the simulated instrument over a
// 5-pin DIN link and over USB, beside what the transmit's timer alone gives
// (10 ms to the first program, 100 ms between programs) and the least time
// the link allows (every dump's bytes at the link's rate). The transmit
// waits for each dump to leave the port, so over DIN the wire sets the pace
// and over USB the timer does; the ratios show what is added beyond both.
//
//   bench_transfer_transmit [din|usb ...] [--bank]   (both links, 300 programs)

#include "InstrumentPorts.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "window/BankTransfer.h"
#include "window/SettingsCommands.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using instrument_sim::InstrumentPorts;
using instrument_sim::LinkSettings;
using instrument_sim::SimulatedInstrument;

namespace
{
struct NoView : BankTransfer::View
{
    int shown = 0;
    void showTransferProgress (int value, const juce::String&) override { shown = value; }
};

struct Result
{
    double seconds = 0;         // start to the transmit's end
    double deliveredSeconds = 0; // start to the last dump heard by the instrument
    int dumps = 0;
    int worstBacklog = 0;
};

int dumpsHeard (SimulatedInstrument& sim)
{
    int n = 0;
    for (const auto& m : sim.received())
        if (m.size() == 376 && m[6] == 0x4C)
            ++n;
    return n;
}

Result run (LinkSettings link, int command)
{
    SimulatedInstrument sim ({ true, 1, link });
    InstrumentPorts ports (sim, true, true);
    MidiCntrState state;
    SettingsCommands::ChoosePort (state, false, InstrumentPorts::soundPortName (true));

    BankTransfer transfer (state);
    NoView view;
    Result r;

    const auto start = std::chrono::steady_clock::now();
    int next = transfer.start (command);
    while (next >= 0)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (next));
        r.worstBacklog = std::max (r.worstBacklog, state.portManager->pendingOutput());
        next = transfer.transmit_PROGRAM (view);
    }
    r.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

    const int expected = BankTransfer::sizeOf (command);
    const auto deadline = start + std::chrono::seconds (120);
    while (dumpsHeard (sim) < expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    r.deliveredSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    r.dumps = dumpsHeard (sim);
    return r;
}
} // namespace

int main (int argc, char** argv)
{
    // The engine writes its settings; keep them out of the user's folder.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quorel-bench-transmit");
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getFullPathName().toRawUTF8(), 0);
    juce::ScopedJuceInitialiser_GUI juce;

    bool din = false, usb = false;
    int command = 103;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        din |= a == "din";
        usb |= a == "usb";
        if (a == "--bank")
            command = 100;
    }
    if (! din && ! usb)
        din = usb = true;

    const int programs = BankTransfer::sizeOf (command);
    const double timerAlone = (BankTransfer::firstTickMs + (programs - 1) * BankTransfer::tickMs) / 1000.0;
    std::printf ("bank transmit of %d programs (376-byte dumps)\n", programs);
    std::printf ("%-5s %10s %10s %10s %10s %12s %12s %8s\n", "link", "transmit s", "heard s", "timer s", "wire s",
                 "vs timer", "vs wire", "backlog");

    for (const auto& [name, link] : { std::make_pair ("din", LinkSettings::din()), std::make_pair ("usb", LinkSettings::usb()) })
    {
        if ((std::string (name) == "din" && ! din) || (std::string (name) == "usb" && ! usb))
            continue;
        const Result r = run (link, command);
        const double wire = programs * 376.0 / link.bytesPerSecond;
        std::printf ("%-5s %10.2f %10.2f %10.2f %10.2f %11.3fx %11.3fx %8d%s\n", name, r.seconds, r.deliveredSeconds,
                     timerAlone, wire, r.seconds / timerAlone, r.deliveredSeconds / wire, r.worstBacklog,
                     r.dumps == programs ? "" : "  INCOMPLETE");
    }
    return 0;
}
