#pragma once

// Instrument notes waiting for the host's next block callback.
//
// Appending costs the same whatever the queue holds, and the queue is
// bounded, because notes keep arriving while a host is not processing (a
// stopped transport, an offline bounce, a plug-in scan): nobody drains it
// then. What is kept, so that no note is left hanging in the host:
//   - notes older than lifetimeMs, and the oldest notes beyond capacity,
//     leave from the front;
//   - a note-on that leaves never reaches the host, which is harmless;
//   - a note-off that leaves while the host holds that note (it took the
//     note-on and no note-off since) is owed instead: the next take hands it
//     over first, before every note still queued. At most one note-off is
//     owed per channel and note, so the owed ones are bounded as well.
// Every block takes from it on the audio thread, nearly always with nothing
// queued: a take reads and writes only what the queue holds, so an empty
// take costs two counts and a full one what it holds.
// Not thread-safe: the controller state guards it with stateLock.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>

class HostNoteQueue
{
public:
    // Far more than the notes of one block; small enough that handing a full
    // queue to the host stays cheap on the audio thread.
    static constexpr int capacity = 256;
    static constexpr int numKeys = 16 * 128;   // channel and note
    static constexpr juce::uint32 lifetimeMs = 500;

    // A note-on or note-off (anything else is ignored), stamped with the
    // millisecond counter. Stamps never decrease; the counter may wrap.
    void add (const juce::MidiMessage& note, juce::uint32 timeMs);
    // The same, under the name a MidiBuffer gives it.
    void addEvent (const juce::MidiMessage& note, int timeMs) { add (note, (juce::uint32) timeMs); }

    // What one take hands to the host, copied out so that the host's buffer
    // can be filled after the lock is released. Only the first `count` notes
    // and `owedCount` keys are ever written or read: the storage is left
    // uninitialised, so a take on the audio thread clears nothing it does
    // not use.
    struct Taken
    {
        struct Note { juce::uint32 timeMs; juce::uint8 bytes[3]; };

        bool isEmpty() const noexcept { return count == 0 && owedCount == 0; }
        int getNumEvents() const noexcept { return count + owedCount; }

        // Replaces the block's MIDI: the owed note-offs at position 0, then
        // the queued notes spread over the block in the proportions they
        // arrived in (stamps t0 to t1: position (t - t0) * N / (t1 - t0 + 1),
        // rounded, within 0 to N - 1). Time in proportion to the events; no
        // allocation while the buffer has room for them.
        void placeInto (juce::MidiBuffer& block, int numSamples) const;

        // The same events in a new buffer, owed note-offs at 0 and the notes
        // at their milliseconds after the first queued one.
        juce::MidiBuffer toMidiBuffer() const;

        Note notes[capacity];
        juce::uint16 owedKeys[numKeys];
        int count = 0, owedCount = 0;
    };

    // Moves what is queued into `into` and remembers which notes the host
    // holds after it.
    void take (Taken& into);
    // Empties the queue (for a host that was not playing: it holds nothing).
    void clear();

    bool isEmpty() const noexcept { return count == 0 && owedCount == 0; }
    int getNumEvents() const noexcept { return count + owedCount; }

private:
    using Note = Taken::Note;

    static int keyOf (const Note& n) noexcept { return (n.bytes[0] & 0x0F) * 128 + (n.bytes[1] & 0x7F); }
    static bool isOn (const Note& n) noexcept { return (n.bytes[0] & 0xF0) == 0x90 && n.bytes[2] != 0; }
    const Note& front() const noexcept { return ring[(size_t) head]; }
    void dropFront() noexcept;

    std::array<Note, capacity> ring {};
    int head = 0, count = 0;
    std::bitset<numKeys> held, owed;
    // The owed keys in the order they became owed: a take walks these, not
    // every key.
    std::array<juce::uint16, numKeys> owedList {};
    int owedCount = 0;
};
