// The computer-keyboard router: command codes for the windows, note letters
// on the wire, the status line, and notes that end whatever happens to the
// octave, the focus or the window meanwhile.

#include "kit2_test_support.h"
#include "kit2_wire.h"

#include "controls/KeyPlayClass.h"

#include <set>

using namespace kit2test;

namespace
{
// Drives the computer-keyboard router without a keyboard or a window: the fixture answers the
// question whether a key is down from its own set of held codes. A press or release first changes
// that set and then calls the router, which looks the letters up there. Results are read in three
// places: the commands and mouse calls a recording listener keeps, the text of the status line,
// and the messages taken from the wire, which empties it.
struct Command { int context; int code; bool shift, alt, command, ctrl; };

struct CommandRecorder : KeyPlayListener
{
    explicit CommandRecorder (bool h = false) : handles (h) {}
    bool KeyPlayCommand (int context, unsigned char code, bool shift, bool alt, bool command, bool ctrl) override
    {
        seen.push_back ({ context, code, shift, alt, command, ctrl });
        return handles;
    }
    void KPMouseDown (int x, int y) override { mouse.push_back ("down " + std::to_string (x) + "," + std::to_string (y)); }
    void KPMouseDrag (int x, int y) override { mouse.push_back ("drag " + std::to_string (x) + "," + std::to_string (y)); }
    void KPMouseUp (int x, int y) override { mouse.push_back ("up " + std::to_string (x) + "," + std::to_string (y)); }
    bool handles;
    std::vector<Command> seen;
    std::vector<std::string> mouse;
};

const auto shift = juce::ModifierKeys::shiftModifier;
const auto ctrl = juce::ModifierKeys::ctrlModifier;
const auto alt = juce::ModifierKeys::altModifier;

struct Router : ::testing::Test
{
    Router()
    {
        wire.setByte (IniBlockLayout::computerKeysPlay, 1);
        wire.setByte (IniBlockLayout::octaveBase, 48);
        wire.setByte (IniBlockLayout::velocity, 100);
        router.addListener (&window);
        router.keyIsDown = [this] (int code) { return down.count (code) > 0; };
    }

    // Shift plus a letter, held down until up().
    bool press (char upper)
    {
        // The code goes in before the call, so that the router finds the letter held when it asks.
        down.insert (upper);
        return router.keyPressed (juce::KeyPress (upper, shift, (juce::juce_wchar) upper));
    }
    bool up (char upper)
    {
        // The letter must leave the set before the call: keyStateChanged names no key, so the
        // router finds the release by asking about the letters it holds.
        down.erase (upper);
        return router.keyStateChanged (false);
    }

    // Declared before the router, which is built on its state and can still send note-offs while
    // it is destroyed; the wire has to outlive it.
    InstrumentWire wire;
    KeyPlayClass router { *wire.state, 0 };
    CommandRecorder window;
    std::set<int> down;
};
} // namespace

// The character is passed as 0, so the code has to come from the key itself, and Ctrl with r or R
// gives R alike. Shift and Z is a command as well, although the fixture has note playing switched
// on.
TEST_F (Router, SpecialKeysAndModifiedKeysBecomeCommandCodes)
{
    using K = juce::KeyPress;
    struct Case { int key; juce::ModifierKeys mods; int code; };
    const Case cases[] = {
        { K::upKey, {}, 30 },       { K::downKey, {}, 31 },    { K::leftKey, {}, 28 },    { K::rightKey, {}, 29 },
        { K::F1Key, {}, 200 },      { K::F2Key, {}, 201 },     { K::F5Key, {}, 204 },     { K::F12Key, {}, 211 },
        { K::homeKey, {}, 1 },      { K::endKey, {}, 4 },      { K::pageUpKey, {}, 11 },  { K::pageDownKey, {}, 12 },
        { K::insertKey, {}, 5 },    { K::deleteKey, {}, 127 }, { K::backspaceKey, {}, 8 }, { K::tabKey, {}, 9 },
        { K::returnKey, {}, 13 },   { K::escapeKey, {}, 27 },  { K::spaceKey, {}, 32 },
        { 'r', ctrl, 'R' },         { 'R', ctrl, 'R' },        { 'w', ctrl | shift, 'W' }, { '1', alt, '1' },
        { 'Z', shift, 'Z' },
    };
    for (const auto& c : cases)
    {
        window.seen.clear();
        router.keyPressed (juce::KeyPress (c.key, c.mods, 0));
        ASSERT_EQ (window.seen.size(), 1u) << c.key;
        EXPECT_EQ (window.seen[0].code, c.code) << c.key;
        EXPECT_EQ (window.seen[0].context, 0);
        EXPECT_EQ (window.seen[0].shift, c.mods.isShiftDown());
        // Compared through JUCE's own queries, because on Windows and Linux the command key is
        // Ctrl and on macOS it is a key of its own.
        EXPECT_EQ (window.seen[0].command, c.mods.isCommandDown());
        EXPECT_EQ (window.seen[0].ctrl, c.mods.isCtrlDown());
    }

    // A plain letter is no command.
    window.seen.clear();
    EXPECT_FALSE (router.keyPressed (juce::KeyPress ('r', {}, 'r')));
    EXPECT_TRUE (window.seen.empty());
}

// The listener that answers true is registered between two that answer false, so whichever way the
// walk runs, somebody is still to be called after it. One true is enough for a true result.
TEST_F (Router, EveryListenerHearsTheKeyAndAnyOfThemHandlesIt)
{
    CommandRecorder main (true), other;
    router.addListener (&main);
    router.addListener (&other);
    router.addListener (&main);
    router.keyContext = 103;

    EXPECT_TRUE (router.Key_PlayCommand (27, false, false, false, false));
    EXPECT_EQ (window.seen.size(), 1u);
    EXPECT_EQ (main.seen.size(), 1u);
    EXPECT_EQ (other.seen.size(), 1u);
    EXPECT_EQ (other.seen[0].context, 103);

    KeyPlayClass lonely (*wire.state, 0);
    EXPECT_FALSE (lonely.Key_PlayCommand (27, false, false, false, false));
}

// A note is the base plus the letter's place on the keyboard: from 48, X is 50, V is 53 and M is
// 59. The second Z is answered true but adds no note-on to the expected messages, so a repeat is
// used up without sounding again.
TEST_F (Router, ShiftLettersPlayNotesThatEndOnRelease)
{
    wire.setChannel (1);
    EXPECT_TRUE (press ('Z'));
    EXPECT_EQ (router.shownText, "Play Chn: 1 Key: C4 Vel: 100");
    EXPECT_TRUE (press ('Z'));   // key repeat
    EXPECT_TRUE (press ('V'));
    EXPECT_FALSE (router.keyStateChanged (true)) << "another key going down ends nothing";
    EXPECT_TRUE (up ('Z'));
    EXPECT_TRUE (up ('V'));
    EXPECT_FALSE (router.keyStateChanged (false));

    // Two letters let go at once end over two calls, in letter order.
    press ('M');
    press ('X');
    // Both keys vanish without a call, so the router learns of it at the next one and ends one
    // note per call. X was pressed last but ends first, 50 before 59.
    down.clear();
    EXPECT_TRUE (router.keyStateChanged (false));
    EXPECT_TRUE (router.keyStateChanged (false));

    EXPECT_EQ (wire.take(), (Messages { noteOn (1, 48, 100), noteOn (1, 53, 100), noteOff (1, 48), noteOff (1, 53),
                                        noteOn (1, 59, 100), noteOn (1, 50, 100), noteOff (1, 50), noteOff (1, 59) }));

    // The status line goes after 750 ms.
    router.statusTick();
    EXPECT_TRUE (router.shownText.isEmpty());
}

TEST_F (Router, NoNotesWithoutShiftOrWithComputerKeysOff)
{
    EXPECT_FALSE (router.keyPressed (juce::KeyPress ('z', {}, 'z')));
    // 2 counts as off, so the setting is not a plain test for non-zero.
    wire.setByte (IniBlockLayout::computerKeysPlay, 2);
    EXPECT_FALSE (press ('Z'));
    EXPECT_FALSE (up ('Z'));
    EXPECT_TRUE (wire.take().empty());
}

// The router remembers the note and channel a letter started with. S starts 49 on channel 1; the
// base then moves to 60 and the channel to 9, and the release still ends 49 on channel 1. Worked
// out afresh it would be 61 on channel 9, and 49 would hang.
TEST_F (Router, ALetterHeldThroughAnOctaveChangeEndsItsOwnNote)
{
    press ('S');             // note 49
    press ('P');             // octave up: base 60
    up ('P');
    EXPECT_EQ (wire.byte (IniBlockLayout::octaveBase), 60);
    EXPECT_TRUE (press ('S')) << "repeat of a held letter after the change";
    wire.setChannel (9);
    EXPECT_TRUE (up ('S'));

    press ('S');             // now note 61
    wire.setByte (IniBlockLayout::computerKeysPlay, 0);
    EXPECT_TRUE (up ('S')) << "switching computer keys off does not strand the note";

    const auto messages = wire.take();
    EXPECT_EQ (messages, (Messages { noteOn (1, 49, 100), noteOff (1, 49), noteOn (9, 61, 100), noteOff (9, 61) }));
    EXPECT_TRUE (everyNoteEnds (messages));
}

TEST_F (Router, FocusLossAndClosingEndHeldNotes)
{
    press ('Z');
    press ('B');
    // The set still holds Z and B, so it is the loss of focus that ends them and not a release.
    router.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (router.holdsNotes());
    EXPECT_FALSE (up ('Z')) << "already ended";

    {
        // The scope makes the destructor run before the messages are taken. The key is reported as
        // down throughout and the base moves meanwhile, so the note-off must come from the
        // destructor and use the remembered note.
        KeyPlayClass closing (*wire.state, 0);
        closing.keyIsDown = [] (int) { return true; };
        closing.keyPressed (juce::KeyPress ('J', shift, 'J'));
        wire.setByte (IniBlockLayout::octaveBase, 0);
    }
    const auto messages = wire.take();
    EXPECT_EQ (messages.size(), 6u) << describe (messages);
    EXPECT_TRUE (everyNoteEnds (messages)) << describe (messages);

    // The same letter can play again afterwards.
    wire.setByte (IniBlockLayout::octaveBase, 48);
    EXPECT_TRUE (press ('Z'));
    EXPECT_EQ (wire.take(), (Messages { noteOn (1, 48, 100) }));
    up ('Z');
}

TEST_F (Router, VelocityAndOctaveLettersStayInTheirRanges)
{
    struct Case { char letter; int offset, before, after; const char* status; };
    // Velocity moves by 5 and the base by 12, and a step that would leave the range is dropped,
    // not cut at the limit: 126 + 5 stays 126 and 4 - 5 stays 4. The octave shown is base / 12 -
    // 2, so 120 gives 8.
    const Case cases[] = {
        { 'I', IniBlockLayout::velocity, 121, 126, "Note Velocity: 126" },
        { 'I', IniBlockLayout::velocity, 126, 126, "Note Velocity: 126" },
        { 'U', IniBlockLayout::velocity, 4, 4, "Note Velocity: 4" },
        { 'U', IniBlockLayout::velocity, 100, 95, "Note Velocity: 95" },
        { 'P', IniBlockLayout::octaveBase, 108, 120, "Octave 8" },
        { 'P', IniBlockLayout::octaveBase, 120, 120, "Octave 8" },
        { 'O', IniBlockLayout::octaveBase, 0, 0, "Octave -2" },
    };
    for (const auto& c : cases)
    {
        wire.setByte (c.offset, c.before);
        EXPECT_TRUE (press (c.letter));
        up (c.letter);
        EXPECT_EQ (wire.byte (c.offset), c.after) << c.letter << " from " << c.before;
        EXPECT_EQ (router.shownText, c.status) << c.letter << " from " << c.before;
    }

    // At velocity 0 a letter still sounds: a note-on of velocity 0 would be a note-off.
    wire.setByte (IniBlockLayout::velocity, 0);
    wire.setByte (IniBlockLayout::octaveBase, 48);
    press ('Z');
    up ('Z');
    EXPECT_EQ (wire.take(), (Messages { noteOn (1, 48, 1), noteOff (1, 48) }));

    // Notes above 127 are neither started nor tracked.
    wire.setByte (IniBlockLayout::octaveBase, 120);
    // 120 + 11 is 131, beyond the MIDI limit of 127; the key is still answered as used.
    EXPECT_TRUE (press ('M'));
    EXPECT_FALSE (router.holdsNotes());
    EXPECT_TRUE (wire.take().empty());
}

// The router's position is added to the point: 400 + 5 and 4 + 5 give 405,9. A drag above the
// router goes through unclipped, 4 - 40 = -36.
TEST_F (Router, MouseReachesTheListenersInTheParentsCoordinates)
{
    router.setBounds (400, 4, 200, 12);
    router.forwardMouse (KeyPlayClass::Mouse::down, { 5, 5 });
    router.forwardMouse (KeyPlayClass::Mouse::drag, { 6, -40 });
    router.forwardMouse (KeyPlayClass::Mouse::up, { 6, -40 });
    EXPECT_EQ (window.mouse, (std::vector<std::string> { "down 405,9", "drag 406,-36", "up 406,-36" }));
}

TEST (RouterWithoutDisplay, NeverAsksTheWindowSystemForKeys)
{
    // No seam and no window: the letters count as released, and nothing
    // reaches the window system.
    InstrumentWire wire;
    wire.setByte (IniBlockLayout::computerKeysPlay, 1);
    wire.setByte (IniBlockLayout::octaveBase, 48);
    KeyPlayClass router (*wire.state, 0);
    router.keyPressed (juce::KeyPress ('Z', shift, 'Z'));
    // The press starts the note without needing the key to be down; the state change then finds
    // the letter released and ends it.
    EXPECT_TRUE (router.holdsNotes());
    EXPECT_TRUE (router.keyStateChanged (false));
    EXPECT_FALSE (router.holdsNotes());
}
