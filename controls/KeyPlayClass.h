#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>

#include "controls/KeyPlayListener.h"
#include "controls/KitListeners.h"

class MidiCntrState;

// The computer-keyboard router of one window context: a small focus-taking
// component that turns special keys and modifier combinations into command
// codes for its listeners and, with computer keys on, plays notes from
// Shift plus a letter (z s x d c v g b h n j m, one octave up from the
// octave base). It forwards mouse events on itself to the listeners and
// shows a one-line status for 750 ms after each handled key.
//
// Every note it starts ends on the note and channel it started on, however
// the octave base or channel have changed since; notes still held when the
// router loses the focus or is deleted are ended then.
class KeyPlayClass : public juce::Component,
                     private juce::Timer
{
public:
    KeyPlayClass (MidiCntrState& state, int context);
    ~KeyPlayClass() override;

    void addListener (KeyPlayListener* listener);

    // Offers the code to every listener, last registered first, all of them
    // even after one has acted; true when any acted.
    bool Key_PlayCommand (int code, bool shift, bool alt, bool command, bool ctrl);

    // The command code of a special key, or -1 for any other key.
    static int specialKeyCode (int keyCode);
    // The code a key with a modifier sends: its low byte, a letter always
    // as its upper-case code (Linux delivers Ctrl+R as a lower-case r).
    static int modifiedKeyCode (int keyCode);

    // Ends every note this router started and still holds.
    void endAllNotes();
    // True while a letter of this router holds a note.
    bool holdsNotes() const;

    // Whether a key is down. Asks the window system only while the router is
    // on a window: with no display open the system must not be asked at all.
    // Tests replace it.
    std::function<bool (int keyCode)> keyIsDown;

    MidiCntrState& state;
    KitListenerList<KeyPlayListener> listeners;
    juce::uint32 backgroundColour = 0;
    juce::uint32 textColour = 0xffffffff;
    float textHeight = 12.0f;
    juce::String shownText;
    int keyContext = 0;

    static constexpr int statusMs = 750;

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (juce::Component::FocusChangeType cause) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The status line's end; the timer and the tests both come through here.
    void statusTick();

    // A mouse event on the router, in its own pixels, to every listener in
    // the parent's coordinates; the framework's events and the tests both
    // come through here.
    enum class Mouse { down, drag, up };
    void forwardMouse (Mouse kind, juce::Point<int> position);

private:
    void timerCallback() override { statusTick(); }

    // Shift plus a letter with computer keys on; true when the letter was
    // one of the note, velocity or octave letters.
    bool playLetter (int keyCode);
    bool letterIsDown (int semitone) const;
    void endLetter (int semitone);
    void showStatus();

    // The note and channel each note letter started, by semitone; -1 none.
    struct HeldNote { int note = -1; int channel = 0; };
    std::array<HeldNote, 12> heldLetters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};
