#pragma once

// The envelope graph of an EG group: the envelope drawn as a filled shape
// from attack, decay, sustain and release, with three handles to drag (the
// attack peak, the decay/sustain corner, the release end). It talks only to
// its group: after a drag it sends a change message with requestState 1 and
// the group writes the parameters the drag moved.
//
// Graph units are half the ATTACK, DECAY and RELEASE parameters (the sustain
// is the parameter itself). The graph keeps the parameter values as well, so
// that a drag changes only the value the user moved, at full resolution: an
// odd DECAY is never rewritten as the even value below.

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

class Envel : public juce::Component,
              public juce::ChangeBroadcaster,
              public juce::Timer
{
public:
    enum Value { attackValue = 0, decayValue, sustainValue, releaseValue };

    explicit Envel (MidiCntrState& state);
    ~Envel() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Rebuilds the corners and the shape from the four graph values.
    void PaintMeP();
    // The handle under a point in control pixels: 0 attack, 1 decay/sustain,
    // 2 release, -1 none.
    int FindControl (int x, int y) const;

    // Takes one EG parameter's value (0-127) and moves the graph to it.
    void SetParameterValue (Value which, int parameterValue);
    int ParameterValue (Value which) const { return parameterValues[which]; }

    // Bit (1 << Value) for each value a drag changed since the last
    // TakeMovedValues; the group reads and clears it when it writes.
    int TakeMovedValues();

    int requestState = 0;
    int groupNumber = 0;
    float scale = 1.0f;
    float attack = 30.0f, decay = 30.0f, sustain = 30.0f, release = 30.0f;
    juce::Path shape;
    float pointX[5] {}, pointY[5] {};
    int startValues[4] {};
    bool dragging = false;
    int activeHandle = -1;
    int pressY = 0, pressX = 0;
    int lastX = -100000, lastY = -100000;
    int sustainLimit = 127, timeLimit = 127;
    float magnifyThreshold = 0.6f;

    static constexpr float unit = 0.488189f;   // 62 / 127 pixels per graph unit
    static constexpr float pixelsPerGraphUnit = 1.5f;

private:
    void setGraphFromParameters();

    MidiCntrState& state;
    int parameterValues[4] { 60, 60, 30, 60 };
    int movedValues = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Envel)
};
