// What an instrument note costs on its way to the host while no block
// callback drains the queue (a stopped or offline host), beside a plain
// vector append in the same run:
//   - one append to the host note queue, measured in rounds of one full queue,
//     from an empty queue to one that has been full for thousands of notes;
//   - the block callback's take of a full queue, into a MIDI buffer.
// An append must cost the same whatever the queue already holds.
//
//   bench_host_note_queue [notes]     default 200,000 notes

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/HostNoteQueue.h"

namespace
{
using Clock = std::chrono::steady_clock;

double nanosecondsSince (Clock::time_point start, int count)
{
    return std::chrono::duration<double, std::nano> (Clock::now() - start).count() / count;
}
} // namespace

int main (int argc, char** argv)
{
    const int notes = argc > 1 ? std::max (1024, std::atoi (argv[1])) : 200000;
    const int round = HostNoteQueue::capacity;

    std::vector<juce::MidiMessage> messages;
    for (int i = 0; i < notes; ++i)
        messages.push_back ((i & 1) == 0 ? juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100)
                                         : juce::MidiMessage::noteOff (1 + (i - 1) % 16, (i - 1) % 128));

    // Baseline: appending the same three bytes to a vector.
    std::vector<juce::uint8> baseline;
    baseline.reserve ((size_t) notes * 3);
    auto start = Clock::now();
    for (auto& m : messages)
        baseline.insert (baseline.end(), m.getRawData(), m.getRawData() + 3);
    const double vectorNs = nanosecondsSince (start, notes);

    // The queue, all notes within one millisecond: nothing ages out, so only
    // the bound keeps it small.
    HostNoteQueue queue;
    std::printf ("host note queue, %d notes without a block callback (baseline: vector append %.1f ns)\n",
                 notes, vectorNs);
    std::printf ("%12s %10s %14s\n", "notes so far", "queued", "ns per append");

    for (int done = 0; done < notes; done += round)
    {
        const int n = std::min (round, notes - done);
        start = Clock::now();
        for (int i = 0; i < n; ++i)
            queue.add (messages[(size_t) (done + i)], 1000);
        const double ns = nanosecondsSince (start, n);
        if (done == 0 || done == round || (done / round) % 64 == 0 || done + round >= notes)
            std::printf ("%12d %10d %14.1f\n", done + n, queue.getNumEvents(), ns);
    }

    start = Clock::now();
    const auto taken = queue.take();
    const auto buffer = taken.toMidiBuffer();
    std::printf ("take of a full queue into a MIDI buffer: %.1f us for %d events\n",
                 std::chrono::duration<double, std::micro> (Clock::now() - start).count(), buffer.getNumEvents());
    return 0;
}
