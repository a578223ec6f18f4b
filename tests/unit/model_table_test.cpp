// The parameter table after it is built, timbre B's derivation and the
// oscillator-type rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "model/Patch_Class.h"
#include "model/VoiceParamList.h"

namespace
{
std::unique_ptr<Patch_Class> builtTable (bool neo = false)
{
    // The model is set after the table is built, so it affects the later type rules and captions,
    // not the build itself.
    auto patch = std::make_unique<Patch_Class>();
    patch->set_PAR_Voice();
    patch->neoModel = neo ? 1 : 0;
    return patch;
}
} // namespace

TEST (ModelTable, FreshTableHoldsMinimaAndNoReceivedValue)
{
    auto p = builtTable();
    for (int i = 0; i < kParamInitialisedCount; ++i)
    {
        // A parameter starts at its own minimum, which need not be zero. The received value starts
        // at a marker, so that nothing counts as received yet.
        ASSERT_EQ (p->value[i], p->minValue[i]) << i;
        ASSERT_EQ (p->lastReceivedValue[i], kNoReceivedValue) << i;
    }
    EXPECT_EQ (p->value[20], -48);     // TRANSPOSE
    EXPECT_EQ (p->value[229], -100);   // SWING
    EXPECT_EQ (p->value[221], 20);     // TEMPO
    EXPECT_EQ (p->value[230], 1);      // LAST STEP
    EXPECT_EQ (p->value[231], 1);      // OCTAVE RANGE
    EXPECT_EQ (p->value[kParamProgram], 0);

    for (int osc : kOscTypeParams)
    {
        // Before a type is applied, both controls have neutral captions and the range 0 to 127.
        // handleException or Osc_Set_CNT replaces these later.
        EXPECT_EQ (p->longName[osc + 3], "CTRL 1");
        EXPECT_EQ (p->longName[osc + 4], "CTRL 2");
        EXPECT_EQ (p->minValue[osc + 3], 0);
        EXPECT_EQ (p->maxValue[osc + 4], 127.0f);
        EXPECT_EQ (p->special[osc], 1);
    }
}

TEST (ModelTable, FixedEntriesOutsideTheVoiceParameters)
{
    auto p = builtTable();
    EXPECT_EQ (p->longName[kParamProgram], "PROGRAM");
    EXPECT_EQ (p->maxValue[kParamProgram], 299.0f);
    EXPECT_EQ (p->special[kParamProgram], 1);
    EXPECT_EQ (p->longName[kParamVolume], "VOLUME");
    EXPECT_EQ (p->longName[kParamPan], "PAN");
    EXPECT_TRUE (p->shortName[kParamPan].isEmpty());
    EXPECT_EQ (p->maxValue[kParamPitchBend], 16383.0f);
    EXPECT_EQ (p->maxValue[kParamChannelPressure], 127.0f);
    // The default maximum of 127 ends at entry 1499; from 1500 the maximum is still 0.
    EXPECT_EQ (p->maxValue[1499], 127.0f);
    EXPECT_EQ (p->maxValue[1500], 0.0f);
    EXPECT_EQ (p->special[29], 0);
}

TEST (ModelTable, RowsAsListed)
{
    auto p = builtTable();
    // The fields follow the order of the checks below. There is one group column, because group
    // and group2 must start out equal.
    struct Row { int index; const char* longName; const char* shortName; int group, min; float max; int record, kind, style, left, top, width, height; };
    const Row rows[] = {
        { 0, "NAME", "NAME", 0, 0, 127, 0, 0, 0, 0, 0, 0, 0 },
        { 11, "NAME", "NAME", 0, 0, 127, 11, 0, 0, 0, 22, 0, 0 },
        { 12, "CATEGORY", "CATEGORY", 0, 0, 8, 12, 0, 0, 0, 22, 0, 0 },
        { 16, "VOICE ASSIGN ", "VOICE ASSIGN ", 11, 0, 2, 16, 7, 88, 6, 22, 85, 51 },
        { 28, "OSC TYPE", "OSC TYPE", 7, 0, 138, 28, 60, 89, 10, 20, 100, 65 },
        { 29, "SEMITONE ", "SEMITONE ", 7, -24, 24, 29, 24, 3, 115, 22, 65, 52 },
        { 96, "VOICE ASSIGN ", "VOICE ASSIGN ", 23, 0, 2, 124, 7, 88, 6, 22, 85, 51 },
        { 107, "ANALOG TUNING", "ANALOG TUNE", 22, 0, 127, 135, 0, 3, 145, 22, 65, 52 },
        { 108, "OSC TYPE", "OSC TYPE", 19, 0, 138, 136, 60, 89, 10, 20, 100, 65 },
        { 135, "PANPOT", "PANPOT", 13, 0, 127, 172, 13, 3, 75, 22, 65, 52 },
        { 147, "LEVEL VELO INT.", "LEVEL VELO INT.", 15, -63, 63, 188, 9, 3, 654, 40, 65, 52 },
        { 167, "SOURCE", "SOURCE", 24, 0, 11, 220, 19, 0, 16, 171, 100, 22 },
        { 170, "SOURCE", "SOURCE", 24, 0, 11, 224, 19, 0, 196, 171, 100, 22 },
        { 174, "DESTINATION", "DESTINATION", 24, 0, 41, 229, 20, 0, 376, 221, 100, 22 },
        { 201, "BAND 1 PAR", "BAND 1 PAR", 27, 0, 32767, 260, 0, 3, 10, 380, 65, 52 },
        { 221, "TEMPO", "TEMPO", 26, 20, 300, 296, 6, 3, 136, 70, 65, 52 },
        { 232, "STEPS", "STEPS", 26, 0, 255, 308, 0, 202, 105, 201, 320, 30 },
        { 233, "KEY RESPONSE", "KEY RESPONSE", 0, 0, 2, 312, 23, 0, 230, 10, 80, 20 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.index);
        EXPECT_EQ (p->longName[r.index], r.longName);
        EXPECT_EQ (p->shortName[r.index], r.shortName);
        EXPECT_EQ (p->group[r.index], r.group);
        EXPECT_EQ (p->group2[r.index], r.group);
        EXPECT_EQ (p->minValue[r.index], r.min);
        EXPECT_EQ (p->maxValue[r.index], r.max);
        EXPECT_EQ (p->recordOffset[r.index], r.record);
        EXPECT_EQ (p->displayKind[r.index], r.kind);
        EXPECT_EQ (p->controlStyle[r.index], r.style);
        EXPECT_EQ (p->boxLeft[r.index], r.left);
        EXPECT_EQ (p->boxTop[r.index], r.top);
        EXPECT_EQ (p->boxWidth[r.index], r.width);
        EXPECT_EQ (p->boxHeight[r.index], r.height);
    }
}

TEST (ModelTable, TimbreBIsTimbreAMovedByTheOffsetRule)
{
    // These timbre B parameters may have boxes placed differently from timbre A. The exception
    // covers the box alone: names, group, record, limits, encoding and display are still compared
    // for them.
    const int boxExceptions[] = { 107, 135, 147, 170, 171, 173, 174 };
    for (int j = 0; j < kTimbreParamCount; ++j)
    {
        // Timbre B lies 80 parameters, 108 record bytes and 12 groups behind timbre A. The first
        // OSC TYPE, for example, is parameter 28, byte 28, group 7 in A and parameter 108, byte
        // 136, group 19 in B.
        const auto& a = voiceParamRow (16 + j);
        const auto& b = voiceParamRow (96 + j);
        SCOPED_TRACE (96 + j);
        EXPECT_STREQ (a.longName, b.longName);
        EXPECT_STREQ (a.shortName, b.shortName);
        EXPECT_EQ (b.group, a.group + 12);
        EXPECT_EQ (b.record, a.record + 108);
        EXPECT_EQ (b.minValue, a.minValue);
        EXPECT_EQ (b.maxValue, a.maxValue);
        EXPECT_EQ (b.encoding, a.encoding);
        EXPECT_EQ (b.displayKind, a.displayKind);
        EXPECT_EQ (b.controlStyle, a.controlStyle);
        if (std::find (std::begin (boxExceptions), std::end (boxExceptions), 96 + j) == std::end (boxExceptions))
        {
            EXPECT_EQ (b.boxLeft, a.boxLeft);
            EXPECT_EQ (b.boxTop, a.boxTop);
            EXPECT_EQ (b.boxWidth, a.boxWidth);
        }
    }
}

TEST (ModelTable, RecordPositionsCoverEachByteOnce)
{
    // Every parameter owns its own bytes; two owners of one byte would make
    // the encoder overwrite one value with another.
    int owner[kProgramRecordSize];
    // -1 marks a byte that no parameter has claimed yet. Bytes that still hold it at the end are
    // gaps, such as 51 and 243.
    std::fill (std::begin (owner), std::end (owner), -1);
    for (int i = 0; i < kVoiceParamCount; ++i)
    {
        const auto& row = voiceParamRow (i);
        // W and T rows take two bytes, the others one. Parameter 216 starts at 290, so it must
        // also own 291.
        const bool twoBytes = row.encoding == RecordEncoding::W || row.encoding == RecordEncoding::T;
        for (int b = row.record; b <= row.record + (twoBytes ? 1 : 0); ++b)
        {
            // This has to stop the test before owner is indexed, or a row that ran past the record
            // would read and write outside the array.
            ASSERT_LT (b, kProgramRecordSize) << i;
            ASSERT_EQ (owner[b], -1) << "byte " << b << " owned by " << owner[b] << " and " << i;
            owner[b] = i;
        }
    }
    EXPECT_EQ (owner[260], 201);
    EXPECT_EQ (owner[291], 216);
    EXPECT_EQ (owner[297], 221);
    EXPECT_EQ (owner[243], -1);
    EXPECT_EQ (owner[51], -1);
}

// One oscillator type with what it must make of its two controls. The CTRL 1 range can be signed,
// so both its limits are listed; for CTRL 2 the maximum is enough.
struct OscCase
{
    bool neo;
    int type;
    const char* ctrl1Name;
    int ctrl1Min, ctrl1Max;
    const char* ctrl2Name;
    int ctrl2Max;
    bool ctrl1Shown, ctrl2Shown;
};

TEST (ModelTable, OscillatorTypeSetsLimitsCaptionsAndShownFlags)
{
    // The cases sit on the edges where the rules change. Types 72 and 73 differ in captions and
    // visibility, and 73 to 96 keep a maximum of 127 although hidden, while 97 has 0. GAIN is type
    // 127 in one model and 138 in the other.
    const OscCase cases[] = {
        { false, 1, "WAVEFORM", 0, 127, "", 0, true, false },
        { false, 2, "PULSE WIDTH", 0, 127, "", 0, true, false },
        { false, 5, "DECIMATOR FC", 0, 127, "NOISE DECAY", 127, true, true },
        { false, 8, "RESONANCE", 0, 127, "NOISE DECAY", 127, true, true },
        { false, 9, "DETUNE", -64, 63, "", 0, true, false },
        { false, 17, "MOD PITCH", 0, 127, "", 0, true, false },
        { false, 21, "MOD PITCH", -64, 63, "", 0, true, false },
        { false, 25, "MOD DEPTH", 0, 127, "MOD PITCH", 63, true, true },
        { false, 29, "MOD DEPTH", 0, 127, "MOD HARM", 32, true, true },
        { false, 33, "DETUNE", 0, 127, "MOD DEPTH", 127, true, true },
        { false, 72, "DETUNE", 0, 127, "MOD DEPTH", 127, true, true },
        { false, 73, "", 0, 127, "", 127, false, false },
        { false, 96, "", 0, 127, "", 127, false, false },
        { false, 97, "", 0, 0, "", 0, false, false },
        { false, 127, "GAIN", 0, 127, "", 0, true, false },
        { true, 127, "", 0, 0, "", 0, false, false },
        { true, 138, "GAIN", 0, 127, "", 0, true, false },
        { false, 138, "", 0, 0, "", 0, false, false },
    };
    for (const auto& c : cases)
    {
        // Each case needs a fresh table, because a type can leave limits of the type before it in
        // place, as the next test shows.
        auto p = builtTable (c.neo);
        SCOPED_TRACE (juce::String (c.neo ? "neo " : "org ") + juce::String (c.type));
        // handleException takes the parameter number and reads the type from the table, so the
        // value must be stored first. 113 is oscillator 2 of timbre B, with its controls at 116
        // and 117.
        p->value[113] = c.type;
        p->handleException (113);
        EXPECT_EQ (p->longName[116], c.ctrl1Name);
        EXPECT_EQ (p->shortName[116], c.ctrl1Name);
        EXPECT_EQ (p->minValue[116], c.ctrl1Min);
        EXPECT_EQ (p->maxValue[116], (float) c.ctrl1Max);
        EXPECT_EQ (p->longName[117], c.ctrl2Name);
        EXPECT_EQ (p->maxValue[117], (float) c.ctrl2Max);
        EXPECT_EQ (p->shown[116], c.ctrl1Shown ? 1 : 0);
        EXPECT_EQ (p->shown[117], c.ctrl2Shown ? 1 : 0);
        // The two parameters directly behind the type stay shown for each type listed, even one
        // without any CTRL caption, since just type 0 switches the oscillator off.
        EXPECT_EQ (p->shown[114], 1);
        EXPECT_EQ (p->shown[115], 1);
        EXPECT_EQ (p->shown[124], 1);   // LEVEL of oscillator 2, timbre B
    }
}

TEST (ModelTable, OscillatorOffHidesItsControlsAndLevel)
{
    auto p = builtTable();
    // Type 9 comes first to give CTRL 1 a signed range, -64 to 63, so that what type 0 leaves
    // behind can be seen.
    p->Osc_Set_CNT (28, 9);
    p->Osc_Set_CNT (28, 0);
    for (int i : { 29, 30, 31, 32, 43 })
        EXPECT_EQ (p->shown[i], 0) << i;
    EXPECT_TRUE (p->longName[31].isEmpty());
    // Switching off clears the long caption, but the short one becomes the fixed text that
    // Osc_CNT1_cap gives for type 0.
    EXPECT_EQ (p->shortName[31], "CNTR1");
    // The hidden control keeps the signed minimum of the type before.
    EXPECT_EQ (p->minValue[31], -64);
    // The maximum drops to 0 while the minimum stays at -64, so the limits of a hidden control do
    // not describe a usable range.
    EXPECT_EQ (p->maxValue[31], 0.0f);

    // Turning the oscillator on again must set both limits anew; a type that left the minimum
    // alone would inherit -64.
    p->Osc_Set_CNT (28, 1);
    EXPECT_EQ (p->minValue[31], 0);
    EXPECT_EQ (p->maxValue[31], 127.0f);
    EXPECT_EQ (p->shown[43], 1);
}

TEST (ModelTable, HandleExceptionIgnoresOtherParameters)
{
    auto p = builtTable();
    auto before = std::make_unique<Patch_Class>();
    before->set_PAR_Voice();
    // None of these is an oscillator type: 29 comes right behind one, and -1 is no table index at
    // all. The cast gives the list a single element type.
    for (int index : { (int) kParamProgram, 29, 0, 1999, -1 })
    {
        // A pending type 9 is stored on purpose. If handleException acted on it for the wrong
        // index, CTRL 1 would change its caption and limits, and the comparison would show it.
        p->value[28] = 9;
        p->handleException (index);
    }
    // The whole table is compared with an untouched one, apart from the values, since value[28]
    // was changed above.
    for (int i = 0; i < kParamTableSize; ++i)
    {
        ASSERT_EQ (p->minValue[i], before->minValue[i]) << i;
        ASSERT_EQ (p->maxValue[i], before->maxValue[i]) << i;
        ASSERT_EQ (p->longName[i], before->longName[i]) << i;
        ASSERT_EQ (p->shown[i], before->shown[i]) << i;
    }
}

TEST (ModelTable, CtrlOneCaptionFollowsTheModel)
{
    auto org = builtTable (false);
    auto neo = builtTable (true);
    // The caption depends on the model as well as the type, so the same number can be GAIN in one
    // and empty in the other.
    EXPECT_EQ (org->Osc_CNT1_cap (127), "GAIN");
    EXPECT_EQ (neo->Osc_CNT1_cap (127), "");
    EXPECT_EQ (neo->Osc_CNT1_cap (138), "GAIN");
    // Type 0 has a placeholder caption, while a type outside the range, such as -1, gives an empty
    // one.
    EXPECT_EQ (org->Osc_CNT1_cap (0), "CNTR1");
    EXPECT_EQ (org->Osc_CNT1_cap (6), "LPF CUTOFF");
    EXPECT_EQ (org->Osc_CNT1_cap (-1), "");
}
