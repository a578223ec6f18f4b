/*
 * Looks up an output delay in milliseconds from a latency mode and a sample-rate index. The caller
 * gets the index from rateIndexFor first: 48000 Hz gives 1, and the medium preset then gives 64
 * ms.
 */
#include "engine/LatencyTable.h"

namespace LatencyTable
{
namespace
{
constexpr int numRates = 6;
constexpr double rates[numRates] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
constexpr int smallDelays[numRates]  = { 66, 62, 34, 32, 22, 20 };
constexpr int mediumDelays[numRates] = { 67, 64, 34, 31, 23, 20 };
constexpr int largeDelays[numRates]  = { 138, 128, 70, 64, 45, 40 };
constexpr int singleUserDelayEntry = 6;
} // namespace

int rateIndexFor (double sampleRate)
{
    // The fraction is cut off before comparing, so 44100.5 still matches 44100.
    for (int i = 0; i < numRates; ++i)
        if ((double) (long long) sampleRate == rates[i])
            return i;
    return 0;
}

int delayMs (int latencyMode, int rateIndex, const juce::Array<int>& userDelays)
{
    const bool knownRate = rateIndex >= 0 && rateIndex < numRates;

    // The mode's own number within 0 to 99 makes no difference. An index without an entry in
    // userDelays gives 0, no delay.
    if (latencyMode >= 0 && latencyMode <= 99)
        return juce::isPositiveAndBelow (rateIndex, userDelays.size()) ? userDelays[rateIndex] : 0;

    switch (latencyMode)
    {
        case user:   return userDelays.size() > singleUserDelayEntry ? userDelays[singleUserDelayEntry] : 0;
        case small:  return knownRate ? smallDelays[rateIndex] : 0;
        case medium: return knownRate ? mediumDelays[rateIndex] : 0;
        case large:  return knownRate ? largeDelays[rateIndex] : 0;
        default:     return 0;
    }
}
} // namespace LatencyTable
