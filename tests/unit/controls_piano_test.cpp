// The on-screen keyboard: key layout and hit test, velocity and note
// numbers, the notes on the wire (every note-on ends with a note-off of the
// same note), the panel's layout and its drag limits.

#include "kit2_test_support.h"
#include "kit2_wire.h"

#include "controls/KeyBrd.h"
#include "controls/KeyOverlay.h"
#include "controls/KeyPlayClass.h"
#include "controls/OctaveKeyClass.h"
#include "controls/PianoKey.h"
#include "controls/PianoPad.h"
#include "controls/VelIndClass.h"
#include "controls/WheelCnt.h"

using namespace kit2test;

namespace
{
// Each test gets a panel working on the wire's state. The constructor body runs after the panel
// member has been built, so channel 3, octave base 48 and velocity 0 reach the keys only because
// those settings are looked up when a key is played.
struct Piano : ::testing::Test
{
    Piano()
    {
        wire.setChannel (3);
        wire.setByte (IniBlockLayout::octaveBase, 48);
        wire.setByte (IniBlockLayout::velocity, 0);
    }

    // Pad coordinates of a key's lower (white) or upper part.
    juce::Point<int> onKey (int index, int y)
    {
        // Takes the middle of the key's rectangle. In the upper zone a black key can cover part of
        // a white one, so the tests pass y 120, which is below the black keys' 100.
        const auto& r = pad().keys[index]->keyRect;
        return { (int) r.getX() + (int) r.getWidth() / 2, y };
    }

    // Both helpers go through the panel on every call, so neither may be used once a test has
    // reset it.
    PianoPad& pad() { return *panel->pad; }
    KeyOverlay& overlay() { return *panel->pad->overlay; }

    InstrumentWire wire;
    // Must stay declared after the wire: members are destroyed in reverse order, so the panel goes
    // first and can still send its closing note-offs.
    std::unique_ptr<KeyBrd> panel = std::make_unique<KeyBrd> (*wire.state);
};
} // namespace

TEST (PianoVelocity, FromThePressHeightOrTheFixedSetting)
{
    struct Case { int kind, y, setting, velocity; };
    // Kind 0 is a white key and kind 1 a black one. The white results fit (y - 52) * 1.27 cut to
    // an integer: y 100 gives 60.96, so 60. Black keys count from y 0: y 50 gives 63.5, so 63. Low
    // results are raised to 5, and a white press past 152 gives -1, no note. A setting of 5 or
    // less leaves the velocity to the press, while 6 and up replaces it at any height.
    const Case cases[] = {
        { 0, 52, 0, 5 },     { 0, 10, 0, 5 },     { 0, 152, 0, 127 },  { 0, 100, 5, 60 },   { 0, 153, 0, -1 },
        { 1, 50, 0, 63 },    { 1, 100, 0, 127 },  { 1, 101, 0, 127 },  { 1, -20, 0, 5 },
        { 0, 100, 6, 6 },    { 0, 300, 6, 6 },    { 1, 10, 127, 127 },
        { 0, 100, -16, 60 }, { 1, 50, -128, 63 },   // a damaged setting reads as "from the press"
        { 2, 70, 0, 127 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PianoKey::velocityFor (c.kind, c.y, c.setting), c.velocity) << c.kind << " " << c.y << " " << c.setting;
}

TEST_F (Piano, KeyLayoutAtFullAndSmallerScale)
{
    int white = 0, black = 0;
    for (auto* key : pad().keys)
        (key->kind == 0 ? white : black)++;
    // 65 keys are five octaves of 7 white and 5 black plus a last C to E, which adds 3 and 2. At
    // 25 pixels a white key, 38 of them make the pad 950 wide.
    EXPECT_EQ (white, 38);
    EXPECT_EQ (black, 27);
    EXPECT_EQ (pad().getBounds(), juce::Rectangle<int> (232, 20, 950, 151));
    EXPECT_EQ (pad().keys[1]->getBounds(), juce::Rectangle<int> (15, 0, 16, 100));
    // One octave up from key 1: 15 + 7 * 25 = 190.
    EXPECT_EQ (pad().keys[13]->getBounds(), juce::Rectangle<int> (190, 0, 16, 100));
    EXPECT_EQ (pad().keys[64]->getBounds(), juce::Rectangle<int> (925, 0, 25, 152));
    // D's upper part starts 2 pixels past the right edge of the black key before it: 15 + 16 + 2 =
    // 33. The hit test uses the same margin.
    EXPECT_EQ (pad().keys[2]->upperLeft, 33.0f);
    EXPECT_EQ (overlay().getBounds(), juce::Rectangle<int> (0, 0, 950, 152));
    EXPECT_EQ (overlay().keyCount, 65);

    pad().ScaleMe (0.5f);
    // The white key width is cut to whole pixels before it is multiplied, 12.5 to 12, so the pad
    // is 456 wide and not 475. Key 13 follows the same step: 7.5 + 84 = 91.5, placed at 91.
    EXPECT_EQ (pad().getBounds(), juce::Rectangle<int> (116, 10, 38 * 12, 75));
    EXPECT_EQ (pad().keys[1]->getBounds(), juce::Rectangle<int> (7, 0, 8, 50));
    EXPECT_EQ (pad().keys[13]->getX(), (int) (15 * 0.5f + 7 * 12));
}

TEST_F (Piano, HitTestPrefersBlackKeysInTheUpperZone)
{
    struct Case { int x, y, key; };
    // The black keys' zone ends at y 99: x 60 hits key 3 there and white key 4 at y 100. Past the
    // right end the last key is hit, but left of the pad the answer is -1.
    const Case cases[] = {
        { 20, 50, 1 },   { 20, 120, 0 },  { 10, 50, 0 },  { 32, 50, 1 },   // 2 px past a black key still plays it
        { 34, 50, 2 },   { 30, 120, 2 },  { 60, 99, 3 },  { 60, 100, 4 },
        { 949, 140, 64 }, { 2000, 50, 64 }, { -5, 120, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (overlay().hitTest (c.x, c.y), c.key) << c.x << ", " << c.y;
}

TEST_F (Piano, NotesGoToTheInstrumentOnTheStatesChannel)
{
    overlay().pressAt (20, 50);   // black key 1, velocity 63
    overlay().release();
    overlay().pressAt (12, 152);   // white key 0 at the bottom
    overlay().release();
    wire.setByte (IniBlockLayout::velocity, 90);
    overlay().pressAt (12, 300);   // below the pad: plays only with a fixed velocity
    overlay().release();
    wire.setByte (IniBlockLayout::velocity, 0);
    // The same press without a fixed velocity gets -1, so neither it nor its release may add a
    // message; the expected list ends with the velocity 90 pair.
    overlay().pressAt (12, 300);
    overlay().release();

    EXPECT_EQ (wire.take(), (Messages { noteOn (3, 49, 63), noteOff (3, 49), noteOn (3, 48, 127), noteOff (3, 48),
                                        noteOn (3, 48, 90), noteOff (3, 48) }));
    EXPECT_TRUE (wire.hostChanges().empty()) << "the keys send nothing to the host";
}

TEST_F (Piano, NotesAboveTheTopOrBelowTheBottomAreNeverSent)
{
    wire.setByte (IniBlockLayout::octaveBase, 72);
    // NoteON takes the press height, not a velocity: 100 on this white key gives the 60 expected
    // below. With base 72, key 55 is note 127, the highest MIDI allows, and key 56 would be 128.
    pad().keys[55]->NoteON (100);
    pad().keys[56]->NoteON (100);
    pad().keys[64]->NoteON (100);
    EXPECT_TRUE (pad().keys[55]->sounding);
    EXPECT_FALSE (pad().keys[56]->sounding);
    EXPECT_FALSE (pad().keys[64]->sounding);

    wire.setByte (IniBlockLayout::octaveBase, 0x80);   // a damaged file: -128
    pad().keys[3]->NoteON (100);
    EXPECT_FALSE (pad().keys[3]->sounding);
    // Ends the note of key 55 although it was started on the key itself, and with the base now at
    // -128. The note-off must carry the 127 that was sent.
    overlay().release();

    const auto wireMessages = wire.take();
    EXPECT_EQ (wireMessages, (Messages { noteOn (3, 127, 60), noteOff (3, 127) }));
}

TEST_F (Piano, AKeyHeldThroughAnOctaveChangeEndsItsOwnNote)
{
    overlay().pressAt (onKey (4, 120).x, 120);   // E, note 52
    wire.setByte (IniBlockLayout::octaveBase, 60);
    // The channel changes during the hold too, so the key has to remember both note and channel:
    // the first pair stays on channel 3, the next press uses 7.
    wire.setChannel (7);
    overlay().release();

    // With the base moved past the top, the held key still ends its note.
    overlay().pressAt (onKey (64, 120).x, 120);   // note 124
    // Working the note out again would give 72 + 64 = 136, which is never sent, and note 124 would
    // hang.
    wire.setByte (IniBlockLayout::octaveBase, 72);
    overlay().release();
    EXPECT_FALSE (pad().keys[64]->sounding);

    const auto messages = wire.take();
    ASSERT_EQ (messages.size(), 4u) << describe (messages);
    EXPECT_EQ (messages[0], noteOn (3, 52, 86));
    EXPECT_EQ (messages[1], noteOff (3, 52)) << "the note-off goes where the note-on went";
    EXPECT_EQ (messages[2], noteOn (7, 124, 86));
    EXPECT_EQ (messages[3], noteOff (7, 124));
    EXPECT_TRUE (everyNoteEnds (messages)) << describe (messages);
}

TEST_F (Piano, DraggingAcrossKeysEndsEachNoteBeforeTheNext)
{
    // Press on C, drag over C#, D and back, two events per key as a mouse gives them.
    overlay().pressAt (12, 120);
    // The first event over a new key only ends the old note and the second starts the new one,
    // hence the pairs. The lone 38 is still on D and changes nothing.
    for (int x : { 12, 20, 20, 37, 37, 38, 12, 12 })
    {
        // x 20 is C# only in the upper zone; at y 120 it would hit C again.
        const int y = x == 20 ? 50 : 120;
        overlay().dragTo (x, y);
        int soundingKeys = 0;
        for (auto* key : pad().keys)
            soundingKeys += key->sounding ? 1 : 0;
        // At most one, not exactly one: between the two events no key sounds.
        EXPECT_LE (soundingKeys, 1) << "at x " << x;
    }
    overlay().release();

    const auto messages = wire.take();
    EXPECT_TRUE (everyNoteEnds (messages)) << describe (messages);
    EXPECT_EQ (messages.front(), noteOn (3, 48, 86));
    EXPECT_EQ (messages[1], noteOff (3, 48)) << "leaving C ends it on the first drag event over C#";
    EXPECT_EQ (messages[2][1], 49) << "C# on the next";
    EXPECT_EQ (messages.back()[0] & 0xF0, 0x80);
}

TEST_F (Piano, ClosingThePanelEndsEverySoundingNote)
{
    pad().keys[0]->NoteON (120);
    pad().keys[7]->NoteON (120);
    wire.setByte (IniBlockLayout::computerKeysPlay, 1);
    wire.setByte (IniBlockLayout::velocity, 100);
    // Reports every computer key as held, so the Z note has no key release to end it before the
    // panel closes.
    panel->keyRouter->keyIsDown = [] (int) { return true; };
    panel->keyRouter->keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 'Z'));
    // Moves the base while three notes sound, so the closing note-offs must use the notes sent,
    // not the new base. Three notes with their ends make the six messages.
    wire.setByte (IniBlockLayout::octaveBase, 24);
    panel.reset();

    const auto messages = wire.take();
    EXPECT_EQ (messages.size(), 6u) << describe (messages);
    EXPECT_TRUE (everyNoteEnds (messages)) << describe (messages);
}

TEST_F (Piano, PanelLayoutFollowsWidthAndScale)
{
    panel->ScaleMe (1.0f, 730, 1000, 172);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 730, 1000, 172));
    EXPECT_EQ (panel->octaveStrip->getBounds(), juce::Rectangle<int> (38, 25, 188, 11));
    EXPECT_EQ (panel->pitchWheel->getBounds(), juce::Rectangle<int> (110, 45, 31, 112));
    EXPECT_EQ (panel->modWheel->getBounds(), juce::Rectangle<int> (170, 45, 31, 112));
    EXPECT_EQ (panel->velocitySetter->getBounds(), juce::Rectangle<int> (35, 38, 70, 120));
    EXPECT_EQ (panel->keyRouter->getBounds(), juce::Rectangle<int> (400, 4, 200, 12));

    // Same width: the scale is kept but nothing moves.
    panel->ScaleMe (0.5f, 10, 1000, 50);
    // The scale is stored before the unchanged width ends the call, so the 0.5 takes effect only
    // with the next new width.
    EXPECT_EQ (panel->scale, 0.5f);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 730, 1000, 172));

    panel->ScaleMe (1.5f, 600, 1200, 172);
    EXPECT_EQ (panel->scale, 0.5f) << "a scale above 1.0 is ignored";
    // The kept 0.5 applies to the height, 172 to 86, but not to y or width. Child bounds are cut
    // to whole pixels: 45 * 0.5 = 22.5 becomes 22.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 600, 1200, 86));
    EXPECT_EQ (panel->pitchWheel->getBounds(), juce::Rectangle<int> (55, 22, 15, 56));
    EXPECT_EQ (panel->keyRouter->getBounds(), juce::Rectangle<int> (400, 4, 200, 12)) << "the router is not scaled";

    panel->ScaleMe (0.0f, 600, 1300, 172);
    EXPECT_EQ (panel->scale, 0.5f) << "a scale of 0 would fold the panel away";
}

TEST_F (Piano, TopStripDragStaysWithinItsLimits)
{
    struct Case { int storedHeight, monitorHeight, limit; };
    // The cases fit two steps: a stored height of 298 or less counts as 1117, then a height not
    // below the monitor's gives 700. So 800 stays on a 1080 monitor but becomes 700 on an 800 one.
    const Case cases[] = {
        { 800, 1080, 800 }, { 800, 0, 700 }, { 298, 1200, 1117 }, { 800, 800, 700 }, { 0, 2000, 1117 }, { -5, -1, 700 },
    };
    for (const auto& c : cases)
    {
        {
            const juce::ScopedLock sl (wire.state->stateLock);
            IniBlockLayout::writeInt32 (wire.state->IniBlock, IniBlockLayout::windowHeight, c.storedHeight);
            wire.state->monitorArea = { 0, 0, 1920, c.monitorHeight };
        }
        EXPECT_EQ (panel->dragLimit(), c.limit) << c.storedHeight << " on " << c.monitorHeight;
    }

    {
        const juce::ScopedLock sl (wire.state->stateLock);
        // An empty monitor area has height 0, so the limit is 700 for the drags below, and the
        // lowest panel position 718.
        wire.state->monitorArea = {};
    }
    panel->ScaleMe (1.0f, 500, 1000, 172);
    juce::ChangeBroadcaster& b = *panel;
    ChangeCounter changes { b };

    panel->pressAt (30);
    EXPECT_FALSE (panel->dragging) << "below the top strip";
    panel->pressAt (10);
    EXPECT_TRUE (panel->dragging);
    // The distance from the press counts: 500 - 450 would be 50, so the panel stops at 100.
    panel->dragTo (100, 10 - 450);
    EXPECT_EQ (panel->getY(), 100) << "never above 100";
    panel->dragTo (100, 10 + 2000);
    EXPECT_EQ (panel->getY(), 718) << "never below the limit + 18";
    panel->dragTo (990, 10 - 100);
    EXPECT_EQ (panel->getY(), 718) << "the right end of the strip drops the drag";
    EXPECT_FALSE (panel->dragging);
    panel->release();
    // The drag was already dropped at the right end, so this release has nothing to report.
    EXPECT_EQ (changes.take(), 0);

    // Through the router: no strip test, and the release reports.
    panel->KPMouseDown (450, 8);
    panel->KPMouseDrag (450, 8 - 100);
    EXPECT_EQ (panel->getY(), 618);
    panel->KPMouseUp (450, 8);
    EXPECT_EQ (changes.take(), 1);
    EXPECT_FALSE (panel->KeyPlayCommand (0, 82, false, false, true, true));
}

TEST_F (Piano, StatusAndStartingValuesFromTheSettings)
{
    EXPECT_EQ (panel->statusText, "OFF-LINE");
    panel->Set_Status ("RavuZidu ON-LINE");
    EXPECT_EQ (panel->statusText, "RavuZidu ON-LINE");

    wire.setByte (IniBlockLayout::velocity, 100);
    wire.setByte (IniBlockLayout::octaveBase, 40);
    {
        // The wheels start where the instrument is; the processor starts
        // the bend at its centre.
        const juce::ScopedLock sl (wire.state->stateLock);
        wire.state->editBuffer.value[kParamPitchBend] = 8191;
    }
    // A second panel is needed because the fixture's own was built before these settings were
    // written.
    KeyBrd second (*wire.state);
    EXPECT_EQ (second.velocitySetter->value, 100);
    // 40 is not the start of an octave, so the strip shows 36, three whole octaves of 12.
    EXPECT_EQ (second.octaveStrip->octaveBase, 36);
    EXPECT_EQ (second.pitchWheel->value, 64.0f);
    EXPECT_EQ (second.modWheel->value, 0.0f);
    EXPECT_EQ (wire.byte (IniBlockLayout::octaveBase), 40) << "showing the octave does not write it";
}
