/*
 * Answers the editor's questions about layout, zoom, values and oscillator types from constant
 * tables and the arguments alone. No call leaves state behind, so they can come in any order. A
 * drag takes its divisor from dragDivisor and passes it to dragValue, whose result is not limited
 * to a range; clampToRange does that separately. The category word and the first type of a family
 * come from the same range tables, so they agree for each model.
 */
#include "editor/EditorRules.h"

#include "model/OscillatorRules.h"
#include "model/Patch_Class.h"

#include <cmath>

namespace EditorRules
{
namespace
{
// Unscaled places on the editor's content strip. Timbre A's blocks form the
// top row, timbre B's the same blocks 286 units lower; effects, arpeggiator
// and vocoder are shared. Group 0 lies in the application bar.
const GroupGeometry geometry[groupCount] = {
    { "", 0, 280, 24, 560, 84 },
    { "AMP", 6, 491, 198, 289, 90 },
    { "EG 1", 6, 1112, 18, 740, 135 },
    { "EG 2", 6, 1112, 153, 740, 135 },
    { "FILTER", 6, 491, 108, 620, 90 },
    { "LFO 1", 6, 1853, 18, 350, 135 },
    { "LFO 2", 6, 1853, 153, 350, 135 },
    { "OSC 1", 6, 10, 18, 480, 90 },
    { "OSC 2", 6, 10, 108, 480, 90 },
    { "OSC 3", 6, 10, 198, 480, 90 },
    { "PITCH", 6, 491, 18, 620, 90 },
    { "VOICE", 30, 780, 198, 331, 90 },
    { "VIRTUAL PARAM", 6, 2204, 18, 560, 270 },
    { "AMP", 6, 491, 484, 289, 90 },
    { "EG 1", 6, 1112, 304, 740, 135 },
    { "EG 2", 6, 1112, 439, 740, 135 },
    { "FILTER", 6, 491, 394, 620, 90 },
    { "LFO 1", 6, 1853, 304, 350, 135 },
    { "LFO 2", 6, 1853, 439, 350, 135 },
    { "OSC 1", 6, 10, 304, 480, 90 },
    { "OSC 2", 6, 10, 394, 480, 90 },
    { "OSC 3", 6, 10, 484, 480, 90 },
    { "PITCH", 6, 491, 304, 620, 90 },
    { "VOICE", 30, 780, 484, 331, 90 },
    { "VIRTUAL PARAM", 6, 2204, 304, 560, 270 },
    { "EFFECT", 6, 3326, 2, 600, 285 },
    { "ARP", 6, 3326, 288, 600, 286 },
    { "VOCODER", 6, 2765, 2, 560, 572 },
};

const GroupGeometry noGroup { "", 0, 0, 0, 0, 0 };

// The vocoder's two rows of band controls, eight each.
constexpr int firstBandRow1 = 201, firstBandRow2 = 209, bandsPerRow = 8;
// The eighth band of a row starts at 10 + 68 * 7 = 486, which leaves 74 pixels inside the
// 560-pixel group.
constexpr int bandLeft = 10, bandPitch = 68;

struct FamilyRange { int first, last; const char* word; };

// Both ends of a range are inclusive. Type 0 lies in no range, which is how OFF gets an empty
// word.
const FamilyRange familiesOrg[] = { { 1, 32, "ANALOG" }, { 33, 96, "DWGS" }, { 97, 126, "PCM" }, { 127, 127, "MIC IN" } };
const FamilyRange familiesNeo[] = { { 1, 32, "ANALOG" }, { 33, 72, "DWGS" }, { 73, 137, "PCM" }, { 138, 138, "MIC IN" } };

// Returns a reference to an array of exactly four rows, so callers can loop over it directly. Both
// tables must keep four rows in the same family order.
const FamilyRange (&familiesOf (bool neo))[4]
{
    return neo ? familiesNeo : familiesOrg;
}
} // namespace

const GroupGeometry& groupGeometry (int group)
{
    return juce::isPositiveAndBelow (group, groupCount) ? geometry[group] : noGroup;
}

float zoomFromStored (int storedTimes1000, float maxEditScale)
{
    const float zoom = (float) storedTimes1000 / 1000.0f;
    // Zero and negative values end here too. A stored 100 is kept, because the float nearest 0.1
    // is slightly above the double it is compared with.
    if ((double) zoom < 0.1)
        return maxEditScale;
    return juce::jmin (zoom, maxEditScale);
}

juce::Rectangle<int> controlBox (const Patch_Class& table, int p)
{
    juce::Rectangle<int> box (table.boxLeft[p], table.boxTop[p], table.boxWidth[p], table.boxHeight[p]);
    for (int rowStart : { firstBandRow1, firstBandRow2 })
        if (p >= rowStart && p < rowStart + bandsPerRow)
            box.setX (bandLeft + bandPitch * (p - rowStart));
    return box;
}

int clampToRange (int value, int minimum, float maximum)
{
    // The maximum is tested before truncation: with 10.6, a value of 11 gives 10 and a value of 10
    // passes unchanged.
    if ((float) value > maximum)
        return (int) maximum;
    if (value < minimum)
        return minimum;
    return value;
}

float dragDivisor (int controlKind, float maximum)
{
    // The effect type selector takes the coarse divisor whatever its maximum is, so this test must
    // come first.
    if (controlKind == kStyleEffectType || maximum < 15.0f)
        return 15.0f;
    if (maximum <= 200.0f)
        return 1.5f;
    if (maximum <= 1000.0f)
        return 1.0f;
    return 0.1f;
}

int dragValue (int startValue, int dx, int dy, float divisor)
{
    // Screen y grows downward, so moving up raises the value. From 64 with divisor 1.5, 30 pixels
    // right give 84. From 10 with divisor 15, one pixel left gives 9.93 and so 9, while one pixel
    // right stays at 10.
    const float v = (float) startValue + (float) dx / divisor - (float) dy / divisor;
    return (int) v;   // toward zero
}

int knobFrame (int value, int minimum, float maximum)
{
    const int range = (int) (maximum - (float) minimum);
    if (range <= 0)
        return 0;
    const double t = (double) (value - minimum) / (double) range;
    // The end of the range works out at about 54.7, which would round to 55; the limit keeps it on
    // the last frame and also catches values outside the range. In 0 to 127, 64 gives 27.57, so
    // frame 28.
    const double frame = juce::jlimit (0.0, 54.0, 290.0 * t / 5.3);
    return (int) std::nearbyint (frame);   // ties to even
}

juce::String oscCategory (int type, bool neo)
{
    for (const auto& f : familiesOf (neo))
        if (type >= f.first && type <= f.last)
            return f.word;
    return {};
}

int oscCategoryFirstType (int family, bool neo)
{
    // A family outside 0 to 3 is moved to the nearest one, so the index stays inside the table.
    return familiesOf (neo)[juce::jlimit (0, 3, family)].first;
}

int oscTypeCount (bool neo)
{
    return micInOscType (neo) + 1;
}

juce::String threeDigits (int n)
{
    if (n > 99)
        return juce::String (n);
    if (n > 9)
        return "0" + juce::String (n);
    return "00" + juce::String (n);
}
} // namespace EditorRules
