#pragma once

// The timed sender of one open output: a thread that puts queued messages on
// the wire when they are due, in time order (messages due at the same time in
// the order they were queued). Every byte the output sends passes through
// this one thread, so two messages never mix on the wire, and a SysEx
// message sent in pieces keeps its pieces together.

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/MidiBackend.h"

class MidiSendQueue : private juce::Thread
{
public:
    // Takes the opened output and starts sending.
    explicit MidiSendQueue (std::unique_ptr<MidiBackendOutput> output);
    // Stops the thread; messages not yet due are dropped with the output.
    ~MidiSendQueue() override;

    // Queues the buffer's events: an event at position p leaves at
    // startMs + p * 1000 / positionsPerSecond on the millisecond counter.
    void sendBlock (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond);

    // The same for the host's block callback, whose thread must neither wait
    // for the sender nor allocate: its messages go through a ring of
    // preallocated slots that the sender empties. Call from one thread at a
    // time (a host makes its block calls one after another). A message
    // longer than a slot, or one that finds the ring full, takes the locked
    // road behind what the ring holds, so the block's order is kept and
    // nothing is dropped.
    void sendBlockFromHost (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond);

    // Queues one complete SysEx message to leave now, after whatever is
    // already due, in consecutive pieces of at most pieceSize bytes. A
    // message that supersedes its kind (kind above 0) first drops any message
    // of that kind still waiting: the one on the wire finishes, and the
    // newest follows what is due, so a sender faster than the link never
    // queues a backlog and nothing older of its kind comes after it.
    void sendSysexInPieces (const void* data, size_t size, int pieceSize, int supersedesKind = 0);

    // Messages not yet on the wire: those waiting plus the one being written.
    // A write can take as long as the link needs for its bytes, so a caller
    // that paces itself by the link waits for this to reach 0.
    int getNumPending() const;

    static double now() { return juce::Time::getMillisecondCounterHiRes(); }

private:
    struct Pending
    {
        std::vector<juce::uint8> bytes;
        int pieceSize = 0;   // 0: one whole message
        int kind = 0;        // above 0: a newer message of the kind replaces it while it waits
    };

    // What the host's block queued without a lock, in slots of its own.
    struct RingSlot
    {
        double dueMs = 0.0;
        int size = 0;
        std::array<juce::uint8, 12> bytes {};   // clock, notes, controllers
    };
    // Room for what blocks queue while the sender writes a long message on a
    // slow link: over half a minute of clock at 300 BPM.
    static constexpr int ringSlots = 4096;

    static double msPerPosition (double positionsPerSecond);
    void queue (double time, Pending&& message);
    bool putInRing (const juce::uint8* data, int size, double dueMs);
    // Moves what the ring holds to the pending messages. Call with queueLock.
    void takeRing();
    void run() override;

    std::unique_ptr<MidiBackendOutput> output;
    juce::CriticalSection queueLock;
    // Keyed by due time; equal times keep their order of insertion.
    std::multimap<double, Pending> pending;
    // Set under queueLock while run() writes a message it has taken out.
    bool writing = false;
    // Written by the block's thread alone, read under queueLock.
    juce::AbstractFifo ring { ringSlots };
    std::vector<RingSlot> ringData = std::vector<RingSlot> ((size_t) ringSlots);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSendQueue)
};
