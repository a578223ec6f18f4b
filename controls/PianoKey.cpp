/*
 * Plays one piano key: NoteON works out velocity and note and sends them, and NoteOFF ends exactly
 * what was sent. The flag sounding ties the two together, so a repeated call of either sends
 * nothing more. Both start the timer instead of repainting, and paint picks the picture from
 * sounding as it is by then.
 */
#include "controls/PianoKey.h"
#include "controls/KeyboardSettings.h"
#include "engine/MidiCntrState.h"

PianoKey::PianoKey (MidiCntrState& s, int k, int i) : state (s), kind (k), index (i)
{
}

PianoKey::~PianoKey()
{
    stopTimer();
}

int PianoKey::velocityFor (int keyKind, int y, int v)
{
    if (v > 5)
        return juce::jmin (127, v);
    if (y > 152)
        return -1;

    int raw = 100;
    // Kind 0 counts from y 52: y 102 gives raw 50 and velocity 63. Kind 1 reaches 127 at y 100 and
    // stays there further down.
    if (keyKind == 0)
        raw = juce::jmax (y, 52) - 52;
    else if (keyKind == 1)
        raw = y < 101 ? y : 127;
    // Never below 5: a press above the key's sensitive part still sounds.
    return juce::jlimit (5, 127, (int) ((double) raw * 1.27));
}

void PianoKey::NoteON (int y)
{
    if (sounding)
        return;

    const int v = velocityFor (kind, y, KeyboardSettings::velocity (state));
    if (v < 0)
        return;
    velocity = v;

    // A damaged octave setting may put the note below 0 as well as above 127.
    const int note = KeyboardSettings::octaveBase (state) + index;
    // Undamaged settings get here too: at base 72, index 55 sends note 127 and index 56 stays
    // silent.
    if (note < 0 || note > 127)
        return;

    sentNote = note;
    sentChannel = KeyboardSettings::channel (state);
    state.Send_NoteOn_Message (sentChannel, sentNote, velocity);
    sounding = true;
    startTimer (noteOnRepaintMs);
}

void PianoKey::NoteOFF()
{
    if (! sounding)
        return;

    velocity = 0;
    // The note that sounds, not the one the current octave would give.
    state.Send_NoteOff_Message (sentChannel, sentNote);
    sentNote = -1;
    sounding = false;
    // Restarts a timer still running from NoteON, so a quick press and release can end in one
    // repaint.
    startTimer (noteOffRepaintMs);
}

void PianoKey::repaintTick()
{
    // A juce::Timer repeats until stopped; one repaint per start is enough.
    stopTimer();
    repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    const auto& images = state.sharedImages;
    if (kind == 0)
        g.drawImage (images.keyImage (0, sounding ? 1 : 0), 0, 0, (int) (25.0f * scale), (int) (152.0f * scale), 0, 0, 25, 152);
    else if (kind == 1)
        g.drawImage (images.keyImage (1, sounding ? 1 : 0), 0, 0, (int) (16.0f * scale), (int) (100.0f * scale), 0, 0, 16, 100);
    paintedDown = sounding;
}
