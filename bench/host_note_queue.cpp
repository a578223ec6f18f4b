// What instrument notes cost on their way to the host, in one run:
//   - one append while no block callback drains the queue (a stopped or
//     offline host), in rounds of one full queue, from an empty queue to one
//     that has been full for thousands of notes, beside a plain vector append:
//     an append must cost the same whatever the queue already holds;
//   - the take every block pays, with nothing queued, through the controller
//     state as the block callback makes it, beside what any block pays for
//     that step anyway (the lock and the emptied MIDI buffer);
//   - the take of 1 to 256 queued notes into the host's buffer, beside a
//     plain copy of the same notes, laid out as the host's buffer holds them,
//     into a buffer with room for them: the cost per note must stay the same
//     as the queue fills.
//
//   bench_host_note_queue [notes]     default 200,000 notes

#include "BenchSupport.h"
#include "engine/HostNoteQueue.h"
#include "engine/MidiCntrState.h"

#include <cstdlib>
#include <vector>

namespace
{
std::vector<juce::MidiMessage> alternatingNotes (int count)
{
    std::vector<juce::MidiMessage> messages;
    for (int i = 0; i < count; ++i)
        messages.push_back ((i & 1) == 0 ? juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100)
                                         : juce::MidiMessage::noteOff (1 + (i - 1) % 16, (i - 1) % 128));
    return messages;
}

void measureAppends (int notes)
{
    const int round = HostNoteQueue::capacity;
    const auto messages = alternatingNotes (notes);

    std::vector<juce::uint8> baseline;
    baseline.reserve ((size_t) notes * 3);
    const double vectorNs = 1e3 * Bench::microsecondsEach (notes, [&] (int i)
    {
        const auto& m = messages[(size_t) i];
        baseline.insert (baseline.end(), m.getRawData(), m.getRawData() + 3);
    });

    // All notes within one millisecond: nothing ages out, only the bound
    // keeps the queue small.
    HostNoteQueue queue;
    std::printf ("appends, %d notes without a block callback (baseline: vector append %.1f ns)\n", notes, vectorNs);
    std::printf ("%12s %10s %14s\n", "notes so far", "queued", "ns per append");
    for (int done = 0; done < notes; done += round)
    {
        const int n = std::min (round, notes - done);
        const double ns = 1e3 * Bench::microsecondsEach (n, [&] (int i) { queue.add (messages[(size_t) (done + i)], 1000); });
        if (done == 0 || done == round || (done / round) % 64 == 0 || done + round >= notes)
            std::printf ("%12d %10d %14.1f\n", done + n, queue.getNumEvents(), ns);
    }
}

void measureEmptyTake()
{
    MidiCntrState state;
    juce::MidiBuffer block;
    block.ensureSize (4096);
    constexpr int takes = 2000000;

    juce::CriticalSection lock;
    std::vector<double> taking, floor;
    for (int r = 0; r < 9; ++r)
    {
        taking.push_back (1e3 * Bench::microsecondsEach (takes, [&] (int) { state.PlaceHostMidi (block, 256); }));
        floor.push_back (1e3 * Bench::microsecondsEach (takes, [&] (int)
        {
            const juce::ScopedLock sl (lock);
            block.clear();
        }));
    }
    std::printf ("\n");
    Bench::report ("take with nothing queued, per block", Bench::median (taking), Bench::median (floor), "ns");
    std::printf ("  (baseline: taking a lock and emptying the block's MIDI buffer)\n");
}

void measureFullTakes()
{
    std::printf ("\ntake of queued notes into a block of 256 samples, as the audio thread drains the queue\n"
                 "(baseline: a plain copy of the same notes, in the host buffer's layout, into a buffer with room)\n");
    std::printf ("%8s %14s %14s %16s %16s\n", "notes", "take us", "baseline us", "take ns/note", "baseline ns/note");

    const auto messages = alternatingNotes (HostNoteQueue::capacity);
    juce::MidiBuffer block, plain;
    block.ensureSize (16 * 1024);
    plain.ensureSize (16 * 1024);
    // The notes as a MidiBuffer holds them (position, size, bytes), laid out
    // once: the baseline copies the first n of them.
    juce::MidiBuffer laidOut;
    std::vector<int> endOfNote;
    for (int i = 0; i < HostNoteQueue::capacity; ++i)
    {
        laidOut.addEvent (messages[(size_t) i], i);
        endOfNote.push_back (laidOut.data.size());
    }
    HostNoteQueue::Taken taken;

    // The queues are filled before each timing, so that only the take and
    // the placing into the host's buffer are timed: a batch of them, as
    // one take is too short for the clock.
    constexpr int batch = 64, rounds = 31;
    std::vector<HostNoteQueue> queues ((size_t) batch);

    for (int n : { 1, 4, 16, 64, 256 })
    {
        std::vector<double> takeUs, plainUs;
        for (int r = 0; r < rounds; ++r)
        {
            for (auto& queue : queues)
            {
                queue.clear();
                for (int i = 0; i < n; ++i)
                    queue.add (messages[(size_t) i], 1000 + (juce::uint32) i);
            }
            takeUs.push_back (Bench::microsecondsEach (batch, [&] (int q)
            {
                queues[(size_t) q].take (taken);
                taken.placeInto (block, 256);
            }));
            plainUs.push_back (Bench::microsecondsEach (batch, [&] (int)
            {
                plain.data.clearQuick();
                plain.data.addArray (laidOut.data.begin(), endOfNote[(size_t) n - 1]);
            }));
        }
        const double take = Bench::median (takeUs), base = Bench::median (plainUs);
        std::printf ("%8d %14.3f %14.3f %16.1f %16.1f\n", n, take, base, 1e3 * take / n, 1e3 * base / n);
    }
}
} // namespace

int main (int argc, char** argv)
{
    const int notes = argc > 1 ? std::max (1024, std::atoi (argv[1])) : 200000;

    // The controller state reads and writes its settings: keep them away
    // from the user's own.
    const auto scratch = juce::File::createTempFile ("quorel-bench-notes");
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
    juce::ScopedJuceInitialiser_GUI juce;

    Bench::printLoad ("at the start");
    measureAppends (notes);
    measureEmptyTake();
    measureFullTakes();
    Bench::printLoad ("at the end");
    scratch.deleteRecursively();
    return 0;
}
