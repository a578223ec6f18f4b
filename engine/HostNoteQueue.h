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
// Not thread-safe: the controller state guards it with stateLock.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>

class HostNoteQueue
{
public:
    // Far more than the notes of one block; small enough that a take
    // (a MIDI buffer, built in quadratic time) stays cheap on the audio thread.
    static constexpr int capacity = 256;
    static constexpr juce::uint32 lifetimeMs = 500;

    // A note-on or note-off (anything else is ignored), stamped with the
    // millisecond counter. Stamps never decrease; the counter may wrap.
    void add (const juce::MidiMessage& note, juce::uint32 timeMs);
    // The same, under the name a MidiBuffer gives it.
    void addEvent (const juce::MidiMessage& note, int timeMs) { add (note, (juce::uint32) timeMs); }

    // What one take hands to the host, copied out so that the buffer can be
    // built after the lock is released.
    struct Taken
    {
        // Owed note-offs at position 0, then the queued notes at their
        // milliseconds after the first queued one.
        juce::MidiBuffer toMidiBuffer() const;

        struct Note { juce::uint32 timeMs; juce::uint8 bytes[3]; };
        std::array<Note, capacity> notes {};
        int count = 0;
        std::bitset<16 * 128> owed;
    };

    // Empties the queue and remembers which notes the host holds after it.
    Taken take();
    // Empties the queue (for a host that was not playing: it holds nothing).
    void clear();

    bool isEmpty() const noexcept { return count == 0 && owed.none(); }
    int getNumEvents() const noexcept { return count + (int) owed.count(); }

private:
    using Note = Taken::Note;

    static int keyOf (const Note& n) noexcept { return (n.bytes[0] & 0x0F) * 128 + (n.bytes[1] & 0x7F); }
    static bool isOn (const Note& n) noexcept { return (n.bytes[0] & 0xF0) == 0x90 && n.bytes[2] != 0; }
    const Note& front() const noexcept { return ring[(size_t) head]; }
    void dropFront() noexcept;

    std::array<Note, capacity> ring {};
    int head = 0, count = 0;
    std::bitset<16 * 128> held, owed;
};
