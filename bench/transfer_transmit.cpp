// How long a bank transmit takes through the real window, against the
// simulated instrument over a 5-pin DIN link and over USB, beside what the
// transmit's pacing alone gives (10 ms to the first program, then one every
// 100 ms: 29.91 s for 300) and the least time the link allows (every dump's
// bytes at the link's rate). The window's own road drives it: the banks
// panel's command starts the transfer, the main component's timer runs each
// tick on the message thread, while the window is on the desktop and drawn
// as in use (its progress bar repaints with every program); with no display
// the window is built and run but not drawn, and the run says so. Over DIN
// the wire sets the pace and over USB the pacing does; the ratios show what
// is added beyond both.
//
//   bench_transfer_transmit [din|usb ...] [--bank]   (both links, 300 programs)

#include "BenchSupport.h"
#include "InstrumentPorts.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "tests/support/HostXErrorHandler.h"
#include "window/BankTransfer.h"
#include "window/MainComp.h"
#include "window/SettingsCommands.h"

#include <cstdlib>
#include <string>

using instrument_sim::InstrumentPorts;
using instrument_sim::LinkSettings;
using instrument_sim::SimulatedInstrument;

namespace
{
struct Result
{
    double seconds = 0;          // start to the transmit's end
    double deliveredSeconds = 0; // start to the last dump heard by the instrument
    int dumps = 0;
    int worstBacklog = 0;
};

// The window goes on the desktop, where the X server has it drawn, when
// there is a display.
const bool onDesktop = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();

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
    QuorelAudioProcessor processor (QuorelEdition::instrument);
    auto& state = processor.midiState;
    SettingsCommands::ChoosePort (state, false, InstrumentPorts::soundPortName (true));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& window = *static_cast<QuorelAudioProcessorEditor&> (*editor).getMainComp();
    if (onDesktop)
        editor->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);   // the window settles
    sim.clearReceived();

    Result r;
    const auto start = Bench::Clock::now();
    window.StartTransfer (command);
    while (window.transfer.running())
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        r.worstBacklog = std::max (r.worstBacklog, state.portManager->pendingOutput());
    }
    r.seconds = Bench::microsecondsSince (start) * 1e-6;

    const int expected = BankTransfer::sizeOf (command);
    while (dumpsHeard (sim) < expected && Bench::microsecondsSince (start) < 120e6)
        juce::Thread::sleep (1);
    r.deliveredSeconds = Bench::microsecondsSince (start) * 1e-6;
    r.dumps = dumpsHeard (sim);
    editor.reset();
    return r;
}
} // namespace

int main (int argc, char** argv)
{
    // The engine writes its settings; keep them out of the user's folder.
    const auto scratch = juce::File::createTempFile ("quorel-bench-transmit");
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
    juce::ScopedJuceInitialiser_GUI juce;
    // A host has an X error handler in place for the windows it shows (a
    // bare X server refuses some of JUCE's window properties).
    if (onDesktop)
        HostXErrorHandler::install();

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
    const double paced = (BankTransfer::firstTickMs + (programs - 1) * BankTransfer::tickMs) / 1000.0;
    std::printf ("bank transmit of %d programs (376-byte dumps) through the window's timer, %s\n", programs,
                 onDesktop ? "the window on the desktop and drawn" : "no display: the window is not drawn");
    Bench::printLoad ("at the start");
    std::printf ("%-5s %10s %10s %10s %10s %12s %12s %8s\n", "link", "transmit s", "heard s", "pacing s", "wire s",
                 "vs pacing", "vs wire", "backlog");

    for (const auto& [name, link] : { std::make_pair ("din", LinkSettings::din()), std::make_pair ("usb", LinkSettings::usb()) })
    {
        if ((std::string (name) == "din" && ! din) || (std::string (name) == "usb" && ! usb))
            continue;
        const Result r = run (link, command);
        const double wire = programs * 376.0 / link.bytesPerSecond;
        std::printf ("%-5s %10.2f %10.2f %10.2f %10.2f %11.3fx %11.3fx %8d%s\n", name, r.seconds, r.deliveredSeconds,
                     paced, wire, r.seconds / paced, r.deliveredSeconds / wire, r.worstBacklog,
                     r.dumps == programs ? "" : "  INCOMPLETE");
    }
    Bench::printLoad ("at the end");
    scratch.deleteRecursively();
    return 0;
}
