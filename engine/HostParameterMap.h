#pragma once

#include <juce_core/juce_core.h>

class Patch_Class;

// The host's 1258 parameters and the internal parameters they stand for.
//
// Host 0-6 are internal 1000-1006 (PROGRAM, VOLUME, PAN first in the host's
// list), host 7-999 are internal 13-1005 and host 1000-1257 internal
// 1010-1267 (controllers, key pressures, pitch bend, channel pressure).
// PROGRAM, VOLUME and PAN therefore appear twice (host 0-2 and 994-996);
// reports to the host go to 994-996. The name characters and the category
// (internal 0-12) have no host parameter.
namespace HostParameterMap
{
    constexpr int numHostParameters = 1258;
    constexpr int tableSize = 2000;
    constexpr juce::uint16 noHostParameter = 0xFFFF;

    // Fills both directions. Every internal index without a host parameter
    // (0-12, and all past 1309) maps to noHostParameter, never to a real
    // host index; host entries past 1299 stay as given (nobody reads them).
    void fill (juce::uint16 (&hostToInternal)[tableSize], juce::uint16 (&internalToHost)[tableSize]);

    // The name the host shows for an internal parameter (empty where there
    // is none).
    juce::String nameOf (int internalIndex, const Patch_Class& table);

    // A parameter's whole range, minimum to maximum, maps linearly onto the
    // host's 0-1, so negative values survive a round trip through a host
    // (hosts clamp normalised values to 0-1). A range of zero width gives 0.
    float toNormalised (int value, int minimum, float maximum);

    // The inverse: the nearest step, a tie going to the even one, limited to
    // the range.
    int fromNormalised (float normalised, int minimum, float maximum);
}
