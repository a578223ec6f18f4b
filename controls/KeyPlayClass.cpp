/*
 * Turns computer key presses into commands for listeners and, when none takes them, into notes. A
 * press goes to the listeners first as a one-byte code; an unclaimed one with Shift may play a
 * letter, and `heldLetters` remembers the note and channel it started. Releases are found by
 * asking which held letters are still down, while focus loss and destruction end whatever is left.
 * The state's fields are touched here under `stateLock`, which is let go before a note is started
 * or ended. Mouse events are passed on to the same listeners.
 */
#include "controls/KeyPlayClass.h"
#include "controls/KeyboardSettings.h"
#include "engine/MidiCntrState.h"

#include <cstring>

namespace
{
// The one-octave letter layout: position in the string is the semitone.
constexpr const char* noteLetters = "zsxdcvgbhnjm";

int semitoneOfLetter (int lowerCaseLetter)
{
    // Zero must be refused here: strchr would find the string's terminator and give 12. Valid
    // results run from 0 for z to 11 for m.
    if (lowerCaseLetter <= 0 || lowerCaseLetter > 127)
        return -1;
    const char* at = std::strchr (noteLetters, lowerCaseLetter);
    return at != nullptr ? (int) (at - noteLetters) : -1;
}

bool isUpperLetter (int c) { return c >= 'A' && c <= 'Z'; }
bool isLowerLetter (int c) { return c >= 'a' && c <= 'z'; }
} // namespace

KeyPlayClass::KeyPlayClass (MidiCntrState& s, int context) : state (s), keyContext (context)
{
    setWantsKeyboardFocus (true);
    setSize (10, 10);
}

KeyPlayClass::~KeyPlayClass()
{
    stopTimer();
    // The window is closing: nothing may go on sounding from its keys.
    endAllNotes();
}

void KeyPlayClass::addListener (KeyPlayListener* listener)
{
    listeners.add (listener);
}

bool KeyPlayClass::Key_PlayCommand (int code, bool shift, bool alt, bool command, bool ctrl)
{
    bool handled = false;
    // Copied to a local so that the callback reads no member of this router, which a listener may
    // delete.
    const int context = keyContext;
    listeners.callLastFirst (this, [&] (KeyPlayListener& l)
    {
        // The call stands before the `||` so that a listener is still told when an earlier one has
        // handled the key; the other order would skip it.
        handled = l.KeyPlayCommand (context, (unsigned char) code, shift, alt, command, ctrl) || handled;
    });
    return handled;
}

int KeyPlayClass::specialKeyCode (int keyCode)
{
    using K = juce::KeyPress;
    struct Entry { int key, code; };
    static const Entry table[] = {
        { K::upKey, 30 },        { K::downKey, 31 },       { K::leftKey, 28 },    { K::rightKey, 29 },
        { K::F1Key, 200 },       { K::F2Key, 201 },        { K::F3Key, 202 },     { K::F4Key, 203 },
        { K::F5Key, 204 },       { K::F6Key, 205 },        { K::F7Key, 206 },     { K::F8Key, 207 },
        { K::F9Key, 208 },       { K::F10Key, 209 },       { K::F11Key, 210 },    { K::F12Key, 211 },
        { K::homeKey, 1 },       { K::endKey, 4 },         { K::pageUpKey, 11 },  { K::pageDownKey, 12 },
        { K::insertKey, 5 },     { K::deleteKey, 127 },    { K::backspaceKey, 8 }, { K::tabKey, 9 },
        { K::returnKey, 13 },    { K::escapeKey, 27 },     { K::spaceKey, 32 },
    };
    for (const auto& e : table)
        if (e.key == keyCode)
            return e.code;
    return -1;
}

int KeyPlayClass::modifiedKeyCode (int keyCode)
{
    // Command and Ctrl are one key on Linux, and it delivers the letter in
    // lower case: upper-casing here gives every window the same code for
    // Ctrl+R and Cmd+R on every system.
    if (isLowerLetter (keyCode))
        keyCode -= 32;
    // Listeners receive the code as an unsigned char, so it is cut to one byte here: r (114) has
    // become R (82) and is unchanged by the mask.
    return keyCode & 0xFF;
}

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    {
        // Cleared before the listeners run, so that showStatus can show only text written since
        // this press began.
        const juce::ScopedLock sl (state.stateLock);
        state.keyStatusText.clear();
    }

    const auto mods = key.getModifiers();
    const bool shift = mods.isShiftDown(), alt = mods.isAltDown();
    const bool command = mods.isCommandDown(), ctrl = mods.isCtrlDown();
    const int keyCode = key.getKeyCode();

    // A listener may close the window that holds this router (escape).
    juce::Component::SafePointer<KeyPlayClass> alive (this);
    bool handled = false;
    // Keys in the table reach the listeners with or without a modifier, others only with one. A
    // plain letter therefore stays unhandled and the method returns false.
    if (const int special = specialKeyCode (keyCode); special >= 0)
        handled = Key_PlayCommand (special, shift, alt, command, ctrl);
    else if (shift || ctrl || alt || command)
        handled = Key_PlayCommand (modifiedKeyCode (keyCode), shift, alt, command, ctrl);
    // The router is gone, so nothing of it may be touched; the press counts as used.
    if (alive == nullptr)
        return true;

    // The listeners come first: a Shift combination that one of them claims plays no note.
    if (! handled && keyCode <= 255 && shift && KeyboardSettings::computerKeysOn (state))
        handled = playLetter (keyCode);

    if (! handled)
        return false;
    showStatus();
    return true;
}

// PlayNoteON decides whether a note really starts. This method finds out by comparing the note's
// entry in `computerKeyNotes` before and after the call, and records the letter as holding it only
// when the entry went from off to on.
bool KeyPlayClass::playLetter (int keyCode)
{
    // The letter in lower case, whether Caps Lock is on or not.
    int letter = keyCode;
    if (isUpperLetter (letter))
        letter += 32;
    if (! isLowerLetter (letter))
        return false;

    const int semitone = semitoneOfLetter (letter);
    // A letter outside the octave layout is still passed on, but nothing is recorded for it, so no
    // release is tracked here.
    if (semitone < 0)
        return state.PlayNoteON (letter);

    // Key repeat, or the same letter again after an octave change while it
    // still holds its note: nothing new starts.
    if (heldLetters[(size_t) semitone].note >= 0)
        return true;

    int note = 0, channel = 0;
    // Starts as true so that a note outside 0 to 127 skips the second lookup below, which would
    // index past the table.
    bool wasSounding = true;
    {
        const juce::ScopedLock sl (state.stateLock);
        // The stored byte is read as signed. A base of 48 and the letter c (semitone 4) give note
        // 52.
        note = static_cast<juce::int8> (IniBlockLayout::readByte (state.IniBlock, IniBlockLayout::octaveBase)) + semitone;
        channel = state.midiChannel;
        if (note >= 0 && note <= 127)
            wasSounding = static_cast<const juce::uint8*> (state.computerKeyNotes.getData())[note] != 0;
    }

    const bool result = state.PlayNoteON (letter);

    // A note that was already on was not started by this press, so releasing this letter must
    // leave it alone.
    if (! wasSounding)
    {
        const juce::ScopedLock sl (state.stateLock);
        if (static_cast<const juce::uint8*> (state.computerKeyNotes.getData())[note] != 0)
            heldLetters[(size_t) semitone] = { note, channel };
    }
    return result;
}

bool KeyPlayClass::letterIsDown (int semitone) const
{
    const int lower = noteLetters[semitone];
    const int upper = lower - 32;
    // When set, this function replaces the real keyboard as the source of key states. Both cases
    // are asked for, since Shift or Caps Lock may have changed since the press.
    if (keyIsDown)
        return keyIsDown (upper) || keyIsDown (lower);
    // Without a native window the letter counts as released, so keyStateChanged will end its note.
    if (getPeer() == nullptr)
        return false;
    return juce::KeyPress::isKeyCurrentlyDown (upper) || juce::KeyPress::isKeyCurrentlyDown (lower);
}

void KeyPlayClass::endLetter (int semitone)
{
    auto& held = heldLetters[(size_t) semitone];
    if (held.note < 0)
        return;
    // Copied and cleared before anything is sent, so that a nested call finds nothing left to end.
    // The channel is the one stored at the start: a channel change while the key is held still
    // ends the right note.
    const HeldNote ending = held;
    held = {};
    {
        const juce::ScopedLock sl (state.stateLock);
        static_cast<juce::uint8*> (state.computerKeyNotes.getData())[ending.note] = 0;
    }
    state.Send_NoteOff_Message (ending.channel, ending.note);
}

bool KeyPlayClass::holdsNotes() const
{
    for (const auto& held : heldLetters)
        if (held.note >= 0)
            return true;
    return false;
}

// Letters without a note are skipped, so calling this repeatedly is harmless; the keyboard panel
// does so just before the router's own destructor does.
void KeyPlayClass::endAllNotes()
{
    for (int s = 0; s < (int) heldLetters.size(); ++s)
        endLetter (s);
}

bool KeyPlayClass::keyStateChanged (bool)
{
    // A note still held ends on its letter's release even when computer
    // keys were switched off meanwhile.
    if (! KeyboardSettings::computerKeysOn (state) && ! holdsNotes())
        return false;

    {
        const juce::ScopedLock sl (state.stateLock);
        state.keyStatusText.clear();
    }

    // One note per call, in letter order: each release comes with a call of its own.
    for (int s = 0; s < (int) heldLetters.size(); ++s)
    {
        if (heldLetters[(size_t) s].note >= 0 && ! letterIsDown (s))
        {
            endLetter (s);
            // True marks the key change as used; when no held letter has come up, the method
            // returns false.
            return true;
        }
    }
    return false;
}

void KeyPlayClass::focusLost (juce::Component::FocusChangeType)
{
    // The letters' releases will go to another component now.
    endAllNotes();
}

void KeyPlayClass::showStatus()
{
    {
        const juce::ScopedLock sl (state.stateLock);
        // A copy is kept so that paint can draw it without taking the lock.
        shownText = state.keyStatusText;
    }
    repaint();
    // Restarts the countdown on each handled press, so the text stays for the full time after the
    // last one.
    startTimer (statusMs);
}

void KeyPlayClass::statusTick()
{
    // The timer would repeat otherwise; one tick is enough to clear the text.
    stopTimer();
    shownText.clear();
    repaint();
}

void KeyPlayClass::forwardMouse (Mouse kind, juce::Point<int> position)
{
    // Converts to the parent's coordinates: with the router at (400, 4), a press at (10, 5) is
    // reported as (410, 9). The keyboard panel relies on this when it drags itself.
    const auto p = position + getPosition();
    listeners.callLastFirst (this, [&] (KeyPlayListener& l)
    {
        switch (kind)
        {
            case Mouse::down: l.KPMouseDown (p.x, p.y); break;
            case Mouse::drag: l.KPMouseDrag (p.x, p.y); break;
            case Mouse::up:   l.KPMouseUp (p.x, p.y); break;
        }
    });
}

void KeyPlayClass::mouseDown (const juce::MouseEvent& e) { forwardMouse (Mouse::down, e.getPosition()); }
void KeyPlayClass::mouseDrag (const juce::MouseEvent& e) { forwardMouse (Mouse::drag, e.getPosition()); }
void KeyPlayClass::mouseUp (const juce::MouseEvent& e) { forwardMouse (Mouse::up, e.getPosition()); }

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", textHeight, juce::Font::plain));
    g.drawText (shownText, 0, 0, 400, getHeight(), juce::Justification::centredLeft, true);
}
