// The keyboard panel's wheels, velocity setter and octave strip: what the
// wheels send to the instrument and to the host, and the settings bytes the
// setter and the strip write.

#include "kit2_test_support.h"
#include "kit2_wire.h"

#include "controls/KeyBrd.h"
#include "controls/OctaveKeyClass.h"
#include "controls/VelIndClass.h"
#include "controls/WheelCnt.h"

using namespace kit2test;

namespace
{
// Each test gets a fresh wire set to channel 2, which MIDI encodes as 1 in the low half of the
// status byte; hence 0xE1 for pitch bend and 0xB1 for control change below.
struct Wheels : ::testing::Test
{
    Wheels() { wire.setChannel (2); }
    InstrumentWire wire;
};

using HostChanges = std::vector<std::pair<int, int>>;
} // namespace

TEST_F (Wheels, PitchWheelBendsAndSpringsBack)
{
    WheelCnt wheel (*wire.state, 64, 1);
    EXPECT_EQ (wheel.frame, 17);

    wheel.pressAt (100);
    wheel.dragTo (90);   // 10 up: 74
    wheel.release();
    EXPECT_EQ (wheel.value, 64.0f);
    EXPECT_EQ (wheel.frame, 17);
    wheel.release();     // already centred: nothing more

    // The wheel value travels as the high data byte with a low byte of 0: 74 is 0x4A, and the host
    // gets 74 x 128 = 9472. Springing back gives 0x40 and 64 x 128 = 8192. With just these two
    // entries expected, the press itself must stay silent too.
    EXPECT_EQ (wire.take(), (Messages { { 0xE1, 0x00, 0x4A }, { 0xE1, 0x00, 0x40 } }));
    EXPECT_EQ (wire.hostChanges(), (HostChanges { { 1266, 9472 }, { 1266, 8192 } }));
}

TEST_F (Wheels, ModulationWheelStopsAtItsEndsAndStays)
{
    WheelCnt wheel (*wire.state, 0, 0);
    wheel.pressAt (100);
    // From 0, a drag of 200 up is clamped to 127. The second drag stays on the same end, so only
    // one 127 may reach the wire.
    wheel.dragTo (-100);   // far beyond the top
    wheel.dragTo (-200);
    EXPECT_EQ (wheel.value, 127.0f);
    EXPECT_EQ (wheel.frame, 34);
    wheel.release();
    EXPECT_EQ (wheel.value, 127.0f) << "the modulation wheel stays";

    wheel.wheelBy (-250.0f);   // one step, however large the delta
    // A zero delta must not count as a step in either direction: the value stays 126 and no
    // message goes out.
    wheel.wheelBy (0.0f);
    wheel.pressAt (10);
    // 490 down from 126 is clamped to 0, and the further drag repeats nothing. Messages follow
    // changes of value, not mouse events.
    wheel.dragTo (500);
    wheel.dragTo (600);

    EXPECT_EQ (wire.take(), (Messages { { 0xB1, 1, 127 }, { 0xB1, 1, 126 }, { 0xB1, 1, 0 } }));
    EXPECT_EQ (wire.hostChanges(), (HostChanges { { 1011, 127 }, { 1011, 126 }, { 1011, 0 } }));
}

TEST_F (Wheels, FollowingTheInstrumentSendsNothing)
{
    // The start value is clamped as well: 300 becomes 127. Set_Value then moves the wheel for
    // display only, so an instrument's own change is not echoed back to it or to the host.
    WheelCnt pitch (*wire.state, 64, 1), mod (*wire.state, 300, 0);
    EXPECT_EQ (mod.value, 127.0f);
    pitch.Set_Value (100);
    mod.Set_Value (-4);
    EXPECT_EQ (pitch.value, 100.0f);
    EXPECT_EQ (mod.value, 0.0f);
    EXPECT_EQ (mod.frame, 0);
    EXPECT_TRUE (wire.take().empty());
    EXPECT_TRUE (wire.hostChanges().empty());
}

TEST_F (Wheels, WheelDrawsItsFrameOfTheStrip)
{
    // Value 127 selects frame 34, which starts at 34 x 54 = 1836. The red block begins exactly
    // there, so an offset too small by a pixel or more frames would show blue.
    WheelCnt wheel (*wire.state, 127, 0);
    // A strip whose frame 34 (x 1836-1890) alone is red.
    wheel.image = codedPicture (1888, 200, blue, { 1836, 0, 52, 200 }, red);
    wheel.setSize (31, 112);
    EXPECT_EQ (pixel (snapshot (wheel), 15, 50), red);
    wheel.Set_Value (0);
    EXPECT_EQ (pixel (snapshot (wheel), 15, 50), blue);
}

TEST_F (Wheels, VelocitySetterWritesTheSetting)
{
    // Unlike the wheels, this Set_Value also writes the settings byte, after clamping to 0..127.
    VelIndClass setter (*wire.state);
    setter.Set_Value (-3);
    EXPECT_EQ (setter.value, 0);
    EXPECT_EQ (wire.byte (IniBlockLayout::velocity), 0);
    setter.Set_Value (200);
    EXPECT_EQ (wire.byte (IniBlockLayout::velocity), 127) << "never a negative byte";

    struct Case { int y, value; };
    // The value is 127 - y, clamped to 0..127, and does not depend on where the press was: pressed
    // at 10, a drag to 27 gives 127 - 27 = 100.
    const Case drags[] = { { 0, 127 }, { 27, 100 }, { 126, 1 }, { 127, 0 }, { 400, 0 }, { -50, 127 } };
    setter.pressAt (10);
    for (const auto& c : drags)
    {
        setter.dragTo (c.y);
        EXPECT_EQ (setter.value, c.value) << c.y;
        EXPECT_EQ (wire.byte (IniBlockLayout::velocity), c.value) << c.y;
    }

    // The area that arms a drag shrinks with the scale. The value therefore keeps the 127 left by
    // the last row of the table.
    setter.scale = 0.5f;
    setter.pressAt (20);   // 40 x 0.5: not armed
    setter.dragTo (50);
    EXPECT_EQ (setter.value, 127);

    setter.setSize (70, 120);
    setter.scale = 1.0f;
    setter.Set_Value (64);
    // No pixel is checked; painting a middle value just has to run through.
    snapshot (setter);
}

TEST_F (Wheels, OctaveStripPicksTheOctaveUnderThePointer)
{
    struct Case { int x; float scale; int base; };
    // The pointer is scaled back before the lookup: 60 at 0.7 is about 85.7, the same octave as 85
    // at full size, so both give 24. A scale of 0 must answer 0.
    const Case cases[] = {
        { 0, 1.0f, 0 },   { 20, 1.0f, 0 },   { 60, 1.0f, 12 },   { 150, 1.0f, 48 },  { 180, 1.0f, 72 },
        { 268, 1.0f, 72 }, { 85, 1.0f, 24 }, { 60, 0.7f, 24 }, { 60, 0.0f, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (OctaveKeyClass::octaveAt (c.x, c.scale), c.base) << c.x << " at " << c.scale;

    OctaveKeyClass strip (*wire.state);
    strip.setSize (269, 18);
    // 5 is not a multiple of 12, so the strip could not have picked it; finding it unchanged
    // proves that the two outside picks wrote nothing.
    wire.setByte (IniBlockLayout::octaveBase, 5);
    strip.pickAt (300);
    strip.pickAt (-1);
    EXPECT_EQ (wire.byte (IniBlockLayout::octaveBase), 5) << "outside the strip nothing happens";
    strip.pickAt (60);
    EXPECT_EQ (strip.octaveBase, 12);
    EXPECT_EQ (wire.byte (IniBlockLayout::octaveBase), 12);

    // Set_Octave rounds down to a multiple of 12 and keeps within 0..72: 50 gives 48, and 127
    // gives 72.
    strip.Set_Octave (50);
    EXPECT_EQ (strip.octaveBase, 48);
    strip.Set_Octave (-30);
    EXPECT_EQ (strip.octaveBase, 0);
    strip.Set_Octave (127);
    EXPECT_EQ (strip.octaveBase, 72);
    EXPECT_EQ (wire.byte (IniBlockLayout::octaveBase), 12) << "showing does not write";
}

TEST_F (Wheels, OctaveStripShadesAllButThePianosRange)
{
    OctaveKeyClass strip (*wire.state);
    strip.setSize (269, 18);
    strip.image = codedPicture (269, 18, green, {}, green);
    // The shade is black at 0x66 of 0xFF, that is 40 percent, laid over the picture. The
    // comparison uses near, which leaves room for blending differences.
    const auto shaded = juce::Colour (green).overlaidWith (juce::Colour (0x66000000)).getARGB();

    strip.Set_Octave (0);
    auto image = snapshot (strip);
    EXPECT_EQ (pixel (image, 0, 9), green);
    EXPECT_EQ (pixel (image, 135, 9), green);
    EXPECT_TRUE (near (pixel (image, 137, 9), shaded));

    // At the highest base the clear part moves to the right end: 149 is the last shaded pixel and
    // 150 the first clear one.
    strip.Set_Octave (72);
    image = snapshot (strip);
    EXPECT_TRUE (near (pixel (image, 149, 9), shaded));
    EXPECT_EQ (pixel (image, 150, 9), green);
    EXPECT_EQ (pixel (image, 268, 9), green);
}

// The keyboard panel is built anew each time the editor opens: its wheels
// start where the instrument is (a bent pitch, a raised modulation), not
// centred and at rest.
TEST_F (Wheels, ANewKeyboardPanelShowsTheWheelsWhereTheInstrumentIs)
{
    struct Case { int bend, modulation; float pitchShown, modulationShown; };
    // The 14-bit bend is divided by 128 and rounded to the nearest step: 12000 gives 93.75, shown
    // as 94, and 8191 gives 64. 16383 would round to 128, so it is held at 127.
    const Case cases[] = { { 12000, 100, 94.0f, 100.0f }, { 8191, 0, 64.0f, 0.0f }, { 8192, 127, 64.0f, 127.0f },
                           { 0, 1, 0.0f, 1.0f }, { 16383, 64, 127.0f, 64.0f } };
    for (const auto& c : cases)
    {
        {
            // The edit buffer is written under the state lock, which the inner block releases
            // before the panel is built.
            const juce::ScopedLock sl (wire.state->stateLock);
            wire.state->editBuffer.value[kParamPitchBend] = c.bend;
            wire.state->editBuffer.value[kParamControllerFirst + 1] = c.modulation;
        }
        KeyBrd panel (*wire.state);
        EXPECT_EQ (panel.pitchWheel->value, c.pitchShown) << c.bend;
        EXPECT_EQ (panel.modWheel->value, c.modulationShown) << c.modulation;
    }
    EXPECT_TRUE (wire.take().empty()) << "showing sends nothing";
}
