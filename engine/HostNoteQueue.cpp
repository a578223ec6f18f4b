#include "engine/HostNoteQueue.h"

#include <cstring>

namespace
{
// The size MidiBuffer gives one stored event: its position, its byte count
// and its bytes.
constexpr size_t eventHeaderSize = sizeof (juce::int32) + sizeof (juce::uint16);

// Appends one event at the end of a buffer whose events all lie at or before
// `position`. The events of a take come in position order, so the end is
// their place; MidiBuffer::addEvent would find the same place by walking the
// buffer from its start for every event, which makes filling a block
// quadratic in what the queue held. This writes the layout MidiBuffer keeps
// (a 32-bit position, a 16-bit byte count, the bytes); a unit test reads a
// filled buffer back through JUCE's own iterator.
void appendInOrder (juce::MidiBuffer& block, const juce::uint8* bytes, int size, int position)
{
    const int at = block.data.size();
    block.data.insertMultiple (at, 0, (int) eventHeaderSize + size);
    auto* d = block.data.begin() + at;
    const auto time = (juce::int32) position;
    const auto count = (juce::uint16) size;
    std::memcpy (d, &time, sizeof (time));
    std::memcpy (d + sizeof (time), &count, sizeof (count));
    std::memcpy (d + eventHeaderSize, bytes, (size_t) size);
}

void noteOffBytes (juce::uint16 key, juce::uint8 (&bytes)[3])
{
    bytes[0] = (juce::uint8) (0x80 | (key / 128));
    bytes[1] = (juce::uint8) (key % 128);
    bytes[2] = 0;
}
} // namespace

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
    const auto key = (size_t) keyOf (leaving);

    if (! isOn (leaving) && held.test (key) && ! owed.test (key))
    {
        owed.set (key);
        owedList[(size_t) owedCount++] = (juce::uint16) key;
    }

    head = (head + 1) % capacity;
    --count;
}

void HostNoteQueue::take (Taken& into)
{
    // Owed note-offs go first: the host holds none of those notes after them.
    for (int i = 0; i < owedCount; ++i)
    {
        const auto key = owedList[(size_t) i];
        into.owedKeys[i] = key;
        held.reset (key);
        owed.reset (key);
    }
    into.owedCount = owedCount;
    owedCount = 0;

    for (int i = 0; i < count; ++i)
    {
        const Note& n = ring[(size_t) ((head + i) % capacity)];
        into.notes[i] = n;
        held.set ((size_t) keyOf (n), isOn (n));
    }
    into.count = count;
    head = count = 0;
}

void HostNoteQueue::clear()
{
    head = count = owedCount = 0;
    held.reset();
    owed.reset();
}

void HostNoteQueue::Taken::placeInto (juce::MidiBuffer& block, int numSamples) const
{
    block.clear();
    if (isEmpty() || numSamples <= 0)
        return;

    block.ensureSize ((size_t) getNumEvents() * (eventHeaderSize + 3));

    juce::uint8 off[3];
    for (int i = 0; i < owedCount; ++i)
    {
        noteOffBytes (owedKeys[i], off);
        appendInOrder (block, off, 3, 0);
    }

    if (count == 0)
        return;

    // Stamped in milliseconds as they arrived: spread over the block in the
    // same proportions. Unsigned differences stay right across a wrap.
    const juce::uint32 t0 = notes[0].timeMs;
    const double span = (double) (notes[count - 1].timeMs - t0) + 1.0;
    for (int i = 0; i < count; ++i)
    {
        const auto position = juce::roundToInt ((double) (notes[i].timeMs - t0) * numSamples / span);
        appendInOrder (block, notes[i].bytes, 3, juce::jlimit (0, numSamples - 1, position));
    }
}

juce::MidiBuffer HostNoteQueue::Taken::toMidiBuffer() const
{
    juce::MidiBuffer buffer;
    buffer.ensureSize ((size_t) getNumEvents() * (eventHeaderSize + 3));

    juce::uint8 off[3];
    for (int i = 0; i < owedCount; ++i)
    {
        noteOffBytes (owedKeys[i], off);
        appendInOrder (buffer, off, 3, 0);
    }

    const juce::uint32 first = count > 0 ? notes[0].timeMs : 0;
    for (int i = 0; i < count; ++i)
        appendInOrder (buffer, notes[i].bytes, 3, (int) (notes[i].timeMs - first));
    return buffer;
}
