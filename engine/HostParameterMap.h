#pragma once

#include <juce_core/juce_core.h>

#include <vector>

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

    // ---- What a host shows of each parameter --------------------------------------------
    // Hosts list parameters by title, cache the titles and build their
    // switches, menus and reset buttons from the steps and the default. The
    // plug-in's own names stay as they are (several parameters share one,
    // some are empty, an oscillator's controls change theirs with its type);
    // the host gets titles of its own, fixed for the life of the instance.

    // PROGRAM, VOLUME, PAN and the reserved 1003-1005 appear twice in the
    // host list. Host 994-999 are the entries that reports go to; host 0-5
    // show the same values.
    constexpr int firstDoubleEntry = 0, lastDoubleEntry = 5;
    constexpr int firstSecondEntry = 994, lastSecondEntry = 999;
    constexpr bool isFirstOfTwoEntries (int h) noexcept { return h >= firstDoubleEntry && h <= lastDoubleEntry; }
    constexpr bool isSecondOfTwoEntries (int h) noexcept { return h >= firstSecondEntry && h <= lastSecondEntry; }
    // The other entry of the same value, or -1.
    constexpr int twinOf (int h) noexcept
    {
        return isFirstOfTwoEntries (h) ? h + (firstSecondEntry - firstDoubleEntry)
             : isSecondOfTwoEntries (h) ? h - (firstSecondEntry - firstDoubleEntry)
             : -1;
    }

    // Whether an internal parameter does anything: the unused slots 234-999
    // and the reserved 1003-1009 only keep a value.
    constexpr bool hasFunction (int internalIndex) noexcept
    {
        return ! ((internalIndex >= 234 && internalIndex <= 999) || (internalIndex >= 1003 && internalIndex <= 1009));
    }

    // The range a host value of an internal parameter spans. It depends on
    // the program alone: an oscillator's control takes the minimum its
    // type's maximum implies even while the control is hidden, where the
    // panel keeps whatever minimum the previous type left (a host value
    // would otherwise depend on the programs chosen before).
    struct Range
    {
        int minimum = 0;
        float maximum = 0.0f;
    };
    Range hostRange (int internalIndex, const Patch_Class& table);

    // A value's host value and back, over hostRange; and half a step of it
    // as a host value (0 for a range without steps).
    float hostValue (int internalIndex, int value, const Patch_Class& table);
    int fromHostValue (int internalIndex, float normalised, const Patch_Class& table);
    float halfStep (int internalIndex, const Patch_Class& table);

    struct HostTraits
    {
        juce::String title;     // non-empty, no trailing blank, unique in the list
        int numSteps = 0;       // values in the parameter's range
        bool discrete = false;  // a switch, menu or list rather than a knob
    };

    // Every host parameter's traits, by host index, for the instrument model
    // (neo: the DediROVE ZOV). Built from the voice parameter list's own
    // names and groups (not from the edit buffer, whose oscillator captions
    // follow the oscillator type).
    std::vector<HostTraits> describeHostParameters (const juce::uint16 (&hostToInternal)[tableSize], bool neo);

    // The neutral value of an internal parameter, given the value it has in
    // the instance's initial program: 0 for a parameter that can go below
    // 0 (a host's reset puts TRANSPOSE at 0, not at -48), else that value.
    int neutralValue (int initialValue, int minimum);
}
