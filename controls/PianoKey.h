#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// One of the 65 keys of the on-screen piano. NoteON plays the octave base
// (settings byte 221) plus the key's index, with the fixed velocity of byte
// 222 or one from the press height; the key remembers the note and channel
// it sent, and NoteOFF ends exactly that note, whatever the octave base is
// by then. The key's picture follows 20 ms after a note-on and 30 ms after
// a note-off.
class PianoKey : public juce::Component,
                 public juce::ChangeBroadcaster,
                 private juce::Timer
{
public:
    PianoKey (MidiCntrState& state, int kind, int index);
    ~PianoKey() override;

    // y in pad pixels, not scaled back.
    void NoteON (int y);
    void NoteOFF();

    // The velocity a press at y gives with the setting v (byte 222, signed);
    // -1 when such a press plays nothing.
    static int velocityFor (int kind, int y, int v);

    MidiCntrState& state;
    juce::Rectangle<float> keyRect;   // in pad pixels
    float upperLeft = 0.0f, upperWidth = 0.0f;
    bool paintedDown = false;
    bool sounding = false;
    float scale = 1.0f;
    int kind = 0;      // 0 white, 1 black
    int index = 0;     // 0-64
    int velocity = 0;  // of the sounding note, 0 after note-off
    int sentNote = -1, sentChannel = 0;   // what the note-on went to

    static constexpr int noteOnRepaintMs = 20;
    static constexpr int noteOffRepaintMs = 30;

    // The repaint timer; the framework and the tests both come through here.
    void repaintTick();

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override { repaintTick(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};
