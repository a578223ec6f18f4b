#pragma once

// A MIDI cable with a speed: messages on it take the time their bytes need at
// the link's rate, one after another in each direction, and the instrument
// takes a moment before it starts a reply. A rate of 0 is a link without
// delay, for tests that need the protocol but not the timing.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace instrument_sim
{
struct LinkSettings
{
    double bytesPerSecond = 0.0;      // 0: no wire time
    double replyLatencyMs = 0.0;      // from hearing a request to starting the answer

    // 31,250 baud at 10 bits a byte.
    static LinkSettings din()  { return { 3125.0, 2.0 }; }
    // Full-speed USB MIDI: far more than DIN, well below the bus's raw rate
    // once the 1 ms frames and the 4-byte event packets are counted.
    static LinkSettings usb()  { return { 100000.0, 1.0 }; }
    static LinkSettings fast() { return { 0.0, 0.0 }; }
};

struct LinkStats
{
    uint64_t bytesToInstrument = 0;
    uint64_t bytesFromInstrument = 0;
    uint64_t replies = 0;
};

class SimLink
{
public:
    using Clock = std::chrono::steady_clock;
    using Task = std::function<void()>;

    explicit SimLink (LinkSettings settings);
    ~SimLink();

    LinkSettings settings() const { return linkSettings; }
    LinkStats stats() const;
    void resetStats();

    // Bytes from the plug-in: `heard` runs once they have crossed the wire.
    void carryToInstrument (size_t byteCount, Task heard);
    // A message from the instrument; a reply waits for the reply latency
    // after `notBefore` (the moment the request was heard) before it starts.
    void carryFromInstrument (size_t byteCount, bool isReply, Clock::time_point notBefore, Task delivered);

    // Ends the wire's thread once the task under way is done; what is still
    // waiting is dropped. The owner stops the link before letting go of it,
    // as a task under way may still reach the link through the owner.
    void stop();

    // Blocks until nothing is on the wire or waiting.
    void drain();

private:
    struct Event
    {
        Clock::time_point due;
        uint64_t order;
        Task task;
        bool operator> (const Event& other) const
        {
            return due != other.due ? due > other.due : order > other.order;
        }
    };

    Clock::duration wireTime (size_t byteCount) const;
    void schedule (Clock::time_point due, Task task);
    void run();

    const LinkSettings linkSettings;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events;
    uint64_t nextOrder = 0;
    bool running = true;
    bool busy = false;
    Clock::time_point inboundFreeAt {};
    Clock::time_point outboundFreeAt {};
    LinkStats counters;
    std::thread worker;
};

} // namespace instrument_sim
