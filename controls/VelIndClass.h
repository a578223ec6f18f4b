#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The velocity setter of the keyboard panel: a vertical bar with the value
// on a number plate. Dragging on the bar sets the note velocity (settings
// byte 222): 6 or more is a fixed velocity, 0-5 lets the piano keys' press
// height decide.
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState& state);
    ~VelIndClass() override;

    // Shows and stores a velocity (below 0 becomes 0, above 127 becomes 127).
    void Set_Value (int v);

    MidiCntrState& state;
    // The base rectangle as the keyboard panel lays it out: x, y, height, width.
    int baseX = 35, baseY = 38, baseHeight = 120, baseWidth = 70;
    bool armed = false;
    float scale = 1.0f;
    int value = -1;
    juce::Image plate;   // the 27 x 13 number plate

    // Mouse, in the setter's own pixels; the framework's events and the
    // tests both come through here.
    void pressAt (int x);
    void dragTo (int y);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override { pressAt (e.x); }
    void mouseDrag (const juce::MouseEvent& e) override { dragTo (e.y); }

private:
    void store (int v);
    void repaintBar();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};
