#include "engine/HostNoteQueue.h"

void HostNoteQueue::add (const juce::MidiMessage& message, juce::uint32 timeMs)
{
    if (! message.isNoteOnOrOff() || message.getRawDataSize() < 3)
        return;

    // Unsigned difference: right across the counter's wrap.
    while (count > 0 && timeMs - front().timeMs > lifetimeMs)
        dropFront();

    if (count == capacity)
        dropFront();

    Note note { timeMs, {} };
    const auto* raw = message.getRawData();
    note.bytes[0] = raw[0];
    note.bytes[1] = raw[1];
    note.bytes[2] = raw[2];
    ring[(size_t) ((head + count) % capacity)] = note;
    ++count;
}

void HostNoteQueue::dropFront() noexcept
{
    const Note& leaving = front();

    if (! isOn (leaving) && held.test ((size_t) keyOf (leaving)))
        owed.set ((size_t) keyOf (leaving));

    head = (head + 1) % capacity;
    --count;
}

HostNoteQueue::Taken HostNoteQueue::take()
{
    Taken taken;
    taken.owed = owed;
    held &= ~owed;
    owed.reset();

    for (int i = 0; i < count; ++i)
    {
        const Note& n = ring[(size_t) ((head + i) % capacity)];
        taken.notes[(size_t) i] = n;
        held.set ((size_t) keyOf (n), isOn (n));
    }

    taken.count = count;
    head = count = 0;
    return taken;
}

void HostNoteQueue::clear()
{
    head = count = 0;
    held.reset();
    owed.reset();
}

juce::MidiBuffer HostNoteQueue::Taken::toMidiBuffer() const
{
    juce::MidiBuffer buffer;
    // Each event takes its three bytes and a six-byte header.
    buffer.ensureSize ((size_t) (count + (int) owed.count()) * 9);

    for (size_t key = 0; key < owed.size(); ++key)
        if (owed.test (key))
            buffer.addEvent (juce::MidiMessage::noteOff ((int) key / 128 + 1, (int) key % 128), 0);

    const juce::uint32 first = count > 0 ? notes[0].timeMs : 0;

    for (int i = 0; i < count; ++i)
    {
        const auto& n = notes[(size_t) i];
        buffer.addEvent (n.bytes, 3, (int) (n.timeMs - first));
    }

    return buffer;
}
