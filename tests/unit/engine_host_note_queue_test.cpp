// The host note queue's hand-over to a block: what lands where, read back
// through JUCE's own MidiBuffer, and what a take costs the audio thread.

#include <gtest/gtest.h>

#include "engine/HostNoteQueue.h"

#include <vector>

namespace
{
struct Event
{
    int position;
    std::vector<juce::uint8> bytes;
    bool operator== (const Event& o) const { return position == o.position && bytes == o.bytes; }
};

std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    for (const auto meta : buffer)
        events.push_back ({ meta.samplePosition, std::vector<juce::uint8> (meta.data, meta.data + meta.numBytes) });
    return events;
}

std::vector<juce::uint8> on (int channel, int note) { return { (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, 100 }; }
std::vector<juce::uint8> off (int channel, int note) { return { (juce::uint8) (0x80 + channel - 1), (juce::uint8) note, 0 }; }

void PrintTo (const Event& e, std::ostream* os)
{
    *os << "{" << e.position << ":";
    for (auto b : e.bytes)
        *os << " " << std::hex << (int) b << std::dec;
    *os << "}";
}
} // namespace

// A block gets the owed note-offs at 0, then the queued notes spread over it
// by their stamps, (t - t0) * N / (t1 - t0 + 1) rounded; the buffer it gets
// reads back through JUCE's iterator and takes JUCE's own inserts after it.
TEST (HostNoteQueue, PlacesATakeOverTheBlockAsTheHostReadsIt)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<juce::uint32, std::vector<juce::uint8>>> queued;
        int numSamples;
        std::vector<Event> expected;
    };
    const Case cases[] = {
        { "nothing queued", {}, 512, {} },
        { "one note", { { 1000, on (1, 60) } }, 512, { { 0, on (1, 60) } } },
        { "two notes 10 ms apart", { { 1000, on (1, 60) }, { 1010, off (1, 60) } }, 512, { { 0, on (1, 60) }, { 465, off (1, 60) } } },
        { "across the counter's wrap", { { 0xFFFFFFFAu, on (2, 61) }, { 4, off (2, 61) } }, 110, { { 0, on (2, 61) }, { 100, off (2, 61) } } },
        { "a block without samples", { { 1000, on (1, 60) } }, 0, {} },
    };

    for (const auto& c : cases)
    {
        HostNoteQueue queue;
        for (const auto& [time, bytes] : c.queued)
            queue.add (juce::MidiMessage (bytes.data(), (int) bytes.size()), time);

        HostNoteQueue::Taken taken;
        queue.take (taken);
        juce::MidiBuffer block;
        block.addEvent (juce::MidiMessage::noteOn (16, 1, (juce::uint8) 1), 3);   // the host's own: replaced
        taken.placeInto (block, c.numSamples);
        EXPECT_EQ (eventsOf (block), c.expected) << c.what;
        EXPECT_TRUE (queue.isEmpty()) << c.what;

        // JUCE finds its own place among the events written.
        block.addEvent (juce::MidiMessage::controllerEvent (1, 7, 1), 1);
        auto withInsert = c.expected;
        auto at = withInsert.begin();
        while (at != withInsert.end() && at->position <= 1)
            ++at;
        withInsert.insert (at, { 1, { 0xB0, 7, 1 } });
        EXPECT_EQ (eventsOf (block), withInsert) << c.what;
    }
}

// A full queue whose oldest note-off left while the host held its note: the
// owed note-off leads, then all the queued notes, in order.
TEST (HostNoteQueue, PlacesOwedNoteOffsFirstThenAFullQueue)
{
    HostNoteQueue queue;
    HostNoteQueue::Taken taken;
    queue.add (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100), 0);
    queue.take (taken);   // the host holds the note now

    queue.add (juce::MidiMessage::noteOff (3, 64), 100);
    for (int i = 0; i < HostNoteQueue::capacity; ++i)
        queue.add (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) 100), 101 + (juce::uint32) i);
    ASSERT_EQ (queue.getNumEvents(), HostNoteQueue::capacity + 1);

    queue.take (taken);
    juce::MidiBuffer block;
    taken.placeInto (block, 256);
    const auto events = eventsOf (block);
    ASSERT_EQ (events.size(), (size_t) HostNoteQueue::capacity + 1);
    EXPECT_EQ (events.front(), (Event { 0, off (3, 64) }));
    for (int i = 0; i < HostNoteQueue::capacity; ++i)
        EXPECT_EQ (events[(size_t) i + 1], (Event { i, on (1, i % 128) })) << i;
}
