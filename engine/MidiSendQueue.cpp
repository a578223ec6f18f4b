/*
 * Several threads put timed MIDI messages into one time-ordered map, and a single thread takes
 * them out and writes them to the output. Most callers insert under queueLock and then notify. The
 * host's block instead fills a lock-free ring, which is emptied into the map whenever the sender,
 * a program or an oversized block message takes the lock. The sender picks the earliest entry
 * under the lock but writes it after letting go, so queueing does not wait for the wire.
 */
#include "engine/MidiSendQueue.h"

#include <algorithm>
#include <cmath>

MidiSendQueue::MidiSendQueue (std::unique_ptr<MidiBackendOutput> out)
    : juce::Thread ("Quorel MIDI out"), output (std::move (out))
{
    jassert (output != nullptr);
    // The members are built before this body runs, so run() may use the map and the ring at once.
    startThread (juce::Thread::Priority::high);
}

MidiSendQueue::~MidiSendQueue()
{
    signalThreadShouldExit();
    notify();
    // A write under way gets up to five seconds to finish, because run() uses members that are
    // destroyed after this body.
    stopThread (5000);
}

void MidiSendQueue::queue (double time, Pending&& message)
{
    {
        const juce::ScopedLock sl (queueLock);
        // Nothing sent after a program overtakes it while it waits.
        if (programMessagesWaiting > 0)
            time = juce::jmax (time, programDueMs);
        pending.emplace (time, std::move (message));   // after equal times
    }

    notify();
}

double MidiSendQueue::msPerPosition (double positionsPerSecond)
{
    // At 48000 positions per second position 480 falls 10 ms after the start; a rate of zero or
    // less counts each position as 1 ms.
    return 1000.0 / (positionsPerSecond > 0.0 ? positionsPerSecond : 1000.0);
}

void MidiSendQueue::sendBlock (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond)
{
    const double step = msPerPosition (positionsPerSecond);

    for (const auto metadata : buffer)
    {
        Pending message;
        message.bytes.assign (metadata.data, metadata.data + metadata.numBytes);
        queue (startMs + step * metadata.samplePosition, std::move (message));
    }
}

void MidiSendQueue::sendBlockFromHost (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond)
{
    const double step = msPerPosition (positionsPerSecond);

    for (const auto metadata : buffer)
    {
        const double due = startMs + step * metadata.samplePosition;
        if (putInRing (metadata.data, metadata.numBytes, due))
            continue;

        Pending message;
        message.bytes.assign (metadata.data, metadata.data + metadata.numBytes);
        const juce::ScopedLock sl (queueLock);
        // Earlier events of this block may still sit in the ring; moved first, they stay ahead of
        // this one at an equal due time.
        takeRing();
        pending.emplace (due, std::move (message));
    }

    if (! buffer.isEmpty())
        notify();
}

bool MidiSendQueue::putInRing (const juce::uint8* data, int size, double dueMs)
{
    if (size <= 0 || size > (int) std::tuple_size<decltype (RingSlot::bytes)>::value)
        return false;

    // The slot is published when this scoped write is destroyed on return, so the reader never
    // sees it half filled.
    const auto write = ring.write (1);
    if (write.blockSize1 != 1)
        return false;   // full

    auto& slot = ringData[(size_t) write.startIndex1];
    slot.dueMs = dueMs;
    slot.size = size;
    std::copy (data, data + size, slot.bytes.begin());
    return true;
}

void MidiSendQueue::takeRing()
{
    // The slots are given back only after the whole loop, once their bytes are copied.
    ring.read (ring.getNumReady()).forEach ([this] (int index)
    {
        const auto& slot = ringData[(size_t) index];
        Pending message;
        message.bytes.assign (slot.bytes.begin(), slot.bytes.begin() + slot.size);
        pending.emplace (slot.dueMs, std::move (message));   // after equal times
    });
}

void MidiSendQueue::sendSysexInPieces (const void* data, size_t size, int pieceSize)
{
    Pending message;
    auto* bytes = static_cast<const juce::uint8*> (data);
    message.bytes.assign (bytes, bytes + size);
    // At least 1, since run() takes 0 to mean a whole message.
    message.pieceSize = juce::jmax (1, pieceSize);
    queue (now(), std::move (message));
}

void MidiSendQueue::sendProgram (const Messages& messages, int pieceSize, double settleMs, juce::uint64 order)
{
    if (messages.empty())
        return;

    {
        const juce::ScopedLock sl (queueLock);
        if (order < newestProgramOrder)
            return;   // a newer program is queued or gone: this one would undo it
        newestProgramOrder = order;
        // Ring events must be in the map before its last due time is read below.
        takeRing();
        for (auto it = pending.begin(); it != pending.end();)
            it = it->second.program ? pending.erase (it) : std::next (it);

        double due = now() + juce::jmax (0.0, settleMs);
        // With now at 1000, a settle time of 50 and a last entry at 1200, the program is due at
        // 1200, behind that entry.
        if (! pending.empty())
            due = juce::jmax (due, std::prev (pending.end())->first);

        for (const auto& bytes : messages)
        {
            Pending message;
            message.bytes = bytes;
            message.pieceSize = ! bytes.empty() && bytes.front() == 0xF0 ? juce::jmax (1, pieceSize) : 0;
            message.program = true;
            pending.emplace (due, std::move (message));   // after equal times, in order
        }
        // Set, not added: the older program's waiting messages were erased above.
        programMessagesWaiting = (int) messages.size();
        programDueMs = due;
    }
    notify();
}

int MidiSendQueue::getNumPending() const
{
    const juce::ScopedLock sl (queueLock);
    return (int) pending.size() + ring.getNumReady() + (writing ? 1 : 0);
}

void MidiSendQueue::run()
{
    while (! threadShouldExit())
    {
        Pending message;
        int waitMs = -1;   // nothing queued: sleep until notified

        {
            const juce::ScopedLock sl (queueLock);
            takeRing();

            if (! pending.empty())
            {
                const auto first = pending.begin();
                const double due = first->first - now();

                if (due > 0.0)
                {
                    // Rounded up: 0.3 ms cut to 0 would pass for a message taken and send an empty
                    // one.
                    waitMs = (int) std::ceil (due);
                }
                else
                {
                    message = std::move (first->second);
                    pending.erase (first);
                    if (message.program)
                        --programMessagesWaiting;
                    // Set in the same hold as the erase, so getNumPending() never misses the
                    // message in between.
                    writing = true;
                    waitMs = 0;
                }
            }
        }

        if (waitMs != 0)
        {
            // A message queued meanwhile for an earlier time wakes us early.
            wait (waitMs);
            continue;
        }

        // Late messages are still sent: a message is never dropped for
        // having waited behind a long SysEx.
        if (message.pieceSize > 0)
            output->sendSysexInPieces (message.bytes.data(), (int) message.bytes.size(), message.pieceSize);
        else
            output->sendNow (message.bytes.data(), (int) message.bytes.size());

        const juce::ScopedLock sl (queueLock);
        writing = false;
    }
}
