#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// A wheel of the keyboard panel: the pitch wheel (springs back to the
// centre 64 on release) or the modulation wheel (stays). Dragging up raises
// the value one step per pixel; each change goes to the instrument (pitch
// bend or controller 1) and to the host's parameter queue. Following the
// instrument (Set_Value) sends nothing.
class WheelCnt : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    // The last two arguments play no part.
    WheelCnt (MidiCntrState& state, int value, int pitch, int = 0, bool = false);
    ~WheelCnt() override;

    // Shows a value from the instrument; sends nothing.
    void Set_Value (int v);

    MidiCntrState& state;
    float scale = 1.0f;
    float value = 0.0f;
    float framesPerValue = 34.0f / 127.0f;
    int frame = 0;
    float minimum = 0.0f;
    float maximum = 127.0f;
    bool pitch = false;
    juce::Rectangle<float> baseRect;   // set by the keyboard panel
    juce::Image image;                 // the 35-frame strip, frame n at x 54 n, 55 x 200
    int dragStartY = 0;
    int dragStartValue = 0;

    static constexpr int centre = 64;

    // Mouse, in the wheel's own pixels; the framework's events and the tests
    // both come through here.
    void pressAt (int y);
    void dragTo (int y);
    void release();
    void wheelBy (float deltaY);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override { pressAt (e.y); }
    void mouseDrag (const juce::MouseEvent& e) override { dragTo (e.y); }
    void mouseUp (const juce::MouseEvent&) override { release(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& w) override { wheelBy (w.deltaY); }

private:
    // Sets a new value (clamped); when it changed, shows and sends it.
    void moveTo (int v, bool send);
    void send();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};
