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
    // already due, in consecutive pieces of at most pieceSize bytes.
    void sendSysexInPieces (const void* data, size_t size, int pieceSize);

    // A program for the instrument: its current program sent whole, or the
    // bank select and program change that choose one, kept together (a SysEx
    // message goes in pieces of pieceSize). The instrument must end on the
    // program sent last and play it as sent:
    //  - it takes the place of any program still waiting (the one on the
    //    wire finishes), so a sender faster than the link never queues a
    //    backlog and nothing older follows it;
    //  - it leaves after everything queued before it (a value the host wrote
    //    just before, waiting for the latency delay), so nothing sent before
    //    a program arrives after it and undoes part of it;
    //  - what is queued after it (a panel edit, a request) leaves after it,
    //    the host block's timed messages aside;
    //  - it waits settleMs first, so that a program chosen right after it
    //    (a host restoring a project just after choosing a program) takes
    //    its place before the link is busy with it.
    //  - order is the program's place in the order the edit buffer was
    //    replaced (taken under the controller state's lock, sent after it):
    //    one older than a program already queued comes too late and is
    //    dropped, so the instrument ends on the program the editor holds.
    using Messages = std::vector<std::vector<juce::uint8>>;
    void sendProgram (const Messages& messages, int pieceSize, double settleMs, juce::uint64 order);

    // Messages not yet on the wire: those waiting plus the one being written.
    // A write can take as long as the link needs for its bytes, so a caller
    // that paces itself by the link waits for this to reach 0.
    int getNumPending() const;

    static double now() { return juce::Time::getMillisecondCounterHiRes(); }

private:
    struct Pending
    {
        std::vector<juce::uint8> bytes;
        int pieceSize = 0;      // 0: one whole message
        bool program = false;   // a newer program replaces it while it waits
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
    // Messages of a program still waiting, and when they are due. Under
    // queueLock.
    int programMessagesWaiting = 0;
    double programDueMs = 0.0;
    // The order of the newest program queued. Under queueLock.
    juce::uint64 newestProgramOrder = 0;
    // Written by the block's thread alone, read under queueLock.
    juce::AbstractFifo ring { ringSlots };
    std::vector<RingSlot> ringData = std::vector<RingSlot> ((size_t) ringSlots);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSendQueue)
};
