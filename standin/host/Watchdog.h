#pragma once

// Ends the run when any call it watches takes longer than its limit, as a
// host frozen for good would stay: it says which call, on which thread and
// for how long, prints every thread's stack where it can, and exits with
// code 4. A call is watched from a Call's construction to its destruction.

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace HostKit
{
class Watchdog
{
public:
    explicit Watchdog (int limitMs);
    ~Watchdog();

    class Call
    {
    public:
        Call (Watchdog& watchdog, const juce::String& what);
        ~Call();

    private:
        Watchdog& owner;
        const long thread;
    };

    static constexpr int frozenExitCode = 4;

private:
    void watch();
    [[noreturn]] void fail (const juce::String& what, long thread, double elapsedMs);

    struct Running
    {
        juce::String what;
        double startMs;
    };

    const int limitMs;
    std::mutex lock;
    std::map<long, std::vector<Running>> running;   // by thread, innermost last
    std::atomic<bool> stopping { false };
    std::thread watcher;
};
} // namespace HostKit
