/*
 * Translates between the host's parameter list and the internal one: index tables, names, and
 * values scaled to the host's 0-1. hostValue, fromHostValue and halfStep all take their limits
 * from hostRange, so a value goes out and comes back over the same range. Nothing is stored here;
 * names and limits come from the table passed in, which is indexed without a bounds check outside
 * nameOf.
 */
#include "engine/HostParameterMap.h"
#include "model/OscillatorRules.h"
#include "model/Patch_Class.h"
#include "model/VoiceParamList.h"

#include <cmath>

namespace HostParameterMap
{
void fill (juce::uint16 (&hostToInternal)[tableSize], juce::uint16 (&internalToHost)[tableSize])
{
    for (int h = 0; h <= 6; ++h)
        hostToInternal[h] = (juce::uint16) (h + 1000);
    for (int h = 7; h <= 999; ++h)
        hostToInternal[h] = (juce::uint16) (h + 6);
    for (int h = 1000; h <= 1299; ++h)
        hostToInternal[h] = (juce::uint16) (h + 10);

    for (auto& h : internalToHost)
        h = noHostParameter;
    // Internal 1000-1005 land on host 994-999 here, so host 0 leads to internal 1000, but 1000
    // leads back to 994.
    for (int i = 13; i <= 1009; ++i)
        internalToHost[i] = (juce::uint16) (i - 6);
    for (int i = 1010; i <= 1309; ++i)
        internalToHost[i] = (juce::uint16) (i - 10);
}

juce::String nameOf (int i, const Patch_Class& table)
{
    if (i >= 0 && i < 1010)
        return table.shortName[i].isNotEmpty() ? table.shortName[i] : table.longName[i];

    // 1011 and 1017 lie inside the controller range below, so they are tested first; otherwise
    // they would read CC# 1 and CC# 7.
    if (i == 1011)
        return "MOD WHEEL";
    if (i == 1017)
        return "VOLUME";
    if (i >= 1010 && i <= 1137)
        return "CC# " + juce::String (i - 1010);
    if (i >= 1138 && i <= 1265)
        return "AT# " + juce::String (i - 1138);
    if (i == 1266)
        return "PITCHBEND";
    if (i == 1267)
        return "CHANNELPRESS";
    return {};
}

float toNormalised (int value, int minimum, float maximum)
{
    const double width = (double) maximum - minimum;
    if (width <= 0.0)
        return 0.0f;
    return (float) juce::jlimit (0.0, 1.0, (value - minimum) / width);
}

int fromNormalised (float normalised, int minimum, float maximum)
{
    const double width = (double) maximum - minimum;
    if (width <= 0.0)
        return minimum;
    const double steps = std::nearbyint ((double) juce::jlimit (0.0f, 1.0f, normalised) * width);  // ties to even
    // The cast cuts a fractional maximum: over 0 to 3.5, a normalised 1 rounds to 4 and is held at
    // 3.
    return juce::jlimit (minimum, (int) maximum, minimum + (int) steps);
}
Range hostRange (int i, const Patch_Class& table)
{
    Range range { table.minValue[i], table.maxValue[i] };
    // Only the minimum is replaced, derived from the maximum the table holds now.
    for (int type : kOscTypeParams)
        if (i == type + 3 || i == type + 4)
            range.minimum = oscCtrlMinForMax ((int) range.maximum);
    return range;
}

float hostValue (int i, int value, const Patch_Class& table)
{
    const auto range = hostRange (i, table);
    return toNormalised (value, range.minimum, range.maximum);
}

int fromHostValue (int i, float normalised, const Patch_Class& table)
{
    const auto range = hostRange (i, table);
    return fromNormalised (normalised, range.minimum, range.maximum);
}

float halfStep (int i, const Patch_Class& table)
{
    const auto range = hostRange (i, table);
    const double width = (double) range.maximum - range.minimum;
    // Over 0 to 127 this is 0.5 / 127, about 0.0039.
    return width > 0.0 ? (float) (0.5 / width) : 0.0f;
}
} // namespace HostParameterMap
