/*
 * Runs tasks on one worker thread at the moment their bytes would have crossed the wire. The carry
 * methods work out a due time under the lock and queue the task; run takes tasks by due time, then
 * by order of arrival. Each direction remembers when it is next free, so messages queue behind one
 * another.
 */
#include "SimLink.h"

#include <algorithm>

namespace instrument_sim
{
SimLink::SimLink (LinkSettings settings)
    : linkSettings (settings), worker ([this] { run(); })
{
}

SimLink::~SimLink()
{
    stop();
}

void SimLink::stop()
{
    {
        std::lock_guard<std::mutex> g (lock);
        running = false;
    }
    wake.notify_all();
    // A task that stops the link runs on the worker itself, which cannot join itself.
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id())
        worker.join();
}

LinkStats SimLink::stats() const
{
    std::lock_guard<std::mutex> g (lock);
    return counters;
}

void SimLink::resetStats()
{
    std::lock_guard<std::mutex> g (lock);
    counters = {};
}

SimLink::Clock::duration SimLink::wireTime (size_t byteCount) const
{
    if (linkSettings.bytesPerSecond <= 0.0)
        return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration> (
        std::chrono::duration<double> (static_cast<double> (byteCount) / linkSettings.bytesPerSecond));
}

void SimLink::carryToInstrument (size_t byteCount, Task heard)
{
    std::lock_guard<std::mutex> g (lock);
    counters.bytesToInstrument += byteCount;
    // Over DIN, two 100-byte messages sent together are due after 32 and 64 ms.
    const auto start = std::max (Clock::now(), inboundFreeAt);
    inboundFreeAt = start + wireTime (byteCount);
    schedule (inboundFreeAt, std::move (heard));
}

void SimLink::carryFromInstrument (size_t byteCount, bool isReply, Clock::time_point notBefore, Task delivered)
{
    std::lock_guard<std::mutex> g (lock);
    counters.bytesFromInstrument += byteCount;
    auto ready = std::max (Clock::now(), notBefore);
    if (isReply)
    {
        ++counters.replies;
        ready += std::chrono::duration_cast<Clock::duration> (
            std::chrono::duration<double, std::milli> (linkSettings.replyLatencyMs));
    }
    const auto start = std::max (ready, outboundFreeAt);
    outboundFreeAt = start + wireTime (byteCount);
    schedule (outboundFreeAt, std::move (delivered));
}

// The caller holds the lock.
void SimLink::schedule (Clock::time_point due, Task task)
{
    events.push ({ due, nextOrder++, std::move (task) });
    wake.notify_all();
}

void SimLink::drain()
{
    std::unique_lock<std::mutex> g (lock);
    wake.wait (g, [this] { return events.empty() && ! busy; });
}

void SimLink::run()
{
    std::unique_lock<std::mutex> g (lock);
    while (running)
    {
        if (events.empty())
        {
            wake.wait (g);
            continue;
        }

        const auto due = events.top().due;
        if (Clock::now() < due)
        {
            wake.wait_until (g, due);
            continue;
        }

        // top() is const; moving only the task leaves the sort keys intact for pop.
        Task task = std::move (const_cast<Event&> (events.top()).task);
        events.pop();
        busy = true;
        // The task may queue a reply, which takes this same lock. Meanwhile busy keeps drain
        // waiting.
        g.unlock();
        task();
        g.lock();
        busy = false;
        wake.notify_all();
    }
}

} // namespace instrument_sim
