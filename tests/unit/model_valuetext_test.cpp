// Value texts of every display kind, the name lists and the program name.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "model/NameTables.h"
#include "model/Patch_Class.h"
#include "model/ValueTexts.h"

namespace
{
// These tests pin the exact texts shown for parameter values, list names and program names, mostly
// through tables of expected strings. ParamCaption is asked through Patch_Class objects built once
// per model, while valueText, categoryText, fxTypeCode and the Desc_OSCType functions are called
// without one. Each TextCase row gives a display kind, a value and its text, and neo picks the
// model. Boundary rows matter most: they fix where a list ends and what comes back beyond it,
// which differs between kinds.
struct TextCase
{
    int kind, value;
    const char* expected;
    bool neo = false;
};

// The caller owns the table. set_PAR_Voice runs first and neoModel is set afterwards; the flag is
// what makes ParamCaption answer kind 60 differently for the two objects.
std::unique_ptr<Patch_Class> builtTable (bool neo)
{
    auto patch = std::make_unique<Patch_Class>();
    patch->set_PAR_Voice();
    patch->neoModel = neo ? 1 : 0;
    return patch;
}

// Kinds whose text is an entry of a list.
bool isListKind (int kind, bool neo)
{
    // Kinds left out, such as 0 or 53, compute their text from the number and so have no last
    // entry to check against a range.
    switch (kind)
    {
        case 15: case 17: case 18: case 19: case 20: case 21: case 23: case 29: case 30:
        case 31: case 32: case 33: case 34: case 35: case 42: case 51: case 52:
            return true;
        // The list of kind 60 ends at 127 in one model and at 138 with neo, and only the neo one
        // takes part in the range check.
        case 60:
            return neo;
        default:
            return false;
    }
}
} // namespace

TEST (ModelValueText, TextsByKind)
{
    // Texts must match character for character, so the closing blank of "Timbre A+B " counts. Kind
    // 13 shows two formulas around its centre at 64: below it the number is 64 - value, so 63
    // gives L1, above it value - 63, so 65 gives R2 and 127 gives R64. Past their ends kinds 10
    // and 12 part ways: 64 has no text in kind 10 but is printed as a plain "64" in kind 12.
    const TextCase cases[] = {
        { 0, 5, "5" }, { 0, -7, "-7" }, { 11, -12, "-12" },
        { 1, 1, "ON" }, { 1, 0, "OFF" }, { 1, 2, "OFF" },
        { 2, 0, "C0" }, { 2, 61, "C#5" }, { 2, 127, "G10" }, { 2, 60, "C5" }, { 2, -12, "C-1" }, { 2, -1, "" },
        { 3, -50, "-50" }, { 3, 0, "0" },
        { 4, 0, "-64" }, { 5, 127, "0" },
        { 6, 120, "120 bpm" },
        { 7, 0, "Mono 1" }, { 7, 1, "Mono 2" }, { 7, 2, "Poly" }, { 7, 3, "4 Voice" },
        { 8, -48, "-48" }, { 9, 63, "63" },
        { 10, 0, "0000 ct" }, { 10, 1, "+0001 ct" }, { 10, 6, "+0010 ct" }, { 10, 24, "+0600 ct" },
        { 10, -48, "-1200 ct" }, { 10, 63, "+2400 ct" }, { 10, -63, "-2400 ct" }, { 10, 25, "+0625 ct" },
        { 10, 49, "+1280 ct" }, { 10, 64, "" }, { 10, -64, "" },
        { 10, std::numeric_limits<int>::min(), "" }, { 10, std::numeric_limits<int>::max(), "" },
        { 12, 0, "+0.00" }, { 12, 11, "+0.22" }, { 12, 47, "+0.97" }, { 12, 48, "+1.00" }, { 12, 49, "+1.06" },
        { 12, 63, "+2.00" }, { 12, -63, "-2.00" }, { 12, -1, "-0.02" }, { 12, 64, "64" }, { 12, -64, "-64" },
        { 12, std::numeric_limits<int>::min(), "-2147483648" }, { 12, std::numeric_limits<int>::max(), "2147483647" },
        { 13, 0, "L64" }, { 13, 63, "L1" }, { 13, 64, "CNT" }, { 13, 65, "R2" }, { 13, 127, "R64" },
        { 14, 0, "0 cent" },
        { 15, 0, "Saw" }, { 15, 4, "Random" }, { 15, 5, "" }, { 15, -1, "" },
        { 16, 0, "0.01 Hz" }, { 16, 24, "0.25 Hz" }, { 16, 25, "0.29 Hz" }, { 16, 26, "0.33 Hz" },
        { 16, 34, "1.00 Hz" }, { 16, 35, "1.13 Hz" }, { 16, 37, "1.38 Hz" }, { 16, 66, "5.00 Hz" },
        { 16, 85, "9.75 Hz" }, { 16, 86, "10.0 Hz" }, { 16, 102, "21.5 Hz" }, { 16, 126, "95.0 Hz" },
        { 16, 127, "100 Hz" }, { 16, 128, "" }, { 16, -1, "" },
        { 17, 2, "Voice" }, { 17, 3, "" },
        { 18, 0, "8/1" }, { 18, 16, "1/64" }, { 18, 17, "" },
        { 19, 11, "MIDI3" }, { 42, 5, "Pitch Bend" },
        { 20, 0, "0ff" }, { 20, 18, "Filt KeyTrack" }, { 20, 19, "EG1 Attack" }, { 20, 22, "EG1 Release" },
        { 20, 24, "EG2 Decay" }, { 20, 26, "EG2 Release" }, { 20, 27, "LFO1 Freq." }, { 20, 41, "Rev/Delay Time" },
        { 20, 42, "" },
        { 21, 2, "Split" }, { 22, 0, "1" }, { 22, 15, "16" }, { 22, 16, "Glb" },
        { 23, 1, "Shallow" }, { 24, -24, "-24" }, { 25, 5, "5" }, { 26, -3, "-3" },
        { 27, 0, "*/*" }, { 28, 3, "*/*" }, { 36, 0, "*/*" }, { 49, 0, "*/*" }, { 56, 0, "*/*" },
        { 70, 0, "*/*" }, { 72, 0, "*/*" }, { -1, 0, "*/*" },
        { 29, 0, "LPF King 1" }, { 29, 12, "BPF King" }, { 29, 17, "BPF King" }, { 29, 18, "" },
        { 30, 3, "EP.AMP" }, { 31, 3, "Timbre A+B " }, { 33, 1, "Timbre A" }, { 35, 2, "Timbre B" },
        { 32, 2, "U-VIBE" }, { 34, 5, "BPM DELAY" },
        { 40, 0, "Input" }, { 40, 1, "TimbreB" }, { 41, 0, "-2" }, { 41, 4, "2" },
        { 43, 126, "126" }, { 43, 127, "Hold" }, { 50, 1, "1" },
        { 51, 5, "Trigger" }, { 52, 8, "1/1" }, { 53, -100, "-100%" }, { 53, 50, "50%" },
        { 54, 1, "1 Step" }, { 54, 2, "2 Steps" }, { 55, 1, "1 Octave" },
        { 71, 0, "OFF" }, { 71, 1, "2 Voice" }, { 71, 3, "4 Voice" },
        { 60, 0, "OFF" }, { 60, 53, "5th Saw " }, { 60, 127, "Mic In" }, { 60, 128, "" }, { 60, 138, "" },
        { 60, 127, "Lofi Puls2", true }, { 60, 138, "Mic In", true }, { 60, 101, "Epic  Choir", true },
        { 60, 139, "", true }, { 60, -1, "", true },
    };
    // Both tables live through the whole loop, so a row only has to choose between them. A failing
    // row is reported with its kind, value and model, and the remaining rows still run.
    auto org = builtTable (false);
    auto neo = builtTable (true);
    for (const auto& c : cases)
        EXPECT_EQ ((c.neo ? neo : org)->ParamCaption (c.kind, c.value), juce::String (c.expected))
            << "kind " << c.kind << " value " << c.value << (c.neo ? " (neo)" : "");
}

TEST (ModelValueText, EveryListCoversItsParameterRangeExactly)
{
    // A list shorter than its parameter's range would leave values without a
    // text; a longer one hides a transcription slip.
    for (bool neo : { false, true })
    {
        auto p = builtTable (neo);
        for (int i = 0; i < kVoiceParamCount; ++i)
        {
            // Computed kinds would fail the last check below, because they still give a text one
            // past the maximum.
            if (! isListKind (p->displayKind[i], neo))
                continue;
            // The list must end exactly here. Kind 15 has texts for 0 to 4: a maximum of 5 would
            // fail inside the loop, where 5 has no text, and a maximum of 3 would fail after it,
            // where 4 still has one.
            const int max = (int) p->maxValue[i];
            for (int v = p->minValue[i]; v <= max; ++v)
                EXPECT_TRUE (p->ParamCaption (p->displayKind[i], v).isNotEmpty()) << "parameter " << i << " value " << v;
            EXPECT_TRUE (p->ParamCaption (p->displayKind[i], max + 1).isEmpty()) << "parameter " << i;
        }
    }
}

TEST (ModelValueText, OscillatorNamesPerModel)
{
    EXPECT_EQ (Patch_Class::Desc_OSCType_ORG (0), "OFF");
    EXPECT_EQ (Patch_Class::Desc_OSCType_ORG (127), "Mic In");
    EXPECT_EQ (Patch_Class::Desc_OSCType_ORG (128), "");
    EXPECT_EQ (Patch_Class::Desc_OSCType_ORG (-1), "");
    // The neo list is not the other one with names added at the end: "Mic In" moves from 127 to
    // 138 and "5th Saw " from 53 to 49, so an index means nothing without its model.
    EXPECT_EQ (Patch_Class::Desc_OSCType_NEO (138), "Mic In");
    EXPECT_EQ (Patch_Class::Desc_OSCType_NEO (139), "");
    EXPECT_EQ (Patch_Class::Desc_OSCType_NEO (72), "SynVox lh");
    EXPECT_EQ (Patch_Class::Desc_OSCType_NEO (112), "Ouiver Pad");
    // Texts that end in a blank keep it.
    EXPECT_EQ (Patch_Class::Desc_OSCType_NEO (49), "5th Saw ");
    EXPECT_EQ (Patch_Class::Desc_OSCType_ORG (110), "Bell 1");
}

TEST (ModelValueText, NameTables)
{
    // The table entries are C strings, so STREQ compares their characters; EXPECT_EQ would compare
    // pointers.
    EXPECT_STREQ (categoryNamesOrg[7], "SE/VOC");
    EXPECT_STREQ (categoryNamesNeo[3], "PAD/AIRY");
    EXPECT_EQ (categoryText (4, false), "STRINGS");
    EXPECT_EQ (categoryText (4, true), "BELL/DY");
    EXPECT_EQ (categoryText (8, true), "*/*");
    EXPECT_EQ (categoryText (-1, false), "*/*");
    EXPECT_EQ (fxTypeCode (preFxTypeCodes, 3), "EP.A");
    EXPECT_EQ (fxTypeCode (modFxTypeCodes, 5), "ROTR");
    EXPECT_EQ (fxTypeCode (revDlyTypeCodes, 4), "MODD");
    EXPECT_EQ (fxTypeCode (revDlyTypeCodes, 6), "*/*");
}

TEST (ModelValueText, ProgramNameFromTheEditBuffer)
{
    auto p = builtTable (false);
    const char* name = "Pad  A      ";
    // The name takes the first twelve values, one character code each, without a terminating zero.
    // Trailing blanks belong to it.
    for (int i = 0; i < 12; ++i)
        p->value[i] = name[i];
    EXPECT_EQ (p->PatchGetName(), "Pad  A      ");

    // A zero is left out and does not end the name: dropping positions 1 and 11 leaves ten of the
    // twelve characters.
    p->value[1] = 0;
    p->value[11] = 0;
    EXPECT_EQ (p->PatchGetName(), "Pd  A     ");

    // 0xE9 is taken as one character code, not as a byte of a UTF-8 sequence. With positions 1, 2
    // and 11 skipped, nine characters remain.
    p->value[0] = 0xE9;
    p->value[2] = -5;   // no character: skipped like 0
    EXPECT_EQ (p->PatchGetName(), juce::String::charToString (0xE9) + "  A     ");
}

// The texts are public and take any int: at the limits they are computed in
// a wider type, never wrapped.
TEST (ModelValueText, TextsAtTheIntLimitsAreExact)
{
    // Kind 13 at the lower limit shows the need for the wider type: 64 - (-2147483648) is
    // 2147483712, which does not fit an int.
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const TextCase cases[] = {
        { 4, lo, "-2147483712" },       { 4, hi, "2147483583" },
        { 5, lo, "-2147483775" },       { 5, hi, "2147483520" },
        { 7, hi, "2147483648 Voice" },  { 7, lo, "-2147483647 Voice" },
        { 13, lo, "L2147483712" },      { 13, hi, "R2147483584" },
        { 22, lo, "-2147483647" },
        { 41, lo, "-2147483650" },      { 41, hi, "2147483645" },
        { 71, hi, "2147483648 Voice" },
        { 0, lo, "-2147483648" },       { 6, hi, "2147483647 bpm" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (valueText (c.kind, c.value, c.neo), juce::String (c.expected)) << c.kind << " " << c.value;

    // Every kind, either model, both limits: some text, and no fault.
    for (int kind = -1; kind <= 80; ++kind)
        for (const int v : { lo, lo + 1, -1, 0, hi - 1, hi })
            for (const bool neo : { false, true })
                valueText (kind, v, neo);
}
