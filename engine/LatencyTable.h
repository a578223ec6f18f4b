#pragma once

#include <juce_core/juce_core.h>

// The output delay that lines the instrument up with what the host plays:
// MIDI clock, forwarded host MIDI and, in the instrument edition, parameter
// sends leave this many milliseconds later than the block that made them.
namespace LatencyTable
{
    // Latency presets of the clock panel.
    enum Preset
    {
        user   = 400,   // "USER": the single user delay
        small  = 401,
        medium = 402,
        large  = 403
    };

    // 0 for 44100 Hz, 1 for 48000, 2 for 88200, 3 for 96000, 4 for 176400,
    // 5 for 192000, and 0 for any other rate.
    int rateIndexFor (double sampleRate);

    // `latencyMode` 0-99 uses the per-rate user delays, 400 the single user
    // delay (entry 6), 401-403 the fixed presets; anything else gives 0.
    int delayMs (int latencyMode, int rateIndex, const juce::Array<int>& userDelays);
}
