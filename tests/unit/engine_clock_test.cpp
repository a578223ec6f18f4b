// MIDI clock from the host's transport, and the latency table.

#include <gtest/gtest.h>
#include "engine/LatencyTable.h"
#include "engine/VX_MidiClock.h"

namespace
{
using Position = juce::AudioPlayHead::CurrentPositionInfo;

// One MIDI message with its offset in the block. Equality needs the same sample and the same
// bytes, so a right message at a wrong sample still fails.
struct Event
{
    int sample;
    std::vector<juce::uint8> bytes;
    bool operator== (const Event& o) const { return sample == o.sample && bytes == o.bytes; }
};

// Lets a failed comparison print readable events. Decimal is restored after each byte, otherwise
// the next event's sample number would come out in hex.
std::ostream& operator<< (std::ostream& os, const Event& e)
{
    os << "@" << e.sample << ":";
    for (auto b : e.bytes)
        os << " " << std::hex << (int) b << std::dec;
    return os;
}

// The bytes are copied because the iterator's data points into the buffer, and run() returns after
// its own buffer is gone.
std::vector<Event> events (const juce::MidiBuffer& buffer)
{
    std::vector<Event> result;
    for (const auto meta : buffer)
    {
        const auto* d = meta.data;
        result.push_back ({ meta.samplePosition, std::vector<juce::uint8> (d, d + meta.numBytes) });
    }
    return result;
}

std::vector<Event> withoutTicks (const std::vector<Event>& all)
{
    std::vector<Event> result;
    for (const auto& e : all)
        if (e.bytes != std::vector<juce::uint8> { 0xF8 })
            result.push_back (e);
    return result;
}

// The loop fields are left alone here; the loop test sets them itself.
Position at (double ppq, bool playing, double bpm = 120.0)
{
    Position p;
    p.bpm = bpm;
    p.ppqPosition = ppq;
    p.isPlaying = playing;
    return p;
}

// Each call starts with an empty buffer, so the result holds this block's messages only, while the
// clock keeps its state from one call to the next.
std::vector<Event> run (VX_MidiClock& clock, const Position& p, double rate, int n)
{
    juce::MidiBuffer out;
    clock.runBlock (p, rate, n, out);
    return events (out);
}

const Event stop { 0, { 0xFC } };
const Event continueAt0 { 0, { 0xFB } };
// The position counts sixteenth notes and travels as two 7-bit halves, low half first: 6 becomes
// F2 06 00, and 200 would become F2 48 01.
Event songPosition (int s, int sample = 0) { return { sample, { 0xF2, (juce::uint8) (s & 0x7F), (juce::uint8) (s >> 7) } }; }
} // namespace

TEST (MidiClock, TicksFallOnAbsoluteSampleMultiplesOfTheTickLength)
{
    // 48000 Hz and 120 bpm: exactly 1000 samples per tick.
    VX_MidiClock clock;
    clock.state = VX_MidiClock::continueDueBit;
    const auto first = run (clock, at (0.0, true), 48000.0, 2500);
    std::vector<int> ticks;
    for (const auto& e : first)
        if (e.bytes == std::vector<juce::uint8> { 0xF8 })
            ticks.push_back (e.sample);
    // The fourth tick would fall on sample 3000, beyond this 2500-sample block.
    EXPECT_EQ (ticks, (std::vector<int> { 0, 1000, 2000 }));
}

TEST (MidiClock, TickCountMatchesMusicalTimeOverALongRun)
{
    // Tick lengths that are not whole samples must not drift: after an hour
    // the instrument has had exactly one tick per 1/24 quarter note.
    struct Case { double rate; double bpm; int block; };
    // These give ticks of 918.75, 1102.5, about 900.02 and about 2742.86 samples. Each block is
    // shorter than its tick, so many blocks carry none and the fraction has to survive across
    // them.
    for (const auto& c : { Case { 44100.0, 120.0, 512 }, Case { 44100.0, 100.0, 441 },
                           Case { 48000.0, 133.33, 256 }, Case { 96000.0, 87.5, 1024 } })
    {
        VX_MidiClock clock;
        const double quartersPerSample = c.bpm / 60.0 / c.rate;
        const int blocks = (int) (3600.0 * c.rate / c.block);
        long long ticks = 0;
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer out;
            // The position is computed from the block number rather than summed up, so the test
            // adds no rounding drift of its own.
            clock.runBlock (at ((double) b * c.block * quartersPerSample, true, c.bpm), c.rate, c.block, out);
            for (const auto meta : out)
                ticks += meta.data[0] == 0xF8 ? 1 : 0;
        }
        const double quarters = (double) blocks * c.block * quartersPerSample;
        // A tick exactly at the end belongs to the next block, and the small subtraction keeps it
        // out. At 96000 Hz and 87.5 bpm the hour is 5250 quarters, so ticks 0 to 125999 count,
        // 126000 in all.
        const auto expected = (long long) std::floor (24.0 * quarters - 1.0e-9) + 1;  // the tick at 0 counts too
        EXPECT_EQ (ticks, expected) << c.rate << " Hz, " << c.bpm << " bpm";
    }
}

TEST (MidiClock, MovingTheStoppedTransportThenStartingThere)
{
    VX_MidiClock clock;
    run (clock, at (0.0, false), 48000.0, 512);      // settle: stopped at 0

    // Moved to 1.3 quarter notes while stopped: stop and song position 6.
    EXPECT_EQ (run (clock, at (1.3, false), 48000.0, 512), (std::vector<Event> { stop, songPosition (6) }));
    EXPECT_TRUE (run (clock, at (1.3, false), 48000.0, 512).empty());

    // Started there: nothing at sample 0, continue once 1.5 is reached.
    const auto started = withoutTicks (run (clock, at (1.3, true), 48000.0, 6000));
    // Song position 6 is 1.5 quarters. The remaining 0.2 quarter at 24000 samples per quarter is
    // 4800 samples, inside the 6000-sample block.
    const int firstAtOneAndAHalf = (int) std::ceil ((1.5 - 1.3) / (120.0 / 60.0 / 48000.0));
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0], (Event { firstAtOneAndAHalf, { 0xFB } }));
}

TEST (MidiClock, FirstRunningBlockGivesSongPositionButNoContinue)
{
    VX_MidiClock clock;
    // The block spans two quarters and so passes several sixteenths, yet none brings a continue.
    // Position 2.0 times four gives 8.
    EXPECT_EQ (withoutTicks (run (clock, at (2.0, true), 48000.0, 48000)), (std::vector<Event> { songPosition (8) }));
}

TEST (MidiClock, StoppingGivesStopAndTheStopPointOnce)
{
    VX_MidiClock clock;
    run (clock, at (0.0, true), 48000.0, 512);
    const double next = 512 * 120.0 / 60.0 / 48000.0;
    // 512 samples are about 0.0213 quarters, or 0.085 sixteenths, which rounds up to song position
    // 1.
    EXPECT_EQ (run (clock, at (next, false), 48000.0, 512), (std::vector<Event> { stop, songPosition ((int) std::ceil (4 * next)) }));
    EXPECT_TRUE (run (clock, at (next, false), 48000.0, 512).empty());
}

TEST (MidiClock, LoopEndGivesOneStopAndTheWrapGivesSongPositionThenContinue)
{
    // A loop from 0 to 4 quarter notes at 120 bpm: the stop goes out once, at
    // the first sample within one tick (whole samples) of position 4: 1000
    // samples at 48000 Hz, 919 (918.75 rounded) at 44100 Hz.
    struct Case { double rate; int block; int tick; };
    for (const auto& c : { Case { 48000.0, 1000, 1000 }, Case { 44100.0, 441, 919 } })
    {
        VX_MidiClock clock;
        clock.state = VX_MidiClock::continueDueBit;
        run (clock, at (0.0, false), c.rate, 512);   // stopped at 0, continue due

        // Four quarters at 120 bpm last two seconds: 96 blocks of 1000 or 200 blocks of 441, so
        // the last block ends exactly on the loop end.
        const int loopEndSample = (int) (c.rate * 2.0);
        const double step = c.block * 120.0 / 60.0 / c.rate;
        std::vector<Event> stops;
        for (int b = 0; b * c.block < loopEndSample; ++b)
        {
            auto p = at (b * step, true);
            p.isLooping = true;
            p.ppqLoopStart = 0.0;
            p.ppqLoopEnd = 4.0;
            // Stops are collected over the whole pass with offsets counted from its start, so a
            // repeat in a later block would show up as a second entry.
            for (const auto& e : run (clock, p, c.rate, c.block))
                if (e.bytes == std::vector<juce::uint8> { 0xFC })
                    stops.push_back ({ b * c.block + e.sample, e.bytes });
        }
        ASSERT_EQ (stops.size(), 1u) << c.rate;
        EXPECT_EQ (stops[0].sample, loopEndSample - c.tick) << c.rate;

        // Same clock, with the position jumping back to 0 and no stopped block between. Zero lies
        // on a sixteenth, so continue is due at sample 0, after the song position.
        auto wrapped = at (0.0, true);
        wrapped.isLooping = true;
        wrapped.ppqLoopEnd = 4.0;
        EXPECT_EQ (withoutTicks (run (clock, wrapped, c.rate, c.block)), (std::vector<Event> { songPosition (0), continueAt0 })) << c.rate;
    }
}

TEST (MidiClock, NoTempoGivesNoTicks)
{
    VX_MidiClock clock;
    // Without a tempo even the song position stays away, which a fresh running clock sends at 120
    // bpm.
    EXPECT_TRUE (run (clock, at (0.0, true, 0.0), 48000.0, 4096).empty());
}

TEST (MidiClock, DisabledClockStillSendsTransportMessages)
{
    VX_MidiClock clock;
    clock.enabled = 0;
    // Ticks are not filtered out here, so the exact match also proves that none were sent, though
    // 4096 samples would have room for five.
    EXPECT_EQ (run (clock, at (0.0, true), 48000.0, 4096), (std::vector<Event> { songPosition (0) }));
}

TEST (LatencyTable, DelaysByModeAndRate)
{
    const juce::Array<int> user { 1, 2, 3, 4, 5, 6, 77 };
    struct Case { int mode; int rateIndex; juce::Array<int> delays; int expected; };
    // Modes 0 and 99 pick the user delay at the rate index, and 400 takes the seventh entry; an
    // entry the list lacks gives 0. Modes 401 to 403 yield values that are not in the list, and
    // 404 and -1 give 0.
    const Case cases[] = {
        { 0,   1, user, 2 },   { 99, 5, user, 6 },  { 0, 3, { 1, 2 }, 0 },
        { 400, 0, user, 77 },  { 400, 0, { 1, 2, 3, 4, 5, 6 }, 0 },
        { 401, 0, user, 66 },  { 401, 1, user, 62 }, { 402, 3, user, 31 }, { 403, 5, user, 40 },
        { 404, 0, user, 0 },   { -1, 0, user, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LatencyTable::delayMs (c.mode, c.rateIndex, c.delays), c.expected) << c.mode << "/" << c.rateIndex;

    EXPECT_EQ (LatencyTable::rateIndexFor (44100.0), 0);
    EXPECT_EQ (LatencyTable::rateIndexFor (48000.0), 1);
    EXPECT_EQ (LatencyTable::rateIndexFor (192000.0), 5);
    // A rate below 44100 Hz falls back to the first index.
    EXPECT_EQ (LatencyTable::rateIndexFor (22050.0), 0);
}
