/*
 * Fills the edit buffer of a Patch_Class with random settings guided by a style, or with a fixed
 * starting program. A designed program gets its voice mode first, then timbre A, then timbre B as
 * a copy or a design of its own, and after that effects, vocoder and arpeggiator. Most writes go
 * through one clamping helper that reads the limits held in the patch itself, so an oscillator's
 * type has to be in place before its controls. One Random is drawn from in sequence throughout:
 * adding, removing or reordering a draw shifts whatever is drawn after it, later programs
 * included.
 */
#include "ProgramDesigner.h"

#include "model/VoiceParamList.h"

namespace
{
// Timbre A indices; timbre B adds kParamTimbreBOffset.
enum TimbreParam
{
    // Counting on from 16 puts analogTuning at 27, right before osc1Type. Slots without a name are
    // reached by offset: the oscillators take five each (from 28, 33 and 38), the envelopes and
    // LFOs five each, and the six patches three each, from 78 to 95.
    voiceAssign = 16, unisonSwitch, unisonDetune, unisonSpread,
    transpose, detune, lfo2ModInt, lfo2JoyY, bendRange, portamentoSwitch, portamentoTime, analogTuning,
    osc1Type = 28,
    oscLevel1 = 43,
    filterType = 46, cutoff, resonance, eg1Intensity, lfo1ModInt, lfo1JoyY, keyboardTrack, velocitySens,
    ampLevel = 54, panpot, punchLevel, ampKeyTrack,
    eg1Attack = 58,
    eg2Attack = 63,
    lfo1Wave = 68,
    lfo2Wave = 73,
    patch1Source = 78,
};

// Oscillator-type pools per style, chosen from the model's own type list.
struct TypePool
{
    const int* types;
    int count;
};

// The array is static inside a lambda that is called on the spot, so the pointer stays valid after
// the return, and each use of the macro owns a separate array. The count follows from the array's
// size, so a list can grow or shrink without a second edit.
#define POOL(...) []() { static const int t[] = { __VA_ARGS__ }; return TypePool { t, (int) (sizeof (t) / sizeof (int)) }; }()

// The numbers belong to the type list of one model, so a pool cannot simply be carried over from
// one switch to the other.
TypePool mainOscTypes (Style style, bool neo)
{
    if (! neo)
        switch (style)
        {
            case Style::Synth:   return POOL (1, 2, 9, 10, 13, 14, 17, 18, 29, 30, 42, 43, 44, 45, 46, 64, 65, 66, 67, 68);
            case Style::Lead:    return POOL (1, 2, 3, 9, 13, 17, 18, 21, 25, 29, 53, 54);
            case Style::Bass:    return POOL (1, 2, 3, 4, 9, 10, 17, 25, 88, 89, 90, 123, 124, 125, 126);
            case Style::Brass:   return POOL (1, 2, 13, 113, 114, 115);
            case Style::Strings:
            case Style::Pad:     return POOL (1, 13, 14, 116, 117, 118, 119, 120, 33, 34, 35);
            case Style::Piano:   return POOL (97, 98, 99, 100, 101, 73, 74, 75, 76);
            case Style::Keys:    return POOL (77, 78, 79, 80, 81, 82, 83, 84, 85, 102, 103, 104, 105, 106, 107, 108, 109);
            case Style::Bell:    return POOL (91, 92, 93, 94, 110, 111, 55, 56, 57, 58);
            case Style::Motion:  return POOL (1, 2, 13, 17, 29, 64, 65, 66, 69, 70);
            case Style::Effect:  return POOL (5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 27, 28, 55, 59, 63, 95, 96);
            case Style::Misc:    return POOL (86, 87, 112, 121, 122, 36, 37, 47, 48);
        }
    // Reached for the neo model only, because each style returns from the switch above.
    switch (style)
    {
        case Style::Synth:   return POOL (1, 2, 9, 10, 13, 14, 17, 18, 29, 30, 40, 41, 42, 45, 46, 47, 52, 53, 54, 55);
        case Style::Lead:    return POOL (1, 2, 3, 9, 13, 17, 18, 21, 25, 29, 49, 50, 48);
        case Style::Bass:    return POOL (1, 2, 3, 4, 9, 10, 17, 25, 123, 124, 125, 126, 128);
        case Style::Brass:   return POOL (1, 2, 13, 45, 46, 121, 122);
        case Style::Strings:
        case Style::Pad:     return POOL (88, 89, 90, 91, 92, 96, 97, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 121, 122);
        case Style::Piano:   return POOL (60, 61, 62, 73, 74, 75);
        case Style::Keys:    return POOL (63, 64, 65, 76, 77, 78, 79, 80);
        case Style::Bell:    return POOL (66, 67, 68, 69, 83, 84, 85, 86, 87, 93, 94, 95);
        case Style::Motion:  return POOL (1, 2, 13, 17, 29, 45, 46, 47, 48, 117, 118, 119);
        case Style::Effect:  return POOL (5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 70, 71, 72, 98, 99, 100, 101, 102, 103, 104, 105, 106, 130, 131, 132, 133, 134, 135, 136, 137);
        case Style::Misc:    return POOL (81, 82, 120, 126, 127, 129, 56, 57, 58, 59);
    }
    return POOL (1);
}

TypePool supportOscTypes()
{
    return POOL (1, 2, 3, 4, 5, 9, 13, 17);
}

#undef POOL

// The draw takes a modulo by the pool's size, so a pool must hold at least one type. Listing a
// type twice would double its odds.
int pickType (const TypePool& pool, Random& random)
{
    return pool.types[random.range (0, pool.count - 1)];
}

// Clamps instead of rejecting: with limits of 0..127, a value of 140 is stored as 127. The limits
// are read at the moment of the call, so whatever changes them has to run first.
void put (Patch_Class& patch, int p, int v)
{
    patch.value[p] = juce::jlimit (patch.minValue[p], (int) patch.maxValue[p], v);
}

// Envelope ranges per style: attack, decay, sustain, release as lo..hi.
struct Envelope
{
    // Both ends can be drawn, and lo must not exceed hi.
    int attack[2], decay[2], sustain[2], release[2];
};

// Synth and Misc leave the switch and share the moderate ranges at the end, while Effect opens the
// full 0..127 for each stage.
Envelope envelopeOf (Style style)
{
    switch (style)
    {
        case Style::Lead:    return { { 0, 10 }, { 40, 80 }, { 80, 127 }, { 10, 40 } };
        case Style::Bass:    return { { 0, 5 }, { 20, 60 }, { 0, 80 }, { 5, 20 } };
        case Style::Brass:   return { { 10, 35 }, { 50, 80 }, { 80, 110 }, { 20, 50 } };
        case Style::Strings:
        case Style::Pad:     return { { 40, 90 }, { 60, 100 }, { 90, 127 }, { 50, 100 } };
        case Style::Piano:
        case Style::Keys:    return { { 0, 3 }, { 60, 100 }, { 0, 60 }, { 20, 50 } };
        case Style::Bell:    return { { 0, 3 }, { 70, 110 }, { 0, 30 }, { 60, 100 } };
        case Style::Motion:  return { { 10, 60 }, { 50, 100 }, { 60, 127 }, { 40, 90 } };
        case Style::Effect:  return { { 0, 127 }, { 0, 127 }, { 0, 127 }, { 0, 127 } };
        case Style::Synth:
        case Style::Misc:    break;
    }
    return { { 0, 20 }, { 30, 80 }, { 40, 100 }, { 10, 50 } };
}

// Fills five neighbouring parameters from `first` on. The fifth has no range in Envelope: whatever
// the style, it is set to 0 half the time and otherwise drawn from -20..40.
void designEnvelope (Patch_Class& patch, int first, const Envelope& e, Random& random)
{
    put (patch, first + 0, random.range (e.attack[0], e.attack[1]));
    put (patch, first + 1, random.range (e.decay[0], e.decay[1]));
    put (patch, first + 2, random.range (e.sustain[0], e.sustain[1]));
    put (patch, first + 3, random.range (e.release[0], e.release[1]));
    put (patch, first + 4, random.chance (50) ? 0 : random.range (-20, 40));
}

// Sets an oscillator's type, then its controls inside the limits that type
// gives them; the controls of an oscillator that is off stay at 0.
void designOscillator (Patch_Class& patch, int typeParam, int type, int semitone, int tune, Random& random)
{
    put (patch, typeParam, type);
    // Has to come before the puts below, which rely on the limits this type gives its controls.
    // The type is read back from the patch because put may have clamped it.
    patch.Osc_Set_CNT (typeParam, patch.value[typeParam]);

    // Written directly rather than through put, so the controls become exactly 0 whatever their
    // limits are, and nothing of the previous program's oscillator survives.
    for (int c = typeParam + 1; c <= typeParam + 4; ++c)
        patch.value[c] = 0;
    if (type == 0)
        return;

    put (patch, typeParam + 1, semitone);
    put (patch, typeParam + 2, tune);
    // A control that this type does not show stays at 0 and costs no draw, so the number of draws
    // made here depends on the type.
    for (int c : { typeParam + 3, typeParam + 4 })
        if (patch.shown[c] != 0)
            put (patch, c, random.range (patch.minValue[c], (int) patch.maxValue[c]));
}

// Fills five neighbouring parameters. Motion draws the second from a higher range and is the one
// style that can set the fourth to 1, in 60 percent of cases. For other styles the && stops before
// the chance is drawn.
void designLfo (Patch_Class& patch, int first, Style style, Random& random)
{
    put (patch, first + 0, random.range (0, 4));
    put (patch, first + 1, style == Style::Motion ? random.range (60, 110) : random.range (30, 90));
    put (patch, first + 2, random.range (0, 2));
    put (patch, first + 3, style == Style::Motion && random.chance (60) ? 1 : 0);
    put (patch, first + 4, random.range (3, 13));
}

// The same code serves both timbres by shifting each index: base is 0 for timbre A and
// kParamTimbreBOffset for timbre B.
void designTimbre (Patch_Class& patch, int base, Style style, Random& random)
{
    auto at = [base] (int timbreAParam) { return timbreAParam + base; };
    const bool neo = patch.neoModel != 0;
    const bool monophonic = style == Style::Lead || style == Style::Bass;

    // The caller may reuse one patch for program after program, and the unison, portamento and
    // patch slots below are written on some draws only. Without this reset they would keep the
    // previous program's values. A parameter whose minimum lies above 0 lands on that minimum.
    for (int j = 0; j < kTimbreParamCount; ++j)
        put (patch, at (kParamTimbreAFirst + j), 0);

    put (patch, at (voiceAssign), monophonic ? random.range (0, 1) : 2);
    // The style is tested first, so other styles spend no draw here; swapping the operands would
    // shift their whole sequence.
    if ((style == Style::Synth || style == Style::Lead || style == Style::Strings) && random.chance (35))
    {
        put (patch, at (unisonSwitch), random.range (1, 3));
        put (patch, at (unisonDetune), random.range (5, 40));
        put (patch, at (unisonSpread), random.range (40, 127));
    }
    // A bass that misses its 40 percent still takes the second test, which makes 40 percent at
    // -12, 6 percent at 12 (a tenth of the other 60) and 54 percent at 0. Other styles get 12 in
    // 10 percent of cases.
    put (patch, at (transpose), style == Style::Bass && random.chance (40) ? -12 : random.chance (10) ? 12 : 0);
    put (patch, at (detune), random.chance (60) ? 0 : random.range (-8, 8));
    put (patch, at (lfo2ModInt), style == Style::Strings || style == Style::Lead ? random.range (0, 6) : 0);
    put (patch, at (lfo2JoyY), random.range (0, 24));
    put (patch, at (bendRange), style == Style::Lead && random.chance (30) ? 12 : 2);
    if (monophonic && random.chance (35))
    {
        put (patch, at (portamentoSwitch), 1);
        put (patch, at (portamentoTime), random.range (10, 60));
    }
    put (patch, at (analogTuning), random.range (0, 40));

    // One draw per statement: the order in which a compiler evaluates
    // function arguments is not fixed, and the sets must not depend on it.
    static const int intervals[] = { 0, 0, 0, 7, 12, -12, 5, 19, 24 };
    // No pool contains 0, so the first oscillator is never designed as off. It gets no semitone or
    // tune offset and is the pitch the other two are set against.
    const int type1 = pickType (mainOscTypes (style, neo), random);
    designOscillator (patch, at (osc1Type), type1, 0, 0, random);

    const int type2 = random.chance (70) ? pickType (mainOscTypes (style, neo), random) : 0;
    // Drawn even if the second oscillator is off, as is the tune below. Zero fills three of the
    // nine places, so a third of the picks add no interval.
    const int semitone2 = random.pick (intervals);
    const int tune2 = random.range (-12, 12);
    designOscillator (patch, at (osc1Type + 5), type2, semitone2, tune2, random);

    const int type3 = random.chance (40) ? pickType (supportOscTypes(), random) : 0;
    // The list holds -12 too, so that value comes up in about 56 percent of cases: 50 plus a ninth
    // of the other 50.
    const int semitone3 = random.chance (50) ? -12 : random.pick (intervals);
    designOscillator (patch, at (osc1Type + 10), type3, semitone3, 0, random);

    put (patch, at (oscLevel1), random.range (100, 127));
    // Needs the oscillators designed first: the stored type decides whether a level is drawn, and
    // an oscillator that is off gets level 0.
    put (patch, at (oscLevel1 + 1), patch.value[at (osc1Type + 5)] != 0 ? random.range (70, 120) : 0);
    put (patch, at (oscLevel1 + 2), patch.value[at (osc1Type + 10)] != 0 ? random.range (40, 100) : 0);

    const bool bright = style == Style::Lead || style == Style::Brass || style == Style::Bell || style == Style::Piano;
    // Type 17 can come up for Effect only; other styles draw from 0..6 in 80 percent of cases and
    // from 7..16 in the rest.
    put (patch, at (filterType), style == Style::Effect ? random.range (0, 17) : random.chance (80) ? random.range (0, 6) : random.range (7, 16));
    put (patch, at (cutoff), bright ? random.range (70, 127) : random.range (30, 110));
    put (patch, at (resonance), style == Style::Bass || style == Style::Motion ? random.range (20, 90) : random.range (0, 50));
    put (patch, at (eg1Intensity), random.range (-10, 50));
    put (patch, at (lfo1ModInt), style == Style::Motion ? random.range (10, 50) : random.chance (70) ? 0 : random.range (-20, 20));
    put (patch, at (lfo1JoyY), random.range (0, 30));
    put (patch, at (keyboardTrack), random.range (0, 48));
    put (patch, at (velocitySens), random.range (0, 40));

    put (patch, at (ampLevel), random.range (90, 120));
    // Timbre A stays at 64, while timbre B may lie up to 24 to either side of it.
    put (patch, at (panpot), base == 0 ? 64 : random.range (40, 88));
    put (patch, at (punchLevel), style == Style::Bass || style == Style::Piano ? random.range (10, 60) : random.range (0, 20));
    put (patch, at (ampKeyTrack), random.chance (70) ? 0 : random.range (-20, 20));

    // Both envelopes use the style's one set of ranges but draw their own numbers, so they are
    // alike in character without being copies.
    const auto envelope = envelopeOf (style);
    designEnvelope (patch, at (eg1Attack), envelope, random);
    designEnvelope (patch, at (eg2Attack), envelope, random);

    designLfo (patch, at (lfo1Wave), style, random);
    designLfo (patch, at (lfo2Wave), style, random);

    for (int k = 0; k < 6; ++k)
    {
        // Three parameters per patch, so in timbre A the last one (k = 5) covers 93 to 95. A patch
        // that is skipped keeps what the reset at the top left there.
        const int source = at (patch1Source + 3 * k);
        if (random.chance (50))
        {
            put (patch, source, random.range (0, 11));
            put (patch, source + 1, random.range (1, 41));
            put (patch, source + 2, random.range (-50, 50));
        }
    }
}

void designEffects (Patch_Class& patch, Style style, Random& random)
{
    // All three are drawn up front, even where the style then overrides them. Initialisers within
    // one declaration run from left to right, so the order of these draws is fixed, unlike that of
    // function arguments.
    int preFx = random.range (0, 5), modFx = random.range (0, 5), revDly = random.range (0, 5);
    switch (style)
    {
        // If the first chance fails, the earlier draw stands and may itself be 0, so a lead gets
        // preFx 0 in about 58 percent of cases: 50 plus a sixth of the other 50.
        case Style::Lead:    preFx = random.chance (50) ? 0 : preFx; revDly = random.chance (50) ? 3 : 5; break;
        case Style::Bass:    preFx = random.chance (50) ? 5 : 4; break;
        case Style::Strings:
        case Style::Pad:     modFx = 1; revDly = 0; break;
        case Style::Piano:   preFx = 3; revDly = random.range (0, 2); break;
        case Style::Keys:    modFx = random.chance (50) ? 5 : 4; revDly = 1; break;
        case Style::Motion:  revDly = 5; break;
        default:             break;
    }
    put (patch, 176, preFx);
    put (patch, 177, random.chance (40) ? 3 : 0);
    put (patch, 178, random.range (0, 90));
    put (patch, 179, modFx);
    put (patch, 180, random.chance (60) ? 3 : random.range (0, 2));
    put (patch, 181, random.range (10, 90));
    put (patch, 182, random.range (10, 90));
    put (patch, 183, revDly);
    put (patch, 184, random.chance (80) ? 3 : random.range (0, 2));
    put (patch, 185, random.range (20, 80));
    put (patch, 186, random.range (20, 110));
}

// Runs for each designed program. With `on` false, 187 and 189 are set to 0, but the remaining
// settings and the band levels are still filled in.
void designVocoder (Patch_Class& patch, bool on, Random& random)
{
    put (patch, 187, on ? 1 : 0);
    put (patch, 188, 127);
    put (patch, 189, on ? random.range (0, 60) : 0);
    put (patch, 190, 0);
    put (patch, 191, random.range (0, 127));
    put (patch, 192, random.range (10, 30));
    put (patch, 193, random.range (40, 100));
    put (patch, 194, random.range (0, 1));
    put (patch, 195, random.chance (60) ? 2 : random.range (0, 4));
    put (patch, 196, random.chance (60) ? 0 : random.range (-30, 30));
    put (patch, 197, random.range (0, 80));
    put (patch, 198, random.range (0, 11));
    put (patch, 199, random.chance (60) ? 0 : random.range (-40, 40));
    put (patch, 200, random.range (20, 127));

    // Band levels: a smooth tilt with a little ripple across the 16 bands.
    const int tilt = random.range (-1200, 1200);
    // Band 8 is the pivot. A tilt of 1200 gives 10400 in band 0, 20000 in band 8 and 28400 in band
    // 15, before the ripple. Over all tilts and ripples the values stay within 8900..31100.
    for (int band = 0; band < 16; ++band)
        put (patch, 201 + band, 20000 + tilt * (band - 8) + random.range (-1500, 1500));

    put (patch, 217, random.range (100, 127));
    put (patch, 218, random.range (0, 40));
    put (patch, 219, random.range (0, 127));
    put (patch, 220, random.range (100, 127));
}

void designArpeggiator (Patch_Class& patch, Style style, Random& random)
{
    // 255 fills three of the eight places, so it is picked in 37.5 percent of cases.
    static const int patterns[] = { 255, 255, 255, 0xAA, 0xEE, 0xB6, 0xDB, 0xF5 };
    const bool on = style == Style::Motion ? random.chance (70) : random.chance (8);
    // Outside Motion the tempo falls on multiples of five from 80 to 160.
    put (patch, kParamTempo, style == Style::Motion ? random.range (100, 140) : 5 * random.range (16, 32));
    put (patch, 222, on ? 1 : 0);
    put (patch, 223, random.chance (20) ? 1 : 0);
    put (patch, 224, random.chance (50) ? 1 : 0);
    put (patch, 225, 0);
    put (patch, 226, random.range (0, 5));
    put (patch, 227, random.range (2, 6));
    put (patch, 228, random.range (30, 100));
    put (patch, 229, random.chance (70) ? 0 : random.range (-30, 30));
    put (patch, 230, random.chance (70) ? 8 : random.range (1, 8));
    put (patch, 231, random.range (1, 4));
    put (patch, kParamSteps, random.pick (patterns));
}
} // namespace

Style styleOfCategory (int category, bool neo)
{
    // The category number is the index, so the order of both tables matters: category 3 is Brass
    // here and Pad on the neo model.
    static const Style org[] = { Style::Synth, Style::Lead, Style::Bass, Style::Brass,
                                 Style::Strings, Style::Piano, Style::Keys, Style::Effect };
    static const Style dediRove[] = { Style::Synth, Style::Lead, Style::Bass, Style::Pad,
                                      Style::Bell, Style::Motion, Style::Effect, Style::Misc };
    // A category outside the tables takes the nearest end instead of reading past them: -1 counts
    // as 0 and 9 as 7.
    const int c = juce::jlimit (0, 7, category);
    return neo ? dediRove[c] : org[c];
}

void designProgram (Patch_Class& patch, Style style, Random& random)
{
    // Mode 0 repeats timbre A in timbre B, mode 1 designs a second timbre in the same style, and
    // mode 2 pairs timbre A with a bass and draws a split key.
    int voiceMode = 0;
    if ((style == Style::Strings || style == Style::Pad || style == Style::Synth) && random.chance (25))
        voiceMode = 1;
    else if ((style == Style::Keys || style == Style::Piano) && random.chance (20))
        voiceMode = 2;

    put (patch, kParamVoiceMode, voiceMode);
    put (patch, kParamTimbreBChannel, 16);
    put (patch, kParamSplitKey, voiceMode == 2 ? random.range (48, 60) : 60);

    designTimbre (patch, 0, style, random);
    if (voiceMode == 0)
    {
        // A single-timbre program carries a copy of timbre A in timbre B, as
        // programs edited from an initial one do.
        for (int j = 0; j < kTimbreParamCount; ++j)
            patch.value[kParamTimbreBFirst + j] = patch.value[kParamTimbreAFirst + j];
        // The copy above bypassed put and moved the oscillator types without their limits. These
        // calls bring timbre B's three oscillators in line with the copied types, as
        // designOscillator does for those it sets.
        for (int k = 3; k < 6; ++k)
            patch.Osc_Set_CNT (kOscTypeParams[k], patch.value[kOscTypeParams[k]]);
    }
    else
    {
        designTimbre (patch, kParamTimbreBOffset, voiceMode == 2 ? Style::Bass : style, random);
    }

    designEffects (patch, style, random);
    designVocoder (patch, style == Style::Effect && random.chance (35), random);
    designArpeggiator (patch, style, random);
    put (patch, kParamKeyResponse, random.range (0, 2));
}

// Makes no random draws, so a starting program leaves the sequence of the composed ones untouched.
void designInitProgram (Patch_Class& patch)
{
    // The patch may still hold the last designed program, so everything is cleared before the
    // values below are set.
    for (int i = 0; i < kVoiceParamCount; ++i)
        put (patch, i, 0);

    put (patch, kParamTimbreBChannel, 16);
    put (patch, kParamSplitKey, 60);
    for (int base : { 0, (int) kParamTimbreBOffset })
    {
        put (patch, base + voiceAssign, 2);
        put (patch, base + bendRange, 2);
        for (int k = 0; k < 3; ++k)
        {
            const int typeParam = base + osc1Type + 5 * k;
            // Type 1 for the first oscillator and 0, which is off, for the other two.
            put (patch, typeParam, k == 0 ? 1 : 0);
            patch.Osc_Set_CNT (typeParam, patch.value[typeParam]);
        }
        put (patch, base + oscLevel1, 127);
        put (patch, base + cutoff, 127);
        put (patch, base + ampLevel, 100);
        put (patch, base + panpot, 64);
        put (patch, base + eg2Attack + 2, 127);   // full sustain on the amp envelope
        put (patch, base + lfo1Wave + 1, 64);
        put (patch, base + lfo2Wave + 1, 64);
    }
    put (patch, 188, 127);
    // Flat at 20000, the level designVocoder tilts its bands around.
    for (int band = 0; band < 16; ++band)
        put (patch, 201 + band, 20000);
    put (patch, 217, 127);
    put (patch, 220, 127);
    put (patch, kParamTempo, 120);
    put (patch, 227, 4);
    put (patch, 228, 75);
    put (patch, kParamLastStep, 8);
    put (patch, 231, 1);
    put (patch, kParamSteps, 255);
}

// Each character position is written, so a short name leaves nothing of the one before it: 10
// characters get two blanks, 15 are cut to 12, and an empty name becomes all blanks.
void setNameAndCategory (Patch_Class& patch, const juce::String& name, int category)
{
    const auto padded = name.substring (0, kProgramNameLength).paddedRight (' ', kProgramNameLength);
    for (int i = 0; i < kProgramNameLength; ++i)
        put (patch, kParamName0 + i, (int) padded[i]);
    put (patch, kParamCategory, category);
}
