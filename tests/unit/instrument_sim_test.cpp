// The simulated instrument on its own: its reading of the protocol against the
// engine's codec, and its answers to the byte streams a plug-in sends.

#include <gtest/gtest.h>

#include "SimulatedInstrument.h"
#include "engine/InstrumentSysex.h"

#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

using instrument_sim::Bytes;
using instrument_sim::SimulatedInstrument;

namespace
{
// The same seed gives the same record on every run, so a failure can be repeated from the seed
// printed with it. The bytes cover the full range to 255, which makes the packing into seven-bit
// data carry the top bits.
Bytes randomRecord (unsigned seed)
{
    std::mt19937 rng (seed);
    Bytes record (InstrumentSysex::recordSize);
    for (auto& b : record)
        b = static_cast<uint8_t> (rng());
    return record;
}

// Collects what the instrument sends.
struct Catcher
{
    // Guards messages, which the instrument's side fills through the sink while the test waits or
    // reads.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Bytes> messages;

    SimulatedInstrument::Sink sink()
    {
        return [this] (const Bytes& m)
        {
            std::lock_guard<std::mutex> g (lock);
            messages.push_back (m);
            arrived.notify_all();
        };
    }

    // Returns a copy of everything caught, possibly more than count, or fewer once five seconds
    // are over. Callers therefore check the size as well, which also reveals messages that should
    // not have been sent.
    std::vector<Bytes> waitFor (size_t count)
    {
        std::unique_lock<std::mutex> g (lock);
        arrived.wait_for (g, std::chrono::seconds (5), [&] { return messages.size() >= count; });
        return messages;
    }
};

// The instrument listens on channel 3, so status bytes below end in 2, as in 0x92 or 0xB2.
struct InstrumentSim : ::testing::Test
{
    SimulatedInstrument sim { { true, 3, instrument_sim::LinkSettings::fast() } };
    Catcher catcher;

    void SetUp() override { sim.connect (catcher.sink()); }

    // Waits until the link has nothing left to deliver. Tests need this before they claim that
    // something was not answered or not changed.
    void settle() { sim.link().drain(); }
};
} // namespace

// The simulator and the engine each have their own code for the wire format. Comparing the two
// byte for byte keeps the simulator from accepting or sending something the engine would write
// differently.
TEST (InstrumentWire, AgreesWithTheEngineCodec)
{
    for (unsigned seed = 0; seed < 20; ++seed)
    {
        const Bytes record = randomRecord (seed);
        const Bytes engineArea = InstrumentSysex::packRecord (record.data(), record.size());
        ASSERT_EQ (instrument_sim::toDataArea (record), engineArea) << seed;
        ASSERT_EQ (instrument_sim::fromDataArea (engineArea.data()), record) << seed;

        // The highest program number, 299, needs both number bytes: 43 + 128 * 2. Channel 16 below
        // is likewise the top of its range.
        ASSERT_EQ (instrument_sim::numberedProgramDump (7, 299, record),
                   InstrumentSysex::numberedProgramDumpMessage (7, 299, record.data(), record.size()));
        ASSERT_EQ (instrument_sim::currentProgramDump (16, record),
                   InstrumentSysex::currentProgramDumpMessage (16, record.data(), record.size()));
    }

    // Both signs, both ends of the 16-bit range, and values that spill over from one seven-bit
    // byte into the next.
    for (int value : { 0, 1, -1, 300, -300, 1024, 32767, -32768 })
    {
        const Bytes sent = instrument_sim::parameterChange (2, 7, 33, value);
        EXPECT_EQ (sent, InstrumentSysex::parameterChangeMessage (2, 7, 33, value)) << value;
        // The value takes the three bytes at 11 to 13, after the header, the function and the
        // two-byte group and index.
        EXPECT_EQ (instrument_sim::readValue21 (sent.data() + 11), value);
    }
}

TEST_F (InstrumentSim, AnswersIdentityAndProgramRequestsOnItsChannel)
{
    sim.receive (InstrumentSysex::identityRequest());
    sim.receive (InstrumentSysex::programRequest (3, 0x10, 0));
    sim.receive (InstrumentSysex::programRequest (3, 0x1C, 257));
    sim.receive (InstrumentSysex::programRequest (4, 0x10, 0));     // another channel: not for it
    sim.receive (InstrumentSysex::programRequest (3, 0x1C, 300));   // no such program
    settle();

    // All the answers are in after settle(), so a size of exactly 3 proves that the other two
    // requests got none.
    const auto messages = catcher.waitFor (3);
    ASSERT_EQ (messages.size(), 3u);
    EXPECT_EQ (InstrumentSysex::parse (messages[0].data(), messages[0].size()).channel, 3);
    EXPECT_EQ (messages[1], instrument_sim::currentProgramDump (3, sim.editBuffer()));
    EXPECT_EQ (messages[2], instrument_sim::numberedProgramDump (3, 257, sim.program (257)));
}

TEST_F (InstrumentSim, TakesProgramDataSentInRawPieces)
{
    const Bytes record = randomRecord (11);
    const Bytes dump = InstrumentSysex::numberedProgramDumpMessage (3, 42, record.data(), record.size());

    // As a port sends a long message: 256 bytes, then the rest, with a clock
    // byte slipped in between as real-time bytes may be.
    sim.receive (dump.data(), 256);
    sim.receive ({ 0xF8 });
    sim.receive (dump.data() + 256, dump.size() - 256);

    const Bytes edit = randomRecord (12);
    sim.receive (InstrumentSysex::currentProgramDumpMessage (3, edit.data(), edit.size()));

    // A dump cut short by a status byte is dropped, as is one for program 300.
    Bytes cut (dump.begin(), dump.begin() + 100);
    cut.push_back (0x90);
    sim.receive (cut);
    sim.receive (InstrumentSysex::numberedProgramDumpMessage (3, 300, edit.data(), edit.size()));
    settle();

    EXPECT_EQ (sim.program (42), record);
    EXPECT_EQ (sim.editBuffer(), edit);
    // A number outside the bank gives an empty record, so the dump for 300 has not made a new
    // entry.
    EXPECT_TRUE (sim.program (300).empty());
}

TEST_F (InstrumentSim, AppliesParameterChangesAndProgramSelection)
{
    // A made-up mapping that makes the writer's arguments visible in the record: group 1, index 0,
    // value 7 puts 0 + 7 into byte 21. Group 2 goes to byte 22 and leaves that one alone.
    sim.setParameterWriter ([] (Bytes& record, int group, int index, int value)
    {
        record[static_cast<size_t> (20 + group)] = static_cast<uint8_t> (index + value);
    });

    sim.receive (InstrumentSysex::parameterChangeMessage (3, 2, 5, -300));
    sim.receive (InstrumentSysex::parameterChangeMessage (3, 1, 0, 7));
    settle();
    // Keys are group * 64 + index, so the two changes land at 133 and 64, whatever the writer does
    // with the record.
    EXPECT_EQ (sim.parameterValues(), (std::map<int, int> { { 2 * 64 + 5, -300 }, { 64, 7 } }));
    EXPECT_EQ (sim.editBuffer()[21], 7);

    // Bank select LSB 2, program change data 51 (counted from 1): program 250,
    // running status for the second controller.
    sim.receive ({ 0xB2, 0x00, 0x00, 32, 0x02, 0xC2, 51 });
    settle();
    EXPECT_EQ (sim.selectedProgram(), 250);
    // Selecting a program loads it into the edit buffer and so discards the two edits made above.
    EXPECT_EQ (sim.editBuffer(), sim.program (250));

    const auto received = sim.received();
    // Two parameter changes, two controllers and one program change. The controller sent by
    // running status is recorded with its status byte put back.
    ASSERT_EQ (received.size(), 5u);
    EXPECT_EQ (received[3], (Bytes { 0xB2, 32, 0x02 }));
}

TEST_F (InstrumentSim, PlaysAsAUserWould)
{
    sim.playNote (60, 100);
    sim.releaseNote (60);
    sim.turnKnob (2, 5, -1);
    sim.bendPitch (8192);
    sim.selectProgram (123);

    // Seven messages from five actions, because selecting a program takes three: bank select high,
    // bank select low and program change. 123 is bank 1, program 23, sent as 24.
    const auto messages = catcher.waitFor (7);
    ASSERT_EQ (messages.size(), 7u);
    EXPECT_EQ (messages[0], (Bytes { 0x92, 60, 100 }));
    EXPECT_EQ (messages[1], (Bytes { 0x82, 60, 0x40 }));
    EXPECT_EQ (messages[2], InstrumentSysex::parameterChangeMessage (3, 2, 5, -1));
    EXPECT_EQ (messages[3], (Bytes { 0xE2, 0x00, 0x40 }));
    EXPECT_EQ (messages[4], (Bytes { 0xB2, 0, 0 }));
    EXPECT_EQ (messages[5], (Bytes { 0xB2, 32, 1 }));
    EXPECT_EQ (messages[6], (Bytes { 0xC2, 24 }));
}

TEST_F (InstrumentSim, StaysSilentWhenToldTo)
{
    sim.setAnswering (false);
    sim.receive (InstrumentSysex::identityRequest());
    sim.receive (InstrumentSysex::programRequest (3, 0x10, 0));
    settle();
    EXPECT_TRUE (catcher.messages.empty());
    // Silence concerns only the answers; both requests are still heard and recorded.
    EXPECT_EQ (sim.received().size(), 2u);
}

TEST_F (InstrumentSim, AnswersLateWhenSlowedDown)
{
    // A slowed instrument answers each request that much later, counted
    // from the moment it heard it.
    sim.setReplyDelayMs (150.0);
    // Read before the request goes in, so the time measured includes the whole delay. Only the
    // lower bound is checked, since a busy machine may add to it.
    const auto start = std::chrono::steady_clock::now();
    sim.receive (InstrumentSysex::programRequest (3, 0x1C, 7));
    const auto answer = catcher.waitFor (1);
    const auto answerAt = std::chrono::steady_clock::now() - start;

    ASSERT_EQ (answer.size(), 1u);
    EXPECT_EQ (answer[0], InstrumentSysex::numberedProgramDumpMessage (3, 7, sim.program (7).data(), sim.program (7).size()));
    EXPECT_GE (answerAt, std::chrono::milliseconds (150));
}

TEST (SimulatedInstrument, TakesClockAndSongPositionAnywhereInTheStream)
{
    // No sink is connected here, as the test looks only at what the instrument hears.
    SimulatedInstrument sim (SimulatedInstrument::Options {});
    // A clock tick inside a note-on, then song position, continue and a
    // note-on by running status.
    sim.receive (Bytes { 0x90, 0xF8, 60, 100, 0xF2, 0x06, 0x00, 0xFB, 0x90, 62, 100, 64, 90 });
    // The bytes may be taken in after receive() has returned, so the list is polled, for up to
    // about five seconds, until all six messages are there.
    auto heard = sim.received();
    for (int waited = 0; heard.size() < 6 && waited < 5000; waited += 5)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        heard = sim.received();
    }
    // The clock comes first, since it is complete before the note-on around it, and that note
    // keeps its status. Song position cancels running status in MIDI, so the stream repeats 0x90
    // before note 62; note 64 then relies on it.
    EXPECT_EQ (heard, (std::vector<Bytes> { { 0xF8 }, { 0x90, 60, 100 }, { 0xF2, 0x06, 0x00 }, { 0xFB },
                                           { 0x90, 62, 100 }, { 0x90, 64, 90 } }));
}
