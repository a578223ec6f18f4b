// Host titles, steps and neutral values: one place that decides how each
// host parameter presents itself, built once per instance.

#include "engine/HostParameterMap.h"
#include "model/OscillatorRules.h"
#include "model/Patch_Class.h"
#include "model/VoiceParamList.h"

#include <algorithm>
#include <map>

namespace HostParameterMap
{
namespace
{
// The panel groups of a program, as a host user reads them; timbre B's
// groups are timbre A's moved by twelve.
juce::String groupLabel (int group)
{
    static const char* const timbreGroups[] = { "AMP", "EG1", "EG2", "FILTER", "LFO1", "LFO2",
                                                "OSC1", "OSC2", "OSC3", "PITCH", "VOICE", "PATCH" };
    if (group >= 1 && group <= 2 * kTimbreGroupCount)
    {
        const int g = (group - 1) % kTimbreGroupCount;
        return juce::String (group <= kTimbreGroupCount ? "Timbre A " : "Timbre B ") + timbreGroups[g];
    }
    switch (group)
    {
        case 25: return "FX";
        case 26: return "ARP";
        case 27: return "VOCODER";
        default: return "COMMON";
    }
}

// A name with its group in front, where the name does not start with the
// group's own word already ("Timbre A VOICE ASSIGN", not "Timbre A VOICE
// VOICE ASSIGN").
juce::String withGroup (int group, const juce::String& name)
{
    const auto label = groupLabel (group);
    const auto word = label.fromLastOccurrenceOf (" ", false, false);
    if (name == word || name.startsWith (word + " "))
        return label.dropLastCharacters (word.length()) + name;
    return label + " " + name;
}

bool isOscillatorControl (int i, int& controlNumber)
{
    for (int p : kOscTypeParams)
        if (i == p + 3 || i == p + 4)
        {
            controlNumber = i - p - 2;
            return true;
        }
    return false;
}

bool isDiscreteStyle (int style)
{
    return style != kStyleKnob;
}

// Voice parameters 13-233: the list's short name (else its long name);
// names a group holds more than once are told apart by their long names or
// else by their order in the group; names the whole list holds more than
// once carry their group.
void titleVoiceParameters (std::map<int, juce::String>& titles)
{
    struct Entry { int index; int group; juce::String name, longName; };
    std::vector<Entry> entries;
    for (int i = kParamVoiceMode; i < kVoiceParamCount; ++i)
    {
        const auto& row = voiceParamRow (i);
        juce::String name = juce::String (row.shortName).trim();
        if (name.isEmpty())
            name = juce::String (row.longName).trim();
        juce::String longName = juce::String (row.longName).trim();
        int control = 0;
        if (isOscillatorControl (i, control))
            name = longName = "CTRL " + juce::String (control);   // its caption follows the type
        entries.push_back ({ i, row.group, name, longName });
    }

    // Inside a group.
    std::map<std::pair<int, juce::String>, int> inGroup;
    for (const auto& e : entries)
        ++inGroup[{ e.group, e.name }];
    std::map<std::pair<int, juce::String>, int> longInGroup;
    for (const auto& e : entries)
        if (inGroup[{ e.group, e.name }] > 1)
            ++longInGroup[{ e.group, e.longName }];

    std::map<std::pair<int, juce::String>, int> seen;
    std::map<int, juce::String> qualifier;   // a group label with the slot number, when numbered
    for (auto& e : entries)
    {
        if (inGroup[{ e.group, e.name }] < 2)
            continue;
        if (longInGroup[{ e.group, e.longName }] < 2)
        {
            e.name = e.longName;
            continue;
        }
        const int slot = ++seen[{ e.group, e.name }];
        qualifier[e.index] = groupLabel (e.group) + juce::String (slot);
    }

    // Across the list.
    std::map<juce::String, int> inList;
    for (const auto& e : entries)
        ++inList[e.name];
    for (const char* other : { "PROGRAM", "VOLUME", "PAN" })
        ++inList[other];

    for (const auto& e : entries)
    {
        if (qualifier.count (e.index) != 0)
            titles[e.index] = qualifier[e.index] + " " + e.name;
        else if (inList[e.name] > 1)
            titles[e.index] = withGroup (e.group, e.name);
        else
            titles[e.index] = e.name;
    }
}

juce::String internalTitle (int i, const std::map<int, juce::String>& voiceTitles)
{
    if (i >= kParamVoiceMode && i < kVoiceParamCount)
        return voiceTitles.at (i);
    if (i < 1000)
        return "Unused " + juce::String (i).paddedLeft ('0', 4);
    if (i == kParamProgram)
        return "PROGRAM";
    if (i == kParamVolume)
        return "VOLUME";
    if (i == kParamPan)
        return "PAN";
    if (i < kParamControllerFirst)
        return "Reserved " + juce::String (i);
    if (i == kParamControllerFirst + 7)
        return "CC# 7 VOLUME";   // "VOLUME" is the program's volume
    if (i == kParamControllerFirst + 1)
        return "MOD WHEEL";
    return {};
}

int rangeOf (int i, bool neo, int& minimum)
{
    minimum = 0;
    if (i >= 0 && i < kVoiceParamCount)
    {
        const auto& row = voiceParamRow (i);
        int control = 0;
        if (isOscillatorControl (i, control))
            return 127;   // the widest of the types' ranges, as the table starts
        if (std::find (std::begin (kOscTypeParams), std::end (kOscTypeParams), i) != std::end (kOscTypeParams))
            return micInOscType (neo);   // the model's last type
        minimum = row.minValue;
        return row.maxValue;
    }
    if (i == kParamProgram)
        return 299;
    if (i == kParamPitchBend)
        return 16383;
    return 127;
}
} // namespace

std::vector<HostTraits> describeHostParameters (const juce::uint16 (&hostToInternal)[tableSize], bool neo)
{
    std::map<int, juce::String> voiceTitles;
    titleVoiceParameters (voiceTitles);

    std::vector<HostTraits> traits ((size_t) numHostParameters);
    for (int h = 0; h < numHostParameters; ++h)
    {
        const int i = hostToInternal[h];
        auto& t = traits[(size_t) h];

        t.title = internalTitle (i, voiceTitles);
        if (t.title.isEmpty())
        {
            if (i >= kParamPolyPressureFirst && i < kParamPitchBend)
                t.title = "AT# " + juce::String (i - kParamPolyPressureFirst);
            else if (i == kParamPitchBend)
                t.title = "PITCHBEND";
            else if (i == kParamChannelPressure)
                t.title = "CHANNELPRESS";
            else
                t.title = "CC# " + juce::String (i - kParamControllerFirst);
        }
        if (isSecondOfTwoEntries (h))
            t.title << " (second entry)";

        int minimum = 0;
        const int maximum = rangeOf (i, neo, minimum);
        t.numSteps = maximum - minimum + 1;
        t.discrete = i == kParamProgram || (i >= kParamVoiceMode && i < kVoiceParamCount
                                            && isDiscreteStyle (voiceParamRow (i).controlStyle));
    }

    // Titles must never repeat: should two still meet, the later one carries
    // its host index.
    std::map<juce::String, int> used;
    for (int h = 0; h < numHostParameters; ++h)
    {
        auto& title = traits[(size_t) h].title;
        title = title.trimEnd();
        if (used.count (title) != 0)
            title << " #" << h;
        used[title] = h;
    }
    return traits;
}

int neutralValue (int initialValue, int minimum)
{
    return minimum < 0 ? 0 : initialValue;
}
} // namespace HostParameterMap
