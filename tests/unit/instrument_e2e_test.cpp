// The controller state talking to the simulated instrument over the virtual
// MIDI ports, opened by the instrument's port names as on a user's machine.

#include <gtest/gtest.h>

#include "InstrumentPorts.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine_state_probe.h"
#include "support/ScratchSettingsFolder.h"

#include <functional>
#include <thread>

using namespace GuiUpdateCode;
using instrument_sim::Bytes;
using instrument_sim::InstrumentPorts;
using instrument_sim::LinkSettings;
using instrument_sim::SimulatedInstrument;

namespace
{
// Counted from 1. On the wire the low four bits hold the channel less one, so 5 shows up below as
// 0x34 in SysEx and as 0x94, 0xB4 and 0xC4 in channel messages.
constexpr int instrumentChannel = 5;

// Each test gets its own simulated instrument, virtual ports and controller state, made by
// connect() and not by the constructor so that a test can choose the link's timing. Most tests
// then call roundTrip() once, which teaches the state the instrument's channel; until then it is
// on channel 1 and its requests would carry the wrong channel.
struct InstrumentEndToEnd : ::testing::Test
{
    ScratchSettingsFolder settings { juce::String ("instrument-e2e-") + currentTestName() };
    std::unique_ptr<SimulatedInstrument> sim;
    std::unique_ptr<InstrumentPorts> ports;
    std::unique_ptr<MidiCntrState> state;
    std::unique_ptr<UpdateCodeRecorder> window;

    // The order matters: the ports are built on the instrument, and the recorder on the state. The
    // recorder is in place before the ports open and before anything is asked, so it misses no
    // code.
    void connect (LinkSettings link = LinkSettings::fast())
    {
        sim = std::make_unique<SimulatedInstrument> (SimulatedInstrument::Options { true, instrumentChannel, link });
        ports = std::make_unique<InstrumentPorts> (*sim, true);
        state = std::make_unique<MidiCntrState>();
        window = std::make_unique<UpdateCodeRecorder> (*state);

        auto& pm = *state->portManager;
        // Refreshed after the virtual ports came up and before findDevice is asked for them by
        // name. True stands for the input side, false for the output side.
        pm.updateDeviceList (true);
        pm.updateDeviceList (false);
        state->open_Device (true, pm.findDevice (true, InstrumentPorts::keyboardPortName (true)));
        state->open_Device (false, pm.findDevice (false, InstrumentPorts::soundPortName (true)));
        ASSERT_TRUE (pm.inOpen);
        ASSERT_TRUE (pm.outOpen);
    }

    // Taken down in the reverse of the order in connect(), since the recorder refers to the state
    // and the ports refer to the instrument.
    void TearDown() override
    {
        window.reset();
        state.reset();
        ports.reset();
        sim.reset();
    }

    // A round trip through the identity poll: what the instrument sent before
    // its reply has been handled once the reply has.
    void roundTrip()
    {
        // Counted before the poll is sent, because the reply is handled while this thread waits.
        // Only an instrumentOnline past this position ends the wait, so one left by an earlier
        // poll cannot be taken for the new reply.
        const auto before = window->codes().size();
        state->getPOLL();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (std::chrono::steady_clock::now() < deadline)
        {
            // One snapshot for both iterators, as the recorder may grow between two calls of
            // codes(). The poll leaves instrumentOffline and instrumentOnline behind, which is why
            // tests that compare codes call forget() afterwards.
            const auto codes = window->codes();
            if (std::find (codes.begin() + (long) before, codes.end(), instrumentOnline) != codes.end())
                return;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        FAIL() << "no identity reply";
    }

    // Picks out SysEx of the form F0 42 3c 00 01 18 and then the function byte, at index 6. The
    // identity request has 0x7E at index 1 and is left out, so roundTrip() does not disturb the
    // counts. Program numbers, where a request has one, follow at index 7 (low seven bits) and 8
    // (high).
    std::vector<Bytes> requestsOf (uint8_t function)
    {
        std::vector<Bytes> out;
        for (const auto& m : sim->received())
            if (m.size() >= 7 && m[0] == 0xF0 && m[1] == 0x42 && m[6] == function)
                out.push_back (m);
        return out;
    }

    // Takes the pending changes over and over and gathers them as pairs of parameter and value. A
    // batch is appended whole, so more than count pairs can come back; after five seconds the
    // pairs so far are returned and the caller's comparison decides.
    std::vector<std::pair<int, int>> waitForHostChanges (size_t count)
    {
        std::vector<std::pair<int, int>> out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (out.size() < count && std::chrono::steady_clock::now() < deadline)
        {
            juce::Array<int> ids, values;
            state->TakeParamChanges (ids, values);
            for (int i = 0; i < ids.size(); ++i)
                out.emplace_back (ids[i], values[i]);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return out;
    }

    // Progress codes carry 0x44 in the top byte and the program number in the lower 24 bits; the
    // number alone is returned, in the order of arrival.
    std::vector<juce::uint32> progressCodes()
    {
        std::vector<juce::uint32> out;
        for (auto code : window->codes())
            if (topByte (code) == 0x44)
                out.push_back (code & 0xFFFFFF);
        return out;
    }
};

// Both ends are included: numbers (100, 199) gives 100 values.
std::vector<juce::uint32> numbers (int first, int last)
{
    std::vector<juce::uint32> out;
    for (int n = first; n <= last; ++n)
        out.push_back (static_cast<juce::uint32> (n));
    return out;
}
} // namespace

TEST_F (InstrumentEndToEnd, IdentityPollSetsChannelAndOnLineState)
{
    connect();
    // The state starts on channel 1, so the 5 expected below can only have come from the reply.
    ASSERT_EQ (state->midiChannel, 1);

    state->getPOLL();
    ASSERT_TRUE (window->waitFor (instrumentOnline));

    // The whole list is compared, so order counts: the poll first reports the instrument offline,
    // and the new channel is announced before it is reported online. A later poll that finds the
    // same channel brings no channelChanged.
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { instrumentOffline, channelChanged, instrumentOnline }));
    EXPECT_EQ (state->midiChannel, instrumentChannel);
    // Byte 6 of the settings block keeps the channel, also counted from 1.
    EXPECT_EQ (static_cast<const juce::uint8*> (state->IniBlock.getData())[6], instrumentChannel);
    EXPECT_EQ (sim->received(), (std::vector<Bytes> { { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }));
    EXPECT_TRUE (requestsOf (0x10).empty());   // no request follows by itself
}

TEST_F (InstrumentEndToEnd, CurrentProgramRequestFillsTheEditBuffer)
{
    connect();
    roundTrip();
    // A record of the plug-in's own bank serves as known contents for the instrument's edit
    // buffer, so the expected values can be decoded from the same bytes without asking the
    // instrument.
    const juce::MemoryBlock record = state->pluginBank->GetDataM (33);
    sim->setEditBuffer (Bytes (static_cast<const uint8_t*> (record.getData()),
                               static_cast<const uint8_t*> (record.getData()) + record.getSize()));

    // The tag comes back added to the code, so the window can tell which request a replaced
    // program answers: tag 4 is reported as programReplaced + 4.
    state->programRequestTag = 4;
    state->Send_REQUEST (0x10, 0);
    ASSERT_TRUE (window->waitFor (programReplaced + 4));

    EXPECT_EQ (voiceValues (*state), decodedValues (record, state->neoModel));
    // 0x34 shows that the request used the channel learnt in roundTrip(). Function 0x10 asks for
    // the current program and so carries no number.
    EXPECT_EQ (requestsOf (0x10), (std::vector<Bytes> { { 0xF0, 0x42, 0x34, 0x00, 0x01, 0x18, 0x10, 0xF7 } }));
}

TEST_F (InstrumentEndToEnd, WholeBankReceiveFillsAllRecordsAndReportsProgress)
{
    connect();
    roundTrip();
    window->forget();

    // 1003 asks for the whole bank, programs 0 to 299, where 1001 in the next test asks for one
    // block of a hundred.
    state->Start_BANK_RECEIVE (1003);
    ASSERT_TRUE (window->waitFor (bankTransferFinished, 30000));

    juce::MemoryBlock expected;
    for (int n = 0; n < 300; ++n)
    {
        const Bytes record = sim->program (n);
        expected.append (record.data(), record.size());
    }
    EXPECT_EQ (bankBytes (*state), expected);
    // One code for each program, in ascending order. The codes were forgotten after roundTrip(),
    // so nothing else is mixed in.
    EXPECT_EQ (progressCodes(), numbers (0, 299));

    const auto codes = window->codes();
    ASSERT_GE (codes.size(), 2u);
    // The bank must be announced as changed before the transfer is reported finished, and nothing
    // may follow the finish.
    EXPECT_EQ (codes[codes.size() - 2], instrumentBankChanged);
    EXPECT_EQ (codes.back(), bankTransferFinished);

    const auto requests = requestsOf (0x1C);
    ASSERT_EQ (requests.size(), 300u);
    // Program 151 travels as two seven-bit bytes, low one first: 0x17 + 128 * 0x01 = 23 + 128 =
    // 151.
    EXPECT_EQ (requests[151], (Bytes { 0xF0, 0x42, 0x34, 0x00, 0x01, 0x18, 0x1C, 0x17, 0x01, 0xF7 }));
    EXPECT_FALSE (state->bankReceiveMode);
}

TEST_F (InstrumentEndToEnd, OneBlockReceiveTouchesOnlyItsBlock)
{
    connect();
    roundTrip();
    window->forget();
    // A copy of all the records before the transfer, against which the two untouched blocks are
    // checked byte for byte.
    const juce::MemoryBlock before = bankBytes (*state);

    state->Start_BANK_RECEIVE (1001);
    ASSERT_TRUE (window->waitFor (bankTransferFinished, 30000));

    const juce::MemoryBlock after = bankBytes (*state);
    ASSERT_EQ (after.getSize(), before.getSize());
    for (int n = 0; n < 300; ++n)
    {
        const juce::MemoryBlock record = state->instrumentBank->GetDataM (n);
        if (n >= 100 && n <= 199)
        {
            const Bytes fromInstrument = sim->program (n);
            ASSERT_EQ (record, juce::MemoryBlock (fromInstrument.data(), fromInstrument.size())) << n;
        }
        else
        {
            // Records lie one after another, 316 bytes each, so record n starts at n * 316 in the
            // copy; record 200, for example, at 63200.
            ASSERT_EQ (record, juce::MemoryBlock (static_cast<const char*> (before.getData()) + n * 316, 316)) << n;
        }
    }
    EXPECT_EQ (progressCodes(), numbers (100, 199));

    const auto requests = requestsOf (0x1C);
    ASSERT_EQ (requests.size(), 100u);
    // The first and last numbers requested: 100 fits in the low byte, and 199 is sent as 71 + 128
    // * 1.
    EXPECT_EQ (requests.front()[7] + 128 * requests.front()[8], 100);
    EXPECT_EQ (requests.back()[7] + 128 * requests.back()[8], 199);
}

TEST_F (InstrumentEndToEnd, ParameterChangesTravelBothWaysWithoutEcho)
{
    connect();
    roundTrip();
    sim->clearReceived();

    // The user turns a knob on the instrument.
    sim->turnKnob (2, 5, 77);
    EXPECT_EQ (waitForHostChanges (1), (std::vector<std::pair<int, int>> { { 21, 77 } }));
    EXPECT_EQ (state->editBuffer.lastReceivedValue[21], 77);
    // The host road finds the value came from the instrument and sends nothing.
    EXPECT_TRUE (state->TakeEchoOfInstrument (21, 77));

    // An edit made here goes out with its address and 21-bit value.
    state->Send_PARAM_SYSEX (21, -300, 0, 44100.0);
    state->Send_PARAM_SYSEX (233, 1, 5, 44100.0);   // delayed by 5 ms
    state->Send_PARAM_SYSEX (1001, 1, 0, 44100.0);  // no SysEx address: nothing
    // Longer than the 5 ms delay of parameter 233, so both edits are out before roundTrip() sends
    // its identity request, which then closes the expected list.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    roundTrip();

    // The value is 21 bits in two's complement, split into three seven-bit bytes, low one first.
    // For -300 that is 2097152 - 300 = 2096852 = 0x54 + 128 * 0x7D + 16384 * 0x7F.
    EXPECT_EQ (sim->received(), (std::vector<Bytes> {
        { 0xF0, 0x42, 0x34, 0x00, 0x01, 0x18, 0x41, 0x02, 0x00, 0x05, 0x00, 0x54, 0x7D, 0x7F, 0xF7 },
        { 0xF0, 0x42, 0x34, 0x00, 0x01, 0x18, 0x41, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7 },
        { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }));
    // The instrument keys its values by group * 64 + index, here 133, and reads the 21 bits back
    // with their sign.
    EXPECT_EQ (sim->parameterValues().at (2 * 64 + 5), -300);

    // Played notes reach the host queue and the window.
    sim->playNote (60, 100);
    // The note sits above the seven velocity bits: 60 * 128 + 100 = 7780, or 0x1E64, gives the
    // code 0x09501E64.
    EXPECT_TRUE (window->waitFor (0x09500000u | (60u << 7) | 100u));
    EXPECT_EQ (state->TakeHostMidi().getNumEvents(), 1);
}

TEST_F (InstrumentEndToEnd, EditsReadTheProgramBackOnceAfterTheLast)
{
    connect();
    roundTrip();
    sim->clearReceived();
    auto* mm = juce::MessageManager::getInstance();

    // Six edits 100 ms apart take longer than the two ticks of waiting. That no request has gone
    // out by the end shows that each edit starts the wait again. The message loop must run in
    // between, since JUCE timers fire from it.
    for (int i = 0; i < 6; ++i)
    {
        state->CountPanelEdit();
        mm->runDispatchLoopUntil (100);
    }
    EXPECT_TRUE (requestsOf (0x10).empty());

    state->CountPanelEdit();
    const auto lastEdit = std::chrono::steady_clock::now();
    // Left over on purpose: the read-back must clear the tag, so that its answer is reported as
    // plain programReplaced and not as the answer to tagged request 2.
    state->programRequestTag = 2;
    auto sentAfter = std::chrono::milliseconds (0);
    while (requestsOf (0x10).empty() && std::chrono::steady_clock::now() - lastEdit < std::chrono::seconds (5))
        mm->runDispatchLoopUntil (5);
    sentAfter = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - lastEdit);

    ASSERT_EQ (requestsOf (0x10).size(), 1u);
    // The 5 ms below 500 allow for timer rounding and for the clock being read just after the edit
    // was counted.
    EXPECT_GE (sentAfter.count(), 495);   // two ticks of 250 ms after the last edit
    EXPECT_EQ (state->programRequestTag, 0);
    EXPECT_TRUE (window->waitFor (programReplaced));

    // Long enough for three more ticks of 250 ms, in which a timer still running would have had
    // time to ask again.
    mm->runDispatchLoopUntil (800);
    EXPECT_EQ (requestsOf (0x10).size(), 1u);   // the timer stopped itself
}

// A busy instrument answers the read-back late, and the musician turns the
// next knob meanwhile. The read-back that knob starts waits for the answer
// on its way: asked before it came, it would take that answer for its own,
// made after the knob, and the knob would go back to the instrument's old
// value. Once the answer is in, the program is read back again.
TEST_F (InstrumentEndToEnd, AReadBackWaitsForTheAnswerOnItsWayAndKeepsTheNextKnob)
{
    constexpr int cutoff = 47, resonance = 48;
    connect();
    roundTrip();
    auto* mm = juce::MessageManager::getInstance();
    // Keeps the message loop turning while it waits, because the timer behind the read-back runs
    // there; a plain sleep would hold it up. The condition is tested once more at the end, so one
    // that comes true in the last pass still counts.
    const auto pumpUntil = [mm] (const std::function<bool()>& done, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (! done() && std::chrono::steady_clock::now() < deadline)
            mm->runDispatchLoopUntil (5);
        return done();
    };
    // Does what an edit in the panel amounts to: the value is stored under the lock, sent to the
    // instrument and counted for the read-back. The lock is let go before the sending starts.
    const auto edit = [this] (int p, int v)
    {
        {
            const juce::ScopedLock sl (state->stateLock);
            state->editBuffer.value[p] = v;
        }
        state->Send_PARAM_SYSEX (p, v, 0, 44100.0);
        state->CountPanelEdit();
    };

    // The editor starts from the instrument's program.
    state->Send_REQUEST (0x10, 0);
    ASSERT_TRUE (window->waitFor (programReplaced));
    const int answeredResonance = voiceValues (*state)[resonance];
    // Must differ from the value the instrument will answer with, otherwise a knob put back by the
    // answer would go unnoticed.
    const int turned = answeredResonance == 30 ? 31 : 30;

    // Longer than the two ticks, about 500 ms, that an edit waits before its read-back. The
    // resonance edit follows the first request at once, so its read-back falls due some 200 ms
    // before the answer and has to be held back.
    sim->setReplyDelayMs (700);
    sim->clearReceived();
    // Drops the programReplaced of the opening request, so the one awaited below belongs to the
    // delayed answer.
    window->forget();
    edit (cutoff, voiceValues (*state)[cutoff] == 74 ? 75 : 74);
    ASSERT_TRUE (pumpUntil ([&] { return requestsOf (0x10).size() == 1; }, 3000));
    edit (resonance, turned);   // the next knob, while the answer is on its way

    ASSERT_TRUE (pumpUntil ([&] { return window->contains (programReplaced); }, 3000));
    EXPECT_EQ (requestsOf (0x10).size(), 1u) << "a read-back asked while an answer was on its way";
    EXPECT_EQ (voiceValues (*state)[resonance], turned) << "the answer put the knob's old value back";

    // The read-back of the knob follows the answer.
    EXPECT_TRUE (pumpUntil ([&] { return requestsOf (0x10).size() == 2; }, 3000));
}

TEST_F (InstrumentEndToEnd, GarbageTruncatedAndForeignSysexDoNoHarm)
{
    connect();
    roundTrip();
    ASSERT_TRUE (waitForHostChanges (0).empty());
    window->forget();

    const juce::MemoryBlock bank = bankBytes (*state);
    const auto values = voiceValues (*state);
    const Bytes record = sim->program (10);
    // Takes the message by value, so each fault is a changed copy and the good message stays whole
    // for the next one.
    const auto changed = [] (Bytes m, size_t at, uint8_t to) { m[at] = to; return m; };
    const Bytes current = instrument_sim::currentProgramDump (instrumentChannel, record);
    const Bytes numbered = instrument_sim::numberedProgramDump (instrumentChannel, 10, record);
    const Bytes knob = instrument_sim::parameterChange (instrumentChannel, 2, 5, 1);

    // Most entries spoil one thing in an otherwise good message. 300 is one past the last program,
    // and 16383 is the largest number two seven-bit bytes can hold. The identity replies name
    // another maker, 0x41, or the device number 0x10, which is beyond the sixteen channels 0 to
    // 15; accepting either would move the channel away from 5.
    const std::vector<Bytes> faults = {
        changed (current, 1, 0x43),                                  // another maker
        changed (numbered, 5, 0x19),                                 // another model
        Bytes (current.begin(), current.begin() + 200),              // cut off, no end
        { 0xF7 },
        changed (Bytes (current.begin(), current.begin() + 201), 200, 0xF7),   // too short
        instrument_sim::numberedProgramDump (instrumentChannel, 300, record),
        instrument_sim::numberedProgramDump (instrumentChannel, 16383, record),
        changed (Bytes (knob.begin(), knob.end() - 1), 13, 0xF7),    // 14-byte parameter change
        { 0xF0, 0x7E, 0x02, 0x06, 0x02, 0x41, 0x18, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 },
        { 0xF0, 0x7E, 0x10, 0x06, 0x02, 0x42, 0x18, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 },
        { 0x12, 0x34, 0x56, 0x00, 0x7F },                            // data bytes without a status
        { 0xF0, 0xF7 },
        { 0xF0, 0x42, 0xF7 },
    };
    for (const auto& fault : faults)
        sim->sendRaw (fault);
    // The reply comes behind the faults on the same link, so once it is handled they have been
    // dealt with too and the state can be compared.
    roundTrip();

    EXPECT_EQ (bankBytes (*state), bank);
    EXPECT_EQ (voiceValues (*state), values);
    EXPECT_EQ (state->midiChannel, instrumentChannel);
    EXPECT_TRUE (waitForHostChanges (0).empty());
    // Only the codes of the poll itself may appear: no program replaced, no channel changed, no
    // bank changed.
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { instrumentOffline, instrumentOnline }));

    // Afterwards the conversation goes on as before.
    state->Send_REQUEST (0x10, 0);
    EXPECT_TRUE (window->waitFor (programReplaced));
}

TEST_F (InstrumentEndToEnd, CancelledBankReceiveLeavesTheCurrentProgramAlone)
{
    // A reply latency long enough that the cancel comes while a reply is on its way.
    connect ({ 0.0, 40.0 });
    roundTrip();
    {
        const juce::ScopedLock sl (state->stateLock);
        // Makes 7 the current program in the state. The receive starts at program 0 and is
        // cancelled just after progress 2, so record 7 has not been reached and should still hold
        // its old bytes.
        state->editBuffer.value[kParamProgram] = 7;
    }
    const juce::MemoryBlock current = state->instrumentBank->GetDataM (7);
    const auto values = voiceValues (*state);
    window->forget();

    state->Start_BANK_RECEIVE (1003);
    // At this point the next request is normally out already, and its reply needs another 40 ms.
    ASSERT_TRUE (window->waitFor (bankReceiveProgress + 2));
    state->Stop_BANK_RECEIVE();

    // Well over the link's 40 ms, so the late reply comes in before the checks; the drain and the
    // round trip then make sure that it has been handled.
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    sim->link().drain();
    roundTrip();

    const auto requests = requestsOf (0x1C);
    ASSERT_GE (requests.size(), 3u);
    // The receive asks for programs from 0 upwards, one request each, so the number of the last
    // one follows from the count: four requests end with program 3.
    const int lastAsked = static_cast<int> (requests.size()) - 1;
    const Bytes lastRecord = sim->program (lastAsked);

    EXPECT_EQ (voiceValues (*state), values);
    EXPECT_EQ (state->instrumentBank->GetDataM (7), current);
    // The late reply is still filed in the bank under its own number. What it must not do is pass
    // for the current program and replace the voice.
    EXPECT_EQ (state->instrumentBank->GetDataM (lastAsked), juce::MemoryBlock (lastRecord.data(), lastRecord.size()));
    for (auto code : window->codes())
        EXPECT_NE (topByte (code), 0x40u);
    EXPECT_FALSE (window->contains (bankTransferFinished));
}

TEST_F (InstrumentEndToEnd, DirectSendsReachTheInstrumentAsPlayed)
{
    connect();
    roundTrip();
    sim->clearReceived();

    // Of the three note-ons only the last gets through. Channel 17 and note 128 are out of range
    // and send nothing, while channel 0 goes out as channel 1 and velocity 200 is held to 127.
    state->Send_NoteOn_Message (17, 60, 100);
    state->Send_NoteOn_Message (1, 128, 100);
    state->Send_NoteOn_Message (0, 60, 200);
    state->Send_NoteOff_Message (2, 61);
    // Sent as bank select and program change: 250 is bank 2, program 50, and the program byte
    // counts from 1, hence 51.
    state->CHANGE_PROGRAM (250);
    state->Send_CC_PARAM (1001, 100, 0, 44100.0);
    state->Send_CC_PARAM (1003, 100, 0, 44100.0);
    // Channels count from 1 here, so 3 gives 0xE2. 8192 is the centre of the bend range and splits
    // into low byte 0 and high byte 0x40.
    state->Send_PchBn_Message (3, 8192);
    roundTrip();

    EXPECT_EQ (sim->received(), (std::vector<Bytes> { { 0x90, 60, 127 },
                                                      { 0x81, 61, 0 },
                                                      { 0xB4, 0, 0 },
                                                      { 0xB4, 32, 2 },
                                                      { 0xC4, 51 },
                                                      { 0xB4, 7, 100 },
                                                      { 0xE2, 0x00, 0x40 },
                                                      { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }));
    EXPECT_EQ (sim->selectedProgram(), 250);
    EXPECT_EQ (state->editBuffer.value[kParamProgram], 250);
}

TEST_F (InstrumentEndToEnd, ComputerKeysPlayNotesAndSetVelocityAndOctave)
{
    connect();
    roundTrip();
    sim->clearReceived();
    window->forget();
    {
        const juce::ScopedLock sl (state->stateLock);
        auto* block = static_cast<juce::uint8*> (state->IniBlock.getData());
        // Byte 221 is the note of the lowest key and byte 222 the velocity. With 48 and 100, z
        // plays note 48, shown as C4, and m plays 59, eleven semitones higher.
        block[221] = 48;
        block[222] = 100;
    }

    EXPECT_TRUE (state->PlayNoteON ('z'));
    EXPECT_EQ (state->keyStatusText, "Play Chn: 5 Key: C4 Vel: 100");
    EXPECT_TRUE (state->PlayNoteON ('z'));   // still sounding: nothing new
    EXPECT_TRUE (state->PlayNoteON ('m'));

    // From here on the keys change settings and sound nothing: i raises the velocity by 5, p goes
    // an octave up and o an octave down. They are handled, so they return true like the notes.
    EXPECT_TRUE (state->PlayNoteON ('i'));
    EXPECT_EQ (state->keyStatusText, "Note Velocity: 105");
    EXPECT_TRUE (state->PlayNoteON ('p'));
    EXPECT_EQ (state->keyStatusText, "Octave 3");
    EXPECT_TRUE (state->PlayNoteON ('o'));
    EXPECT_TRUE (state->PlayNoteON ('o'));
    EXPECT_EQ (state->keyStatusText, "Octave 1");
    // Keys without a meaning return false, and letters are told apart by case: z plays, Z does
    // not.
    EXPECT_FALSE (state->PlayNoteON ('q'));
    EXPECT_FALSE (state->PlayNoteON ('Z'));

    roundTrip();
    EXPECT_EQ (sim->received(), (std::vector<Bytes> { { 0x94, 48, 100 }, { 0x94, 59, 100 },
                                                      { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } }));
    const auto codes = window->codes();
    // Only the first four are compared, since roundTrip() has added its own codes behind them.
    // Playing a note brings no code.
    EXPECT_EQ (std::vector<juce::uint32> (codes.begin(), codes.begin() + 4),
               (std::vector<juce::uint32> { keyboardVelocity, keyboardOctave, keyboardOctave, keyboardOctave }));
    // Note 48 is still marked as sounding although the octave has changed since z was pressed.
    EXPECT_EQ (static_cast<const juce::uint8*> (state->computerKeyNotes.getData())[48], 1);
}

TEST_F (InstrumentEndToEnd, SentProgramsArriveWholeInPiecesOfEitherSize)
{
    connect();
    roundTrip();

    for (int pieces : { 0, 1 })
    {
        // Run once with each setting. What the instrument puts together must be the same however
        // the port cuts up the long messages.
        state->portManager->smallSysexPieces = pieces;
        // Different records in each pass and for each destination, so data left from the first
        // pass cannot make the second succeed.
        const juce::MemoryBlock toSlot = state->pluginBank->GetDataM (60 + pieces);
        const juce::MemoryBlock toEdit = state->pluginBank->GetDataM (80 + pieces);
        const auto asBytes = [] (const juce::MemoryBlock& b)
        { return ByteArray (static_cast<const juce::uint8*> (b.getData()), (int) b.getSize()); };

        state->SEND_PROGRAM (true, 42, asBytes (toSlot));
        state->SEND_PROGRAM (false, 0, asBytes (toEdit));
        // The poll goes out after both dumps, so its reply shows that the instrument has read
        // them.
        roundTrip();

        const Bytes slot = sim->program (42);
        const Bytes edit = sim->editBuffer();
        EXPECT_EQ (juce::MemoryBlock (slot.data(), slot.size()), toSlot) << pieces;
        EXPECT_EQ (juce::MemoryBlock (edit.data(), edit.size()), toEdit) << pieces;
        // A program sent to a slot is also entered in the state's own copy of the instrument's
        // bank.
        EXPECT_EQ (state->instrumentBank->GetDataM (42), toSlot);
    }
}
