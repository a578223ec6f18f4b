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
// its edit controller was told to the processor with one of its next
// blocks, and JUCE's client hands the controller's values to the processor
// while the host is stopped. By then the value may be stale (the program has
// changed again), and taken as an edit it would undo the newer program and
// reach the instrument. So each report is kept for the short time a host
// takes to send it back, and a value that matches one of them then is an
// echo, not an edit. After that an equal value is the host's own: JUCE's
// client passes on only values that differ from the parameter's, so no
// report's echo can be waited for.
//
// A host may also send back what it read of a value before a newer one has
// reached it (Ardour, at an insert, returns with its first block the values
// it read that differ from their defaults, after a program chosen
// meanwhile). A value equal to what the host holds, while a newer report
// still waits for its road, is that stale view, not an edit.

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
    // How long a report's echo is due, from the moment the report reached the
    // host: four of its blocks, and never less than a quarter of a second. A
    // VST3 host hands what its edit controller heard to the processor with
    // its next block (Ardour: the next cycle), and from its UI thread's next
    // update while stopped (JUCE's client passes values from the controller
    // then): a quarter of a second covers a UI thread busy for a few frames,
    // and four blocks the hosts whose blocks are so large that a few of them
    // take longer.
    static constexpr int echoBlocks = 4;
    static constexpr double echoMinimumMs = 250.0;
    static double echoWindowMs (double blockMs) noexcept { return juce::jmax (echoMinimumMs, echoBlocks * blockMs); }

    explicit HostReports (int numParameters);

    // ---- What the host knows -------------------------------------------------------
    float known (int h) const noexcept;
    // The host holds this value (it has read it, as a host does after it
    // builds its edit controller).
    void setKnown (int h, float value) noexcept;
    // The host read this value. Only reads the host holds count (`holds`: a
    // host syncing its edit controller with the plug-in, after a restore or
    // a program change): JUCE's client otherwise reads a value only to
    // compare it with one it is about to write, which says nothing of what
    // the host holds. A host that holds a value no longer has the earlier
    // reports to send back: its next write is its own.
    void hostRead (int h, float value, float halfStep, bool holds);
    // The host wrote this value on entry h: an edit. Reports and echoes
    // still pending for h are void; the other entry of a value the list
    // shows twice keeps its own (the caller reports the new value on it).
    void hostWrote (int h, float value);
    // A report reached the host at nowMs: it holds the value and may send it
    // back.
    void reported (int h, float value, double nowMs);
    // True when value, written by the host on h at nowMs, is our own coming
    // back: a report of h that reached the host within
    // windowMs and has not come back yet (consumed, with the older ones,
    // since a host returns them in order), or the value the host holds of h
    // while a newer report of h still waits for its road.
    bool takeEcho (int h, float value, float halfStep, double windowMs, double nowMs);

    // ---- Reports waiting for their road --------------------------------------------
    // Any thread. A later post of the same parameter replaces the value.
    void post (int h, float value) noexcept;
    void withdraw (int h) noexcept;
    bool isPosted (int h) const noexcept { return posted[(size_t) h].load (std::memory_order_acquire); }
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
    struct Echo
    {
        float value;
        double reachedMs;
    };

    const int size;
    std::unique_ptr<std::atomic<float>[]> knownValue, postedValue;
    std::unique_ptr<std::atomic<bool>[]> posted;
    std::atomic<bool> anyPosted { false };
    std::atomic<double> holdUntilMs { 0.0 };

    juce::SpinLock echoLock;
    std::unique_ptr<Echo[]> echoes;        // echoDepth per parameter, oldest first
    std::unique_ptr<juce::uint8[]> echoCount;

    JUCE_DECLARE_NON_COPYABLE (HostReports)
};
