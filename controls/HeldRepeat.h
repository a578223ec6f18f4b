#pragma once

#include <juce_core/juce_core.h>

// The steps of a button that repeats while it is held (the delay slider's
// arrows, the scroll bar's arrows): the first step comes a fixed time after
// the press and each further one the same time later, counted from the
// press. JUCE's timer may fire well before its period is up, and a step per
// timer callback made the same short click step at one time and not at the
// next; the owner's timer only polls (every pollMs) and takes the steps
// that are due.
class HeldRepeat
{
public:
    explicit HeldRepeat (double periodMs) : period (periodMs) {}

    static constexpr int pollMs = 10;
    static double now() { return juce::Time::getMillisecondCounterHiRes(); }

    void start (double nowMs)
    {
        pressedAt = nowMs;
        taken = 0;
        running = true;
    }

    void stop() { running = false; }
    bool isRunning() const { return running; }

    // The steps due by nowMs and not taken yet (more than one only when a
    // poll came late).
    int take (double nowMs)
    {
        if (! running)
            return 0;
        const int due = (int) ((nowMs - pressedAt) / period);
        const int steps = juce::jmax (0, due - taken);
        taken += steps;
        return steps;
    }

private:
    double period;
    double pressedAt = 0.0;
    int taken = 0;
    bool running = false;
};
