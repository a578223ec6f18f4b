// The controller state's handling of what arrives from the instrument, fed
// straight into its input callback and dispatcher (no port is open, so every
// send is skipped): channel messages, the host and window queues, and each
// SysEx message with its faults.

#include <gtest/gtest.h>

#include "engine_state_probe.h"
#include "support/ScratchSettingsFolder.h"

#include <atomic>
#include <map>
#include <thread>

using namespace GuiUpdateCode;

namespace
{
struct EngineStateIncoming : ::testing::Test
{
    ScratchSettingsFolder settings { juce::String ("engine-state-incoming-") + currentTestName() };
    MidiCntrState state;
    UpdateCodeRecorder window { state };

    void feed (const juce::MidiMessage& m) { state.handleIncomingMidiMessage (nullptr, m); }
    void feedController (int n, int v) { feed (juce::MidiMessage::controllerEvent (1, n, v)); }

    std::vector<std::pair<int, int>> hostChanges()
    {
        juce::Array<int> ids, values;
        state.TakeParamChanges (ids, values);
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < ids.size(); ++i)
            out.emplace_back (ids[i], values[i]);
        return out;
    }

    juce::MemoryBlock factoryRecord (int n) { return state.pluginBank->GetDataM (n); }

    ByteArray parameterChange (std::initializer_list<uint8_t> groupIndexValue)
    {
        ByteArray m;
        for (uint8_t b : { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x41 })
            m.add (b);
        for (uint8_t b : groupIndexValue)
            m.add (b);
        m.add (0xF7);
        return m;
    }

    using Pairs = std::vector<std::pair<int, int>>;
};
} // namespace

// ---- Channel messages ----------------------------------------------------------------

TEST_F (EngineStateIncoming, NotesGoToTheHostQueueAndTheWheelsCodes)
{
    feed (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100));
    feed (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 0));
    feed (juce::MidiMessage::noteOff (16, 61));

    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { 0x09300000u | (60u << 7) | 100u, 0x08300000u | 60u,
                                                            0x08000000u | 61u }));

    const juce::MidiBuffer notes = state.TakeHostMidi();
    EXPECT_EQ (notes.getNumEvents(), 3);
    EXPECT_TRUE (state.TakeHostMidi().isEmpty());
}

TEST_F (EngineStateIncoming, HostQueueKeepsOnlyTheLastHalfSecond)
{
    feed (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90));
    std::this_thread::sleep_for (std::chrono::milliseconds (600));
    feed (juce::MidiMessage::noteOn (1, 41, (juce::uint8) 90));
    feed (juce::MidiMessage::noteOn (1, 42, (juce::uint8) 90));

    std::vector<int> kept;
    for (const auto event : state.TakeHostMidi())
        kept.push_back (event.getMessage().getNoteNumber());
    EXPECT_EQ (kept, (std::vector<int> { 41, 42 }));
}

// A note-off the host has not yet taken is kept however old it gets, as
// long as the host holds that note: dropping it would leave the note hanging.
TEST_F (EngineStateIncoming, HostQueueNeverDropsTheNoteOffOfANoteTheHostHolds)
{
    feed (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 90));
    ASSERT_EQ (state.TakeHostMidi().getNumEvents(), 1);   // the host plays it

    feed (juce::MidiMessage::noteOff (2, 60));
    std::this_thread::sleep_for (std::chrono::milliseconds (600));
    feed (juce::MidiMessage::noteOn (2, 61, (juce::uint8) 90));

    std::vector<std::pair<bool, int>> taken;
    for (const auto event : state.TakeHostMidi())
        taken.emplace_back (event.getMessage().isNoteOn(), event.getMessage().getNoteNumber());
    EXPECT_EQ (taken, (std::vector<std::pair<bool, int>> { { false, 60 }, { true, 61 } }));
}

// A burst while no block callback runs: the queue stays bounded, and every
// note the host is given is released again.
TEST_F (EngineStateIncoming, HostQueueStaysBoundedAndLeavesNoNoteHangingInABurst)
{
    juce::Random random (17);
    std::map<std::pair<int, int>, int> sounding;   // in the host, by channel and note
    std::map<std::pair<int, int>, bool> down;      // on the instrument
    size_t largest = 0;

    auto drain = [&]
    {
        for (const auto event : state.TakeHostMidi())
        {
            const auto m = event.getMessage();
            auto& n = sounding[{ m.getChannel(), m.getNoteNumber() }];
            n = m.isNoteOn() ? n + 1 : 0;
        }
    };

    for (int i = 0; i < 6000; ++i)
    {
        const int channel = 1 + random.nextInt (2), note = 36 + random.nextInt (24);
        auto& isDown = down[{ channel, note }];
        feed (isDown ? juce::MidiMessage::noteOff (channel, note)
                     : juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100));
        isDown = ! isDown;
        {
            const juce::ScopedLock sl (state.stateLock);
            largest = juce::jmax (largest, (size_t) state.hostMidiQueue.getNumEvents());
        }
        if (i >= 3000 && i % 700 == 699)
            drain();
    }
    for (auto& [key, isDown] : down)
        if (isDown)
            feed (juce::MidiMessage::noteOff (key.first, key.second));
    drain();

    EXPECT_LE (largest, (size_t) 1024) << "the queue grows without bound while nobody drains it";
    for (auto& [key, count] : sounding)
        EXPECT_EQ (count, 0) << "note " << key.second << " on channel " << key.first << " hangs";
}

TEST_F (EngineStateIncoming, ControllersReachTheHostMarkedAsReceived)
{
    feedController (7, 90);
    feedController (10, 30);
    feedController (74, 90);
    feedController (1, 55);

    EXPECT_EQ (hostChanges(), (Pairs { { 1001, 90 }, { 1002, 30 }, { 1084, 90 }, { 1011, 55 } }));
    // Every one of them is the instrument's own, not to be sent back to it.
    EXPECT_EQ (state.editBuffer.lastReceivedValue[1001], 90);
    EXPECT_EQ (state.editBuffer.lastReceivedValue[1002], 30);
    EXPECT_EQ (state.editBuffer.lastReceivedValue[1084], 90);
    EXPECT_EQ (state.editBuffer.lastReceivedValue[1011], 55);
    // The modulation wheel also moves the window's wheel, on midiChannel.
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { 0x0B100000u | 0x80u | 55u }));

    // Echo rule of the host road: the value just received is not sent back,
    // once.
    EXPECT_TRUE (state.TakeEchoOfInstrument (1001, 90));
    EXPECT_FALSE (state.TakeEchoOfInstrument (1001, 90));
    EXPECT_TRUE (state.TakeEchoOfInstrument (1084, 90));
    EXPECT_FALSE (state.TakeEchoOfInstrument (1084, 91));
}

TEST_F (EngineStateIncoming, ProgramChangesFollowTheBankSelectTheInstrumentSends)
{
    const struct { int bankLsb, data, program; } cases[] = { { 0, 5, 4 }, { 0, 0, 0 }, { 0, 1, 0 },
                                                             { 2, 51, 250 }, { 1, 100, 199 },
                                                             { 3, 1, 0 } /* bank beyond 300: program change alone */ };
    for (const auto& c : cases)
    {
        feedController (32, c.bankLsb);
        feed (juce::MidiMessage::programChange (1, c.data));
        EXPECT_EQ (state.editBuffer.value[kParamProgram], c.program) << c.bankLsb << "/" << c.data;
        EXPECT_EQ (voiceValues (state), decodedValues (state.instrumentBank->GetDataM (c.program), state.neoModel));
    }
    EXPECT_TRUE (hostChanges().empty());   // bank select is kept, not reported
    EXPECT_TRUE (window.contains (programReplaced));
}

TEST_F (EngineStateIncoming, PitchBendReachesHostAndBothWheelCodes)
{
    feed (juce::MidiMessage::pitchWheel (4, 8192));
    EXPECT_EQ (hostChanges(), (Pairs { { 1266, 8192 } }));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { 0x0E100000u | 64u, 0x0E400000u | 64u }));
}

TEST_F (EngineStateIncoming, DataEntryReachesOnlyMappedNrpnNumbers)
{
    feedController (38, 5);                 // before any NRPN number
    EXPECT_TRUE (hostChanges().empty());

    feedController (99, 0);
    feedController (98, 8);
    feedController (6, 1);
    feedController (38, 5);
    EXPECT_EQ (hostChanges(), (Pairs { { 0, 133 } }));
    EXPECT_EQ (state.editBuffer.lastReceivedValue[0], 133);

    feedController (98, 9);
    feedController (38, 5);
    EXPECT_TRUE (hostChanges().empty());
}

TEST_F (EngineStateIncoming, SysexIsCollectedAndStrayBytesDropped)
{
    feed (juce::MidiMessage::channelPressureChange (1, 40));   // nothing being collected
    feed (juce::MidiMessage::aftertouchChange (1, 60, 40));
    EXPECT_TRUE (window.codes().empty());
    EXPECT_TRUE (hostChanges().empty());

    const uint8_t reply[] = { 0xF0, 0x7E, 0x04, 0x06, 0x02, 0x42, 0x18, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };
    feed (juce::MidiMessage (reply, (int) sizeof reply));
    EXPECT_EQ (state.midiChannel, 5);
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { channelChanged, instrumentOnline }));
}

// ---- SysEx dispatcher ----------------------------------------------------------------------

TEST_F (EngineStateIncoming, IdentityReplySetsChannelOnlyForThisInstrument)
{
    const auto reply = [] (uint8_t device, uint8_t maker)
    {
        return asByteArray ({ 0xF0, 0x7E, device, 0x06, 0x02, maker, 0x18, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 });
    };

    state.MIDIExclRec (reply (0x04, 0x42));
    EXPECT_EQ (state.midiChannel, 5);
    EXPECT_EQ (static_cast<const juce::uint8*> (state.IniBlock.getData())[6], 5);
    state.MIDIExclRec (reply (0x04, 0x42));   // same channel: on-line only
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { channelChanged, instrumentOnline, instrumentOnline }));

    window.forget();
    state.MIDIExclRec (reply (0x02, 0x41));   // another maker
    state.MIDIExclRec (reply (0x10, 0x42));   // no channel 17
    EXPECT_EQ (state.midiChannel, 5);
    EXPECT_TRUE (window.codes().empty());
}

TEST_F (EngineStateIncoming, CurrentDumpOfExactLengthReplacesTheEditBuffer)
{
    const juce::MemoryBlock record = factoryRecord (17);
    ByteArray dump = currentDump (1, record);

    ByteArray shorter (dump);
    shorter.remove (100);
    ByteArray longer (dump);
    longer.insert (100, 0x00);
    const auto before = voiceValues (state);
    state.MIDIExclRec (shorter);
    state.MIDIExclRec (longer);
    EXPECT_EQ (voiceValues (state), before);
    EXPECT_TRUE (window.codes().empty());

    state.programRequestTag = 4;
    state.Send_REQUEST (0x10, 0);
    state.MIDIExclRec (dump);
    EXPECT_EQ (voiceValues (state), decodedValues (record, state.neoModel));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { programReplaced + 4 }));
}

// The write dialog asks for the instrument's program as it opens, but WRITE
// stores what the editor showed (a program the host chose from the plug-in
// bank, say): that answer refreshes the dialog only and never replaces the
// edit buffer. A dump the instrument sends later, on its own, does.
TEST_F (EngineStateIncoming, TheWriteDialogsAnswerLeavesTheEditBufferAsShown)
{
    const auto shown = voiceValues (state);
    const juce::MemoryBlock instrumentsProgram = factoryRecord (17);
    ASSERT_NE (decodedValues (instrumentsProgram, state.neoModel), shown);

    state.programRequestTag = MidiCntrState::writeDialogRequestTag;
    state.Send_REQUEST (0x10, 0);
    EXPECT_EQ (state.programRequestTag.load(), 0) << "the tag goes with its request";
    state.MIDIExclRec (currentDump (1, instrumentsProgram));
    EXPECT_EQ (voiceValues (state), shown);
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { programReplaced + 2 }));

    window.forget();
    state.MIDIExclRec (currentDump (1, instrumentsProgram));
    EXPECT_EQ (voiceValues (state), decodedValues (instrumentsProgram, state.neoModel));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { programReplaced }));
}

// The instrument may miss a request: a newer one of the same kind (RECV
// after the write dialog, the read-back after the library page's or EDIT's)
// is the one its answer serves. The older is given up, so no request the
// instrument answered times out and shows it off-line, and a later dump is
// the instrument's own.
TEST_F (EngineStateIncoming, ANewerRequestIsTheOneAnAnswerServes)
{
    const juce::MemoryBlock instrumentsProgram = factoryRecord (17);
    const juce::MemoryBlock sentLater = factoryRecord (18);
    struct Case { int older, newer; };
    for (const auto c : { Case { 2, 0 }, Case { 1, 0 }, Case { 4, 0 }, Case { 0, 2 } })
    {
        state.SEND_HOST_DISPLAY (toByteArray (factoryRecord (3)));
        const auto before = voiceValues (state);
        window.forget();
        for (int tag : { c.older, c.newer })
        {
            state.programRequestTag = tag;
            state.Send_REQUEST (0x10, 0);
        }
        state.MIDIExclRec (currentDump (1, instrumentsProgram));
        const bool replaces = c.newer != MidiCntrState::writeDialogRequestTag;
        EXPECT_EQ (voiceValues (state), replaces ? decodedValues (instrumentsProgram, state.neoModel) : before)
            << c.older << " then " << c.newer;
        EXPECT_FALSE (state.AwaitsAnswer()) << c.older << " then " << c.newer;

        state.MIDIExclRec (currentDump (1, sentLater));
        EXPECT_EQ (voiceValues (state), decodedValues (sentLater, state.neoModel)) << c.older << " then " << c.newer;
        EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { programReplaced + (juce::uint32) c.newer, programReplaced }))
            << c.older << " then " << c.newer;
    }
}

// A request the instrument leaves unanswered is given up when its time is
// out: the instrument shows as not answering, and what it sends later (a
// dump from its own menu once it answers again) is its own, not the answer
// to that request (the write dialog's, closed long ago). Any answer brings
// it back on-line.
TEST_F (EngineStateIncoming, AnUnansweredRequestIsGivenUpAndTheInstrumentGoesOffLine)
{
    const juce::MemoryBlock dumped = factoryRecord (7);
    state.programRequestTag = MidiCntrState::writeDialogRequestTag;
    state.Send_REQUEST (0x10, 0);
    EXPECT_TRUE (state.AwaitsAnswer());
    const auto heardBefore = state.AnswersHeard();

    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) InstrumentAnswers::replyWindowMs + 600);
    EXPECT_FALSE (state.AwaitsAnswer());
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { instrumentNotAnswering }));

    window.forget();
    state.MIDIExclRec (currentDump (1, dumped));
    EXPECT_EQ (voiceValues (state), decodedValues (dumped, state.neoModel)) << "the dump was taken as the old answer";
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { instrumentOnline, programReplaced }));
    EXPECT_EQ (state.AnswersHeard(), heardBefore + 1);
}

// A host destroys the engine on its own thread, where JUCE may run the
// message thread apart (the editor closed) and be inside a tick of the
// answer watch: closing the watch waits for that tick, which a stopped JUCE
// timer does not, so the engine is never gone under it; and a closed watch
// stays stopped.
TEST_F (EngineStateIncoming, ClosingTheAnswerWatchWaitsForATickUnderWay)
{
    state.Send_REQUEST (0x10, 0);
    ASSERT_TRUE (state.AwaitsAnswer());
    auto& watch = state.answerWatchForTests();

    std::atomic<bool> closed { false };
    std::thread tick, closer;
    {
        // The tick looks at the requests under stateLock: held here, it
        // stays under way until the lock goes.
        const juce::ScopedLock sl (state.stateLock);
        tick = std::thread ([&watch] { watch.timer().timerCallback(); });
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        closer = std::thread ([&watch, &closed] { watch.close(); closed = true; });
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        EXPECT_FALSE (closed.load()) << "the watch closed while its tick was still under way";
    }
    tick.join();
    closer.join();
    EXPECT_TRUE (closed.load());

    state.Send_REQUEST (0x10, 0);
    EXPECT_FALSE (watch.timer().isTimerRunning()) << "a closed watch started again";
}

// The read-back 500 ms after the last edit replaces the edit buffer with
// the instrument's program, but a parameter edited after the request went
// out keeps its value: the instrument made the dump before it heard of the
// edit. One edited before the request takes the instrument's value.
TEST_F (EngineStateIncoming, AReadBackKeepsWhatWasEditedAfterItsRequest)
{
    constexpr int cutoff = 47, resonance = 48;
    const juce::MemoryBlock instrumentsProgram = factoryRecord (17);
    const auto dumpValues = decodedValues (instrumentsProgram, state.neoModel);
    const int edited = dumpValues[resonance] == 30 ? 31 : 30;

    // As the host road applies an edit: the value stored, then sent.
    auto edit = [this] (int p, int v)
    {
        const juce::ScopedLock sl (state.stateLock);
        state.editBuffer.value[p] = v;
        state.Send_PARAM_SYSEX (p, v, 0, 44100.0);
    };
    edit (cutoff, dumpValues[cutoff] == 74 ? 75 : 74);
    state.Send_REQUEST (0x10, 0);                 // the read-back
    edit (resonance, edited);                     // the next knob, before the answer
    state.MIDIExclRec (currentDump (1, instrumentsProgram));

    auto expected = dumpValues;
    expected[(size_t) resonance] = edited;
    EXPECT_EQ (voiceValues (state), expected);

    // A later read-back, asked after that edit, takes the instrument's value.
    state.Send_REQUEST (0x10, 0);
    state.MIDIExclRec (currentDump (1, instrumentsProgram));
    EXPECT_EQ (voiceValues (state), dumpValues);
}

TEST_F (EngineStateIncoming, ParameterChangesFindTheirParameter)
{
    const struct { std::initializer_list<uint8_t> bytes; Pairs expected; } cases[] = {
        { { 0x02, 0x00, 0x05, 0x00, 0x7F, 0x7F, 0x7F }, { { 21, -1 } } },
        { { 0x02, 0x00, 0x05, 0x00, 0x00, 0x08, 0x00 }, { { 21, 1024 } } },     // positive, as sent
        { { 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00 }, { { 0, 5 } } },
        { { 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00 }, { { 222, 1 } } },
        { { 0x08, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00 }, {} },                   // no parameter there
        { { 0x0F, 0x00, 0x28, 0x00, 0x01, 0x00, 0x00 }, {} },                   // address 1000
        { { 0x7F, 0x7F, 0x7F, 0x7F, 0x01, 0x00, 0x00 }, {} },
    };
    for (const auto& c : cases)
    {
        state.MIDIExclRec (parameterChange (c.bytes));
        EXPECT_EQ (hostChanges(), c.expected);
    }
    EXPECT_EQ (state.editBuffer.lastReceivedValue[21], 1024);

    // Wrong lengths change nothing, even when the missing bytes would read as 0.
    ByteArray cut = parameterChange ({ 0x02, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00 });
    cut.removeRange (11, 3);
    state.MIDIExclRec (cut);
    EXPECT_TRUE (hostChanges().empty());
}

// A numbered dump nobody asked for (or whose request is long past: the late
// answer to a cancelled receive) goes to its own slot or nowhere: it never
// overwrites the current program's slot with another program. When it is
// the current program, the editor shows it.
TEST_F (EngineStateIncoming, UnrequestedNumberedDumpGoesToItsOwnSlot)
{
    state.editBuffer.value[kParamProgram] = 7;
    const juce::MemoryBlock record = factoryRecord (123);
    const juce::MemoryBlock slot7 = state.instrumentBank->GetDataM (7);
    const auto values = voiceValues (state);

    state.MIDIExclRec (numberedDump (1, 150, record));
    EXPECT_EQ (state.instrumentBank->GetDataM (150), record);
    EXPECT_EQ (state.instrumentBank->GetDataM (7), slot7);
    EXPECT_EQ (voiceValues (state), values);
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { instrumentBankChanged }));

    window.forget();
    const juce::MemoryBlock current = factoryRecord (124);
    state.MIDIExclRec (numberedDump (1, 7, current));
    EXPECT_EQ (state.instrumentBank->GetDataM (7), current);
    EXPECT_EQ (voiceValues (state), decodedValues (current, state.neoModel));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { instrumentBankChanged, programReplaced }));
}

TEST_F (EngineStateIncoming, DumpNumberedBeyondTheBankChangesNothing)
{
    const juce::MemoryBlock bank = bankBytes (state);
    const auto values = voiceValues (state);
    const juce::MemoryBlock record = factoryRecord (3);

    for (bool receiving : { false, true })
    {
        if (receiving)
            state.Start_BANK_RECEIVE (1003);
        for (int n : { 300, 301, 16383 })
            state.MIDIExclRec (numberedDump (1, n, record));
    }

    EXPECT_EQ (bankBytes (state), bank);
    EXPECT_EQ (state.instrumentBank->data.size(), kBankDataSize);
    EXPECT_EQ (voiceValues (state), values);
    EXPECT_TRUE (window.codes().empty());
}

TEST_F (EngineStateIncoming, BankReceiveStopsAtTheEndOfTheRangeAskedFor)
{
    const juce::MemoryBlock record = factoryRecord (42);

    // A receive that has come as far as asking for program 150.
    state.Start_BANK_RECEIVE (1003);
    state.Send_REQUEST (InstrumentSysex::numberedProgramRequest, 150);
    state.MIDIExclRec (numberedDump (1, 150, record));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { bankReceiveProgress + 150 }));
    state.Send_REQUEST (InstrumentSysex::numberedProgramRequest, 299);
    state.MIDIExclRec (numberedDump (1, 299, record));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { bankReceiveProgress + 150, bankReceiveProgress + 299,
                                                            instrumentBankChanged, bankTransferFinished }));
    EXPECT_FALSE (state.bankReceiveMode);
    EXPECT_FALSE (state.dumpContinue);

    // One block: programs 0-99 only, ending at 99.
    window.forget();
    state.Start_BANK_RECEIVE (1000);
    const juce::MemoryBlock slot150 = state.instrumentBank->GetDataM (150);
    state.MIDIExclRec (numberedDump (1, 150, factoryRecord (1)));
    EXPECT_EQ (state.instrumentBank->GetDataM (150), slot150);
    state.Send_REQUEST (InstrumentSysex::numberedProgramRequest, 99);
    state.MIDIExclRec (numberedDump (1, 99, record));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { bankReceiveProgress + 99, instrumentBankChanged,
                                                            bankTransferFinished }));
    EXPECT_EQ (state.instrumentBank->GetDataM (99), record);
}

TEST_F (EngineStateIncoming, ClearingContinueAloneStoresWithoutReporting)
{
    const juce::MemoryBlock record = factoryRecord (9);
    state.Start_BANK_RECEIVE (1003);
    state.dumpContinue = false;
    state.MIDIExclRec (numberedDump (1, 20, record));
    EXPECT_EQ (state.instrumentBank->GetDataM (20), record);
    EXPECT_TRUE (window.codes().empty());
}

TEST_F (EngineStateIncoming, ReplyToACancelledReceiveLandsOnlyInItsOwnSlot)
{
    state.editBuffer.value[kParamProgram] = 7;
    const juce::MemoryBlock current = state.instrumentBank->GetDataM (7);
    const auto values = voiceValues (state);
    const juce::MemoryBlock record = factoryRecord (200);

    state.Start_BANK_RECEIVE (1003);   // asks for program 0
    state.Stop_BANK_RECEIVE();
    state.MIDIExclRec (numberedDump (1, 0, record));   // the answer, after the cancel

    EXPECT_EQ (state.instrumentBank->GetDataM (0), record);
    EXPECT_EQ (state.instrumentBank->GetDataM (7), current);
    EXPECT_EQ (voiceValues (state), values);
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { instrumentBankChanged }));
}

// Cancelled while the answer to program 57 was on its way, then started
// again at once: that late answer lands in its own slot and is not taken as
// progress, or a second request chain would run beside the new one.
TEST_F (EngineStateIncoming, RestartedReceiveTakesOnlyTheDumpItAskedForLastAsProgress)
{
    state.Start_BANK_RECEIVE (1003);
    for (int n = 0; n < 57; ++n)
        state.MIDIExclRec (numberedDump (1, n, factoryRecord (n)));   // each asks for the next
    state.Stop_BANK_RECEIVE();
    state.Start_BANK_RECEIVE (1003);   // asks for program 0 again
    window.forget();

    const juce::MemoryBlock late = factoryRecord (250);
    state.MIDIExclRec (numberedDump (1, 57, late));
    EXPECT_EQ (state.instrumentBank->GetDataM (57), late);
    EXPECT_TRUE (window.codes().empty()) << "the late answer is neither progress nor a new request";

    // A dump nobody asked for during the receive is not progress either.
    state.MIDIExclRec (numberedDump (1, 3, factoryRecord (3)));
    EXPECT_TRUE (window.codes().empty());

    // The new chain goes on from the program it asked for.
    state.MIDIExclRec (numberedDump (1, 0, factoryRecord (0)));
    state.MIDIExclRec (numberedDump (1, 1, factoryRecord (1)));
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { bankReceiveProgress + 0, bankReceiveProgress + 1 }));
}

// ---- Programs and the window's helpers --------------------------------------------------------

TEST_F (EngineStateIncoming, ProgramsAreStoredAndShown)
{
    const juce::MemoryBlock record = factoryRecord (77);
    const ByteArray recordBytes (static_cast<const juce::uint8*> (record.getData()), (int) record.getSize());

    state.SEND_PROGRAM (true, 250, recordBytes);
    EXPECT_EQ (state.instrumentBank->GetDataM (250), record);
    EXPECT_EQ (window.codes(), (std::vector<juce::uint32> { instrumentBankChanged, programReplaced }));

    window.forget();
    state.SEND_PROGRAM (true, 300, recordBytes);
    EXPECT_EQ (state.instrumentBank->data.size(), kBankDataSize);
    EXPECT_TRUE (window.codes().empty());

    state.SEND_PROGRAM (false, 0, recordBytes);
    EXPECT_EQ (voiceValues (state), decodedValues (record, state.neoModel));

    const juce::MemoryBlock other = factoryRecord (5);
    {
        const juce::ScopedLock sl (state.stateLock);
        state.SEND_HOST_DISPLAY (ByteArray (static_cast<const juce::uint8*> (other.getData()), (int) other.getSize()));
    }
    EXPECT_EQ (voiceValues (state), decodedValues (other, state.neoModel));

    EXPECT_EQ (MidiCntrState::FormatProg (0), "000");
    EXPECT_EQ (MidiCntrState::FormatProg (42), "042");
    EXPECT_EQ (MidiCntrState::FormatProg (299), "299");
    EXPECT_EQ (MidiCntrState::FormatProg (1234), "1234");
}

TEST_F (EngineStateIncoming, CodesAreDroppedWhileNoWindowListens)
{
    state.removeStateListener (&window);
    state.Internal_CHANNEL_Change();
    state.Receive_MIDI_PITCHWHEEL (1, 64);
    EXPECT_TRUE (state.TakeGuiUpdates().isEmpty());
    state.addStateListener (&window);
    state.addStateListener (&window);   // once only
    state.Internal_CHANNEL_Change();
    EXPECT_EQ (state.TakeGuiUpdates().size(), 1);
}
