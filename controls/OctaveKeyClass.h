#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The octave strip of the keyboard panel: the 128-note strip with the notes
// the 65 piano keys cover left unshaded. A click or drag picks the octave
// under the pointer as the keys' lowest note (settings byte 221, 0-72 in
// steps of 12); the keys read the byte at their next note.
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    explicit OctaveKeyClass (MidiCntrState& state);
    ~OctaveKeyClass() override;

    // Shows an octave base (snapped) without writing the settings block.
    void Set_Octave (int v);

    // Any note to the octave base the strip can show: 0-72 in steps of 12.
    static int snap (int note);
    // The octave base a press at x picks, at strip scale s.
    static int octaveAt (int x, float s);

    MidiCntrState& state;
    float scale = 1.0f;
    int octaveBase = 0;
    int keyCount = 65;
    juce::Image image;   // 269 x 18

    // Mouse, in the strip's own pixels; the framework's events and the tests
    // both come through here (press and drag are the same).
    void pickAt (int x);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override { pickAt (e.x); }
    void mouseDrag (const juce::MouseEvent& e) override { pickAt (e.x); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};
