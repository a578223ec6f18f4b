// The main window's engine-facing commands against the simulated instrument
// on the virtual ports: bank transmit and receive with cancel, WRITE into a
// slot, and the port choice by name.

#include <gtest/gtest.h>

#include "InstrumentPorts.h"
#include "VirtualMidiHub.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/SettingsFiles.h"
#include "model/VoiceParamList.h"
#include "engine_state_probe.h"
#include "support/ScratchSettingsFolder.h"
#include "window/BankTransfer.h"
#include "window/SettingsCommands.h"
#include "window/WriteProgram.h"

#include <functional>
#include <thread>

using namespace GuiUpdateCode;
using instrument_sim::Bytes;
using instrument_sim::InstrumentPorts;
using instrument_sim::LinkSettings;
using instrument_sim::SimulatedInstrument;

namespace
{
struct ProgressLog : BankTransfer::View
{
    std::vector<std::pair<int, juce::String>> shown;
    void showTransferProgress (int value, const juce::String& text) override { shown.emplace_back (value, text); }
};

struct WindowCommands : ::testing::Test
{
    ScratchSettingsFolder settings { juce::String ("window-commands-") + currentTestName() };
    std::unique_ptr<SimulatedInstrument> sim;
    std::unique_ptr<InstrumentPorts> ports;
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<UpdateCodeRecorder> window;

    void connect (LinkSettings link = LinkSettings::fast(), bool pacedWrites = false, bool neo = true)
    {
        if (! neo)
        {
            // The settings a musician who chose the RavuZIDU left behind.
            juce::MemoryBlock block;
            SettingsFiles::readWriteIni (0, block, MidiCntrState::SettingsFile());
            IniBlockLayout::writeByte (block, IniBlockLayout::model, 0);
            SettingsFiles::readWriteIni (1, block, MidiCntrState::SettingsFile());
        }
        sim = std::make_unique<SimulatedInstrument> (SimulatedInstrument::Options { neo, 1, link });
        ports = std::make_unique<InstrumentPorts> (*sim, neo, pacedWrites);
        state = std::make_unique<MidiCntrState>();
        window = std::make_unique<UpdateCodeRecorder> (*state);

        ASSERT_TRUE (SettingsCommands::ChoosePort (*state, true, InstrumentPorts::keyboardPortName (neo)));
        ASSERT_TRUE (SettingsCommands::ChoosePort (*state, false, InstrumentPorts::soundPortName (neo)));
    }

    void TearDown() override
    {
        window.reset();
        state.reset();
        ports.reset();
        sim.reset();
    }

    std::vector<Bytes> dumpsAtInstrument()
    {
        std::vector<Bytes> out;
        for (const auto& m : sim->received())
            if (m.size() == 376 && m[6] == 0x4C)
                out.push_back (m);
        return out;
    }

    // Everything sent so far has crossed the port, the sink and the link.
    void settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (state->portManager->pendingOutput() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        sim->link().drain();
    }

    // settle(), then, on a loaded machine where the port's thread may not
    // yet have handed the last message to the link, waits (up to 10 s)
    // until the instrument shows what the test looks for.
    void settleUntil (const std::function<bool()>& arrived)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        settle();
        while (! arrived() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
            sim->link().drain();
        }
    }

    Bytes bankRecord (int n)
    {
        const juce::ScopedLock sl (state->stateLock);
        const auto block = state->instrumentBank->GetDataM (n);
        return Bytes (static_cast<const uint8_t*> (block.getData()), static_cast<const uint8_t*> (block.getData()) + 316);
    }

    // Runs the transmit's ticks as the window's timer would; `until` may stop
    // the run early (a cancel), and sees the port's backlog at each tick.
    void runTransmit (BankTransfer& transfer, ProgressLog& log, int command,
                      std::function<bool()> until = [] { return false; }, int* worstBacklog = nullptr)
    {
        int next = transfer.start (command);
        while (next >= 0)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (next));
            if (worstBacklog != nullptr)
                *worstBacklog = juce::jmax (*worstBacklog, state->portManager->pendingOutput());
            if (until())
            {
                transfer.finish();
                return;
            }
            next = transfer.transmit_PROGRAM (log);
        }
    }
};
} // namespace

TEST_F (WindowCommands, TransmitOfOneBankSendsEachProgramAsItsNumberedDump)
{
    connect (LinkSettings::usb(), true);
    {
        const juce::ScopedLock sl (state->stateLock);
        state->instrumentBank->storeProgramName (150, "SENT 150");
    }
    BankTransfer transfer (*state);
    ProgressLog log;

    runTransmit (transfer, log, 101);
    settleUntil ([this] { return dumpsAtInstrument().size() >= 100; });

    const auto dumps = dumpsAtInstrument();
    ASSERT_EQ (dumps.size(), 100u);
    for (int k = 0; k < 100; ++k)
    {
        const int p = 100 + k;
        ASSERT_EQ (dumps[(size_t) k][7] + 128 * dumps[(size_t) k][8], p);
        ASSERT_EQ (sim->program (p), bankRecord (p)) << p;
    }

    ASSERT_EQ (log.shown.size(), 100u);
    // Numbered as every list numbers them: program 100 counted from 0 is 101.
    EXPECT_EQ (log.shown.front(), std::make_pair (1, juce::String ("101 ") + state->instrumentBank->get_ProgramName (100)));
    EXPECT_EQ (log.shown[50], std::make_pair (51, juce::String ("151 SENT 150")));
    EXPECT_EQ (log.shown.back().first, 100);
    EXPECT_FALSE (state->dumpContinue.load());
    EXPECT_FALSE (state->bankTransmitRunning.load());
    EXPECT_EQ (state->bankReceiveCommand.load(), -1);
}

TEST_F (WindowCommands, TransmitGivesTheInstrumentNoOscillatorTypeItsModelLacks)
{
    // A DediROVE ZOV program (OSC TYPE 138, "Mic In" there) loaded into a
    // RavuZIDU's bank goes out with the RavuZIDU's last type, 127.
    connect (LinkSettings::usb(), true, false);
    const int at = voiceParamRow (kOscTypeParams[0]).record;
    {
        const juce::ScopedLock sl (state->stateLock);
        auto block = state->instrumentBank->GetDataM (0);
        static_cast<uint8_t*> (block.getData())[at] = 138;
        ASSERT_TRUE (state->instrumentBank->storeRecord (0, block));
    }
    BankTransfer transfer (*state);
    ProgressLog log;

    runTransmit (transfer, log, 100);
    settleUntil ([this] { return dumpsAtInstrument().size() >= 100; });

    ASSERT_EQ (dumpsAtInstrument().size(), 100u);
    EXPECT_EQ (sim->program (0)[(size_t) at], 127);
}

TEST_F (WindowCommands, TransmitOverDinWaitsForTheLinkAndCancelLeavesNothingQueued)
{
    // A dump needs 376 / 3125 s = 120 ms on a 5-pin cable, more than the
    // 100 ms tick: the transmit must wait for the port, not run ahead of it.
    connect (LinkSettings::din(), true);
    BankTransfer transfer (*state);
    ProgressLog log;
    int worstBacklog = 0;

    const auto started = std::chrono::steady_clock::now();
    runTransmit (transfer, log, 103, [&] { return log.shown.size() >= 8; }, &worstBacklog);
    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();

    EXPECT_LE (worstBacklog, 1);
    // Eight programs counted as sent took at least their wire time.
    EXPECT_GE (elapsed, 8 * 376 / 3125.0 - 0.05);
    EXPECT_FALSE (state->dumpContinue.load());
    EXPECT_FALSE (state->bankTransmitRunning.load());

    // After the cancel nothing is left to go out: at most the program that
    // was on the wire arrives.
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    EXPECT_EQ (state->portManager->pendingOutput(), 0);
    settle();
    const auto dumps = dumpsAtInstrument();
    EXPECT_GE (dumps.size(), 8u);
    EXPECT_LE (dumps.size(), 9u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (log.shown[(size_t) k].first, k + 1);
}

// Each program is due at a fixed time from the start (10 ms, then every
// 100 ms), not 100 ms after the tick that sent the one before: a timer that
// fires a little late every time, or a message thread that stalls once,
// delays a program but not the transmit as a whole.
TEST_F (WindowCommands, TransmitKeepsItsPaceFromTheStartWhateverTheTimerAdds)
{
    connect();
    double now = 5000.0;
    BankTransfer transfer (*state, [&now] { return now; });
    ProgressLog log;

    constexpr double overshootMs = 1.6, stallMs = 450.0;
    int next = transfer.start (101);
    const double started = now;
    for (int tick = 0; next >= 0; ++tick)
    {
        now += next + overshootMs;
        if (tick == 40)
            now += stallMs;
        // The test's clock stands still while the port drains in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (state->portManager->pendingOutput() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        next = transfer.transmit_PROGRAM (log);
    }

    ASSERT_EQ (log.shown.size(), 100u);
    // The last program is due 9,910 ms after the start; it is counted at the
    // next look at the port after it was sent.
    const double lastDue = BankTransfer::dueAfterStartMs (99);
    EXPECT_LE (now - started, lastDue + 2 * (BankTransfer::pollMs + overshootMs) + 1.0);
    EXPECT_GE (now - started, lastDue);
}

TEST_F (WindowCommands, StalledReceiveCanBeCancelledAndRequestsNoMore)
{
    connect();
    sim->setAnswering (false);
    BankTransfer transfer (*state);

    EXPECT_EQ (transfer.start (1002), -1);
    EXPECT_TRUE (state->dumpContinue.load());
    EXPECT_TRUE (state->bankReceiveMode.load());
    settle();
    EXPECT_EQ (sim->received().back(), (Bytes { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x1C, 0x48, 0x01, 0xF7 }));

    transfer.finish();
    EXPECT_FALSE (state->dumpContinue.load());
    EXPECT_FALSE (state->bankReceiveMode.load());
    EXPECT_EQ (state->bankReceiveCommand.load(), -1);
    EXPECT_EQ (transfer.receiveProgressValue (250), 251);   // no receive: counted from program 0
}

// The cable pulled during a transmit: the sends go nowhere and the transmit
// runs to its end all the same; the port list tells the device has gone,
// and the end says so. The port stays open (chosen again to come back).
TEST_F (WindowCommands, TransmitToAPulledCableEndsSayingTheDeviceHasGone)
{
    connect();
    double now = 0.0;   // the schedule's time, run ahead: no waiting out 100 programs
    BankTransfer transfer (*state, [&now] { return now; });
    ProgressLog log;
    EXPECT_TRUE (transfer.deviceGoneNote().isEmpty());   // plugged in: nothing to say

    int next = transfer.start (100);
    for (int tick = 0; next >= 0; ++tick)
    {
        now += next;
        if (next == BankTransfer::pollMs)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));   // the port's thread sends
        if (tick == 10)
            ports.reset();
        next = transfer.transmit_PROGRAM (log);
    }
    ASSERT_FALSE (log.shown.empty());
    EXPECT_EQ (log.shown.back().first, 100);   // the bar ran to its end
    EXPECT_TRUE (state->portManager->openDeviceGone (false));
    EXPECT_TRUE (state->portManager->openDeviceGone (true));
    EXPECT_TRUE (state->portManager->outOpen.load());
    EXPECT_EQ (transfer.deviceGoneNote(), "MIDI device gone during the transfer: part of it may be missing");

    // Nothing open: nothing gone.
    state->portManager->closeDevice (false, state->portManager->outIndex);
    state->portManager->closeDevice (true, state->portManager->inIndex);
    EXPECT_FALSE (state->portManager->openDeviceGone (false));
    EXPECT_TRUE (transfer.deviceGoneNote().isEmpty());
}

// A receive stopped with its window has the request for the next program
// out. Its answer, landing after the count, used to fill that slot as well:
// the next window said 64 received while the bank held 65. It is refused, so
// the count and the bank agree (counting it could not be right: the answer
// may never come, or come after the next window has spoken). A later dump of
// that program, or a new receive, is taken as ever.
TEST_F (WindowCommands, AReceiveStoppedWithTheWindowHoldsWhatItsNoteSays)
{
    MidiCntrState bare;   // no port: the dumps are fed in as the input delivers them
    BankTransfer transfer (bare);
    const auto other = [&bare] (int n) { return bare.pluginBank->GetDataM (n); };
    const auto slot = [&bare] (int n) { const juce::ScopedLock sl (bare.stateLock); return bare.instrumentBank->GetDataM (n); };
    const juce::MemoryBlock before164 = slot (164);
    ASSERT_NE (before164, other (1));

    transfer.start (1001);
    for (int n = 100; n < 164; ++n)
        bare.MIDIExclRec (numberedDump (1, n, other (n - 99)));   // each asks for the next: 164 is out
    transfer.stopWithTheWindow();
    EXPECT_EQ (transfer.takeStoppedNote(), "Window closed during the transfer: 64 of 100 received (101-164)");

    bare.MIDIExclRec (numberedDump (1, 164, other (1)));   // the answer, after the count
    EXPECT_EQ (slot (163), other (64));
    EXPECT_EQ (slot (164), before164) << "refused: the bank holds the 64 the note names";

    // Only that one answer: the instrument's own dump of the slot lands.
    bare.MIDIExclRec (numberedDump (1, 164, other (2)));
    EXPECT_EQ (slot (164), other (2));

    // A new receive stopped with the window at once, then started again
    // before the first answer came: that answer is the new receive's.
    transfer.start (1001);
    transfer.stopWithTheWindow();
    transfer.start (1001);
    bare.MIDIExclRec (numberedDump (1, 100, other (3)));
    EXPECT_EQ (slot (100), other (3));
    EXPECT_EQ (bare.bankReceiveCounter.load(), 1);
    transfer.finish();
}

TEST_F (WindowCommands, ReceiveProgressCountsFromTheFirstProgramOfTheRange)
{
    connect();
    BankTransfer transfer (*state);
    sim->setAnswering (false);
    // Programs done, the one just in included: the last program fills the bar.
    transfer.start (1001);
    EXPECT_EQ (transfer.receiveProgressValue (150), 51);
    EXPECT_EQ (transfer.receiveProgressValue (199), 100);
    transfer.finish();
    transfer.start (1003);
    EXPECT_EQ (transfer.receiveProgressValue (150), 151);
    EXPECT_EQ (transfer.receiveProgressValue (299), 300);
    transfer.finish();
}

TEST_F (WindowCommands, WriteStoresTheProgramInTheChosenSlotHereAndOnTheInstrument)
{
    connect();
    {
        const juce::ScopedLock sl (state->stateLock);
        state->editBuffer.Patch_Set (state->pluginBank->GetDataM (12));
    }
    const juce::MemoryBlock record = WriteProgram::RecordToWrite (*state, "Night Pad", 3);
    ASSERT_EQ (record.getSize(), 316u);
    EXPECT_EQ (juce::String::createStringFromData (record.getData(), 12), "Night Pad   ");
    EXPECT_EQ ((int) static_cast<const uint8_t*> (record.getData())[12], 3);

    ASSERT_TRUE (WriteProgram::Write (*state, 57, "Night Pad", 3));
    settleUntil ([this] { return sim->selectedProgram() == 57; });

    const Bytes expected (static_cast<const uint8_t*> (record.getData()), static_cast<const uint8_t*> (record.getData()) + 316);
    EXPECT_EQ (sim->program (57), expected);
    EXPECT_EQ (sim->selectedProgram(), 57);
    EXPECT_EQ (bankRecord (57), expected);
    EXPECT_EQ (state->instrumentBank->get_ProgramName (57), "Night Pad");
    {
        const juce::ScopedLock sl (state->stateLock);
        EXPECT_EQ (state->editBuffer.value[kParamProgram], 57);
        EXPECT_EQ (state->editBuffer.PatchGetName().trimEnd(), "Night Pad");
        EXPECT_EQ (state->editBuffer.value[12], 3);
    }

    juce::Array<int> ids, values;
    state->TakeParamChanges (ids, values);
    ASSERT_TRUE (ids.contains (kParamProgram));
    EXPECT_EQ (values[ids.indexOf (kParamProgram)], 57);
    EXPECT_TRUE (window->contains (instrumentBankChanged));

    EXPECT_FALSE (WriteProgram::Write (*state, 300, "X", 0));
}

TEST_F (WindowCommands, PortsAreChosenByNameEvenWhenTheListChangedMeanwhile)
{
    connect();
    auto& pm = *state->portManager;
    pm.updateDeviceList (false);
    const int soundIndexBefore = pm.findDevice (false, InstrumentPorts::soundPortName (true));

    // A device plugged in after the list was shown comes before ours.
    VirtualMidi::RecordingSink other ("AAA First Port");
    pm.updateDeviceList (false);

    EXPECT_TRUE (SettingsCommands::ChoosePort (*state, false, "AAA First Port"));
    EXPECT_EQ (pm.outDeviceNames[pm.outIndex], "AAA First Port");
    EXPECT_EQ (state->portStrings[1], "AAA First Port");

    EXPECT_TRUE (SettingsCommands::ChoosePort (*state, false, InstrumentPorts::soundPortName (true)));
    EXPECT_EQ (pm.outDeviceNames[pm.outIndex], juce::String (InstrumentPorts::soundPortName (true)));
    juce::ignoreUnused (soundIndexBefore);

    // A device that went away opens nothing; the choice is still recorded.
    EXPECT_FALSE (SettingsCommands::ChoosePort (*state, true, "Gone Port"));
    EXPECT_EQ (state->portStrings[0], "Gone Port");
    EXPECT_FALSE (pm.inOpen);

    EXPECT_FALSE (SettingsCommands::ChoosePort (*state, false, "NONE"));
    EXPECT_FALSE (pm.outOpen.load());
    EXPECT_EQ (state->portStrings[1], "NONE");
}

TEST_F (WindowCommands, SettingsCommandsWriteTheEngineAndTheSettingsBlockTogether)
{
    connect();
    SettingsCommands::SetClock (*state, true);
    SettingsCommands::SetProgramChangeAutomation (*state, false);
    EXPECT_EQ (state->clockOn, 1);
    EXPECT_EQ (state->pcAutomation, 0);
    EXPECT_EQ (IniBlockLayout::readByte (state->IniBlock, 7), 1);
    EXPECT_EQ (IniBlockLayout::readByte (state->IniBlock, 11), 0);

    EXPECT_TRUE (SettingsCommands::SetChannel (*state, 16));
    EXPECT_FALSE (SettingsCommands::SetChannel (*state, 16));
    EXPECT_FALSE (SettingsCommands::SetChannel (*state, 17));
    EXPECT_EQ (IniBlockLayout::readByte (state->IniBlock, 6), 16);
    EXPECT_TRUE (window->contains (channelChanged));

    juce::Array<int> delays { 0, 250, 0, 0, 0, 0, 40 };
    SettingsCommands::SetLatency (*state, 400, delays);
    auto* b = static_cast<const uint8_t*> (state->IniBlock.getData());
    EXPECT_EQ (Bytes (b + 68, b + 72), (Bytes { 0, 0, 0x01, 0x4D }));
    EXPECT_EQ (Bytes (b + 176, b + 180), (Bytes { 0, 0, 0, 0xFA }));
    EXPECT_EQ (Bytes (b + 196, b + 200), (Bytes { 0, 0, 0x01, 0x90 }));
    EXPECT_EQ (Bytes (b + 200, b + 204), (Bytes { 0, 0, 0, 40 }));
    EXPECT_EQ (state->latencyMode, 400);

    // A short list writes 0 for what it lacks.
    SettingsCommands::SetLatency (*state, 0, juce::Array<int> { 7 });
    EXPECT_EQ (IniBlockLayout::readInt32 (state->IniBlock, 176), 0);
    EXPECT_EQ (IniBlockLayout::readInt32 (state->IniBlock, 200), 0);
}
