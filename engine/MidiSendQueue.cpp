#include "engine/MidiSendQueue.h"

#include <cmath>

MidiSendQueue::MidiSendQueue (std::unique_ptr<MidiBackendOutput> out)
    : juce::Thread ("Quorel MIDI out"), output (std::move (out))
{
    jassert (output != nullptr);
    startThread (juce::Thread::Priority::high);
}

MidiSendQueue::~MidiSendQueue()
{
    signalThreadShouldExit();
    notify();
    stopThread (5000);
}

void MidiSendQueue::queue (double time, Pending&& message)
{
    {
        const juce::ScopedLock sl (queueLock);
        pending.emplace (time, std::move (message));   // after equal times
    }

    notify();
}

void MidiSendQueue::sendBlock (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond)
{
    if (positionsPerSecond <= 0.0)
        positionsPerSecond = 1000.0;

    const double msPerPosition = 1000.0 / positionsPerSecond;

    for (const auto metadata : buffer)
    {
        Pending message;
        message.bytes.assign (metadata.data, metadata.data + metadata.numBytes);
        queue (startMs + msPerPosition * metadata.samplePosition, std::move (message));
    }
}

void MidiSendQueue::sendSysexInPieces (const void* data, size_t size, int pieceSize)
{
    Pending message;
    auto* bytes = static_cast<const juce::uint8*> (data);
    message.bytes.assign (bytes, bytes + size);
    message.pieceSize = juce::jmax (1, pieceSize);
    queue (now(), std::move (message));
}

int MidiSendQueue::getNumPending() const
{
    const juce::ScopedLock sl (queueLock);
    return (int) pending.size() + (writing ? 1 : 0);
}

void MidiSendQueue::run()
{
    while (! threadShouldExit())
    {
        Pending message;
        int waitMs = -1;   // nothing queued: sleep until notified

        {
            const juce::ScopedLock sl (queueLock);

            if (! pending.empty())
            {
                const auto first = pending.begin();
                const double due = first->first - now();

                if (due > 0.0)
                {
                    waitMs = (int) std::ceil (due);
                }
                else
                {
                    message = std::move (first->second);
                    pending.erase (first);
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
