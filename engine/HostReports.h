#pragma once

// What the host knows of each of its parameters, which values it is still
// to be told, and which of the values it sends are only our own reports
// coming back.
//
// A VST3 host takes reports (a value, a gesture, a restart) on its own UI
// thread, or as the output parameter changes of a block on its audio thread,
// and nowhere else. The processor picks the road (PluginProcessor.h says
// which); this object is the hand-over between whichever thread changed a
// value and the thread that may tell the host. Nothing in it waits: values
// pass through atomics, and the one lock (echoLock) is held for a few
// comparisons and never while calling out.
//
// Every value the plug-in reports comes back: a VST3 host hands the values
// its edit controller was told to the processor in a following block, and
// JUCE's client hands the controller's values to the processor while the
// host is stopped. By then the value may be stale (the program has changed
// again), and taken as an edit it would undo the newer program and reach the
// instrument. So the reports not yet returned are kept, a few per parameter,
// and a value that matches one of them is an echo, not an edit. A host edit
// of its own supersedes them all.

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class HostReports
{
public:
    // Reports kept per parameter while their echoes are due: a host returns
    // them in order within a block or two, so a few cover even program
    // changes a few milliseconds apart.
    static constexpr int echoDepth = 4;

    explicit HostReports (int numParameters);

    // ---- What the host knows -------------------------------------------------------
    float known (int h) const noexcept;
    // The host read this value (a host syncing after a restore, or JUCE
    // comparing an incoming value): a report of the same value still waiting
    // is not needed.
    void hostRead (int h, float value, float halfStep);
    // The host wrote this value: an edit. It holds the value on both entries
    // of a parameter the list shows twice, so neither is told of it again;
    // reports and echoes still pending for them are void.
    void hostWrote (int h, float value);
    // A report reached the host: it holds the value and will send it back.
    void reported (int h, float value);
    // True, and the echo consumed, when value is a report of h (or of its
    // twin) that the host has not sent back yet; older ones are dropped
    // with it, since a host returns them in order.
    bool takeEcho (int h, float value, float halfStep);

    // ---- Reports waiting for their road --------------------------------------------
    // Any thread. A later post of the same parameter replaces the value.
    void post (int h, float value) noexcept;
    void withdraw (int h) noexcept;
    bool hasPosted() const noexcept { return anyPosted.load (std::memory_order_acquire); }
    // Calls tell (h, value) once for each posted report, on the caller's
    // thread, and clears them.
    template <typename Tell>
    void takePosted (Tell&& tell)
    {
        if (! anyPosted.exchange (false, std::memory_order_acq_rel))
            return;
        for (int h = 0; h < size; ++h)
            if (posted[(size_t) h].exchange (false, std::memory_order_acq_rel))
                tell (h, postedValue[(size_t) h].load (std::memory_order_relaxed));
    }

    // A host reads every value back right after it restores a state (a VST3
    // host hands the state to its edit controller, which reads each
    // parameter): posted reports wait this long, so that what the host read
    // is not told to it again. What it did not read goes out after that.
    void holdPostedFor (double milliseconds) noexcept;
    bool postedAreHeld() const noexcept;

private:
    void forgetEchoes (int h) noexcept;   // call with echoLock held

    const int size;
    std::unique_ptr<std::atomic<float>[]> knownValue, postedValue;
    std::unique_ptr<std::atomic<bool>[]> posted;
    std::atomic<bool> anyPosted { false };
    std::atomic<double> holdUntilMs { 0.0 };

    juce::SpinLock echoLock;
    std::unique_ptr<float[]> echoes;        // echoDepth per parameter, oldest first
    std::unique_ptr<juce::uint8[]> echoCount;

    JUCE_DECLARE_NON_COPYABLE (HostReports)
};
