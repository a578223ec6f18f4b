/*
 * Turns a parameter's raw integer into the text shown for it. valueText picks a branch by display
 * kind and formats the number there, takes an entry from a name list through listEntry, or calls a
 * helper for cents, ratios, frequencies, notes or destinations. List lookups and the cents,
 * frequency and destination helpers answer values outside their range with empty text, while the
 * plain number formats accept any int.
 */
#include "model/ValueTexts.h"

#include <cstddef>
#include <cstdlib>

#include "model/NameTableData.h"

namespace
{
template <std::size_t N>
juce::String listEntry (const char* const (&list)[N], int value)
{
    // N is deduced from the array itself, so the bound follows a list when entries are added or
    // removed.
    return value >= 0 && value < (int) N ? juce::String (list[value]) : juce::String();
}

const char* const kNoteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
const char* const kLfoWaves[] = { "Saw", "Square", "Triangle", "S/H", "Random" };
const char* const kKeySyncModes[] = { "Off", "Timbre", "Voice" };
const char* const kSyncNotes[] = { "8/1", "4/1", "2/1", "1/1", "3/4", "1/2", "3/8", "1/3", "1/4",
                                   "3/16", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32", "1/64" };
const char* const kPatchSources[] = { "EG1", "EG2", "LFO1", "LFO2", "Velocity", "Pitch Bend",
                                      "JS+Y", "JS-Y", "Key Track", "MIDI1", "MIDI2", "MIDI3" };
const char* const kVoiceModes[] = { "Single", "Layer", "Split" };
const char* const kKeyResponses[] = { "Normal", "Shallow", "Deep" };
const char* const kPreFxTypes[] = { "DISTORTION", "DECIMATOR", "RING", "EP.AMP", "GT.AMP", "TONE" };
const char* const kFxRoutings[] = { "Off", "Timbre A", "Timbre B", "Timbre A+B " };
const char* const kModFxTypes[] = { "FLANGER", "CHORUS", "U-VIBE", "TREMOLO", "PHASER", "ROTARY" };
const char* const kRevDlyTypes[] = { "HALL", "ROOM", "PLATE", "TAPE ECHO", "MOD DELAY", "BPM DELAY" };
const char* const kArpTypes[] = { "Up", "Down", "Alt1", "Alt2", "Random", "Trigger" };
const char* const kArpResolutions[] = { "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4", "1/2", "1/1" };
const char* const kEnvelopeStages[] = { "Attack", "Decay", "Sustain", "Release" };

// Wide: the texts take any int, and an offset added to a value near the
// int's limits must not wrap.
juce::String number (juce::int64 v) { return juce::String (v); }
juce::String number (int v) { return juce::String (v); }

// Pitch modulation in cents for -63..63: fine steps near zero, then 25 and
// 80 cents per step.
juce::String centsText (int value)
{
    static const int smallSteps[] = { 0, 1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 40, 60, 80, 100,
                                      120, 160, 200, 260, 320, 380, 440, 500, 550, 600 };
    // Range first: the magnitude of the most negative int does not fit.
    if (value < -63 || value > 63)
        return {};
    const int a = std::abs (value);
    // The three ranges join without a jump: 24 reads 600 from the table, 48 gives 600 + 25 * 24 =
    // 1200, and 63 gives 1200 + 80 * 15 = 2400. The table needs exactly the entries 0 to 24.
    const int cents = a <= 24 ? smallSteps[a] : a <= 48 ? 600 + 25 * (a - 24) : 1200 + 80 * (a - 48);
    const char* sign = value > 0 ? "+" : value < 0 ? "-" : "";
    // Four digits keep the width steady: 7 shows as "+0015 ct", while 0 has no sign and shows as
    // "0000 ct".
    return sign + juce::String (cents).paddedLeft ('0', 4) + " ct";
}

// Keyboard-tracking ratio for -63..63, cut (not rounded) to hundredths.
// Integer arithmetic keeps the cut exact.
juce::String ratioText (int value)
{
    if (value < -63 || value > 63)
        return number (value);
    const int a = std::abs (value);
    // Steps up to 48 cover the first 1.00 and the last 15 steps cover the second. So 20 gives 2000
    // / 48 = 41, shown as "+0.41", and 63 gives 200, shown as "+2.00".
    const int hundredths = a <= 48 ? a * 100 / 48 : 100 + (a - 48) * 100 / 15;
    return juce::String (value < 0 ? "-" : "+") + juce::String (hundredths / 100) + "."
         + juce::String (hundredths % 100).paddedLeft ('0', 2);
}

// LFO frequency for 0..127, 0.01 to 100 Hz: an LFO's rate, in hertz (not
// kilohertz, which no LFO reaches). The curve is computed in 1/600 Hz,
// which every step of it divides exactly, so that halves round up as shown
// to the user ("1.13 Hz" for 1.125) and no binary fraction tips a tie the
// wrong way.
juce::String frequencyText (int i)
{
    if (i < 0 || i > 127)
        return {};

    struct Segment { int first, start, step; };
    // Rows must run from the highest first value down, because the loop stops at the first row
    // that i reaches. The row starting at 0 would otherwise catch every value; standing last, it
    // guarantees a match.
    static const Segment segments[] = {
        { 120, 39000, 3000 }, { 117, 31800, 2400 }, { 113, 24600, 1800 }, { 107, 17400, 1200 },
        { 101, 12000, 900 },  { 96, 9000, 600 },    { 86, 6000, 300 },    { 66, 3000, 150 },
        { 34, 600, 75 },      { 26, 200, 50 },      { 25, 175, 0 },       { 0, 6, 6 },
    };
    int f600 = 0;
    for (const auto& s : segments)
        if (i >= s.first)
        {
            f600 = s.start + s.step * (i - s.first);
            break;
        }

    juce::String text;
    // Only i = 127 gets here: 39000 + 3000 * 7 = 60000, which is 100 Hz and is shown without
    // decimals.
    if (f600 >= 60000)
        text = "100";
    else if (f600 >= 6000)
    {
        // From 10 Hz up one decimal is shown. For i = 87 the curve gives 6300, so (6300 + 30) / 60
        // = 105 tenths, or "10.5 Hz".
        const int tenths = (f600 + 30) / 60;
        text << tenths / 10 << "." << tenths % 10;
    }
    else
    {
        // Adding half the divisor rounds to the nearest hundredth: i = 25 gives 175, so (17500 +
        // 300) / 600 = 29, or "0.29 Hz".
        const int hundredths = (f600 * 100 + 300) / 600;
        text << hundredths / 100 << "." << juce::String (hundredths % 100).paddedLeft ('0', 2);
    }
    return text + " Hz";
}

juce::String noteText (int value)
{
    // The remainder of a negative number is negative or zero in C++, so -1 would index before the
    // note list. Multiples of 12 still have a text: -12 reads "C-1".
    if (value < 0 && value % 12 != 0)
        return {};
    return juce::String (kNoteNames[value >= 0 ? value % 12 : 0]) + number (value / 12);
}
} // namespace

juce::String oscTypeNameOrg (int type) { return listEntry (kOscTypeNamesOrg, type); }
juce::String oscTypeNameNeo (int type) { return listEntry (kOscTypeNamesNeo, type); }

juce::String destinationName (int d)
{
    constexpr int stagesFirst = kDestinationHeadCount;
    constexpr int stagesEnd = stagesFirst + 8;
    if (d < 0 || d >= kDestinationCount)
        return {};
    if (d < stagesFirst)
        return kDestinationHeadNames[d];
    // The eight entries between the head and tail lists are composed from two envelopes of four
    // stages: the sixth has offset 5, which gives "EG2 " and stage 1, "Decay".
    if (d < stagesEnd)
        return juce::String ((d - stagesFirst) < 4 ? "EG1 " : "EG2 ") + kEnvelopeStages[(d - stagesFirst) % 4];
    return kDestinationTailNames[d - stagesEnd];
}

juce::String valueText (int kind, int v, bool neo)
{
    // Only kind 60 looks at neo. A kind without a case returns kNoValueText, whereas a listed kind
    // whose value lies outside its list returns empty text.
    switch (kind)
    {
        case 0: case 3: case 8: case 9: case 11: case 24: case 25: case 26: case 50:
            return number (v);
        // Only exactly 1 reads "ON"; any other value, 2 or -1 included, reads "OFF".
        case 1:  return v == 1 ? "ON" : "OFF";
        case 2:  return noteText (v);
        case 4:  return number ((juce::int64) v - 64);
        case 5:  return number ((juce::int64) v - 127);
        case 6:  return number (v) + " bpm";
        case 7:
            // The first three values have names of their own; the rest print one more than the
            // value, so 3 reads "4 Voice".
            if (v >= 0 && v <= 2)
                return v == 0 ? "Mono 1" : v == 1 ? "Mono 2" : "Poly";
            return number ((juce::int64) v + 1) + " Voice";
        case 10: return centsText (v);
        case 12: return ratioText (v);
        case 13:
            if (v == 64)
                return "CNT";
            return v < 64 ? "L" + number (64 - (juce::int64) v) : "R" + number ((juce::int64) v - 63);
        case 14: return number (v) + " cent";
        case 15: return listEntry (kLfoWaves, v);
        case 16: return frequencyText (v);
        case 17: return listEntry (kKeySyncModes, v);
        case 18: return listEntry (kSyncNotes, v);
        case 19: case 42:
                 return listEntry (kPatchSources, v);
        case 20: return destinationName (v);
        case 21: return listEntry (kVoiceModes, v);
        // Values are stored from 0 but shown from 1: 0 reads "1", 15 reads "16", and everything
        // above reads "Glb".
        case 22: return v <= 15 ? number ((juce::int64) v + 1) : juce::String ("Glb");
        case 23: return listEntry (kKeyResponses, v);
        case 29: return listEntry (kFilterTypeNames, v);
        case 30: return listEntry (kPreFxTypes, v);
        case 31: case 33: case 35:
                 return listEntry (kFxRoutings, v);
        case 32: return listEntry (kModFxTypes, v);
        case 34: return listEntry (kRevDlyTypes, v);
        case 40: return v == 0 ? "Input" : "TimbreB";
        case 41: return number ((juce::int64) v - 2);
        case 43: return v <= 126 ? number (v) : juce::String ("Hold");
        case 51: return listEntry (kArpTypes, v);
        case 52: return listEntry (kArpResolutions, v);
        case 53: return number (v) + "%";
        case 54: return v == 1 ? juce::String ("1 Step") : number (v) + " Steps";
        case 55: return number (v) + " Octave";
        case 60: return neo ? oscTypeNameNeo (v) : oscTypeNameOrg (v);
        // Zero is taken out first, so the lowest positive value, 1, reads "2 Voice".
        case 71: return v == 0 ? juce::String ("OFF") : number ((juce::int64) v + 1) + " Voice";
        default: return kNoValueText;
    }
}
