#pragma once

// The VOLUME and PAN knobs of the common group (internal parameters 1001 and
// 1002). Knob gestures like a parameter control's, but an edit only tells
// the processor: it does not repaint here (the processor's update comes back
// through the main window), does not count as a panel edit and so does not
// make the instrument's program be read back.

#include <juce_gui_basics/juce_gui_basics.h>

class QuorelAudioProcessor;

class HvSOtherCont : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    HvSOtherCont (QuorelAudioProcessor* processor, juce::Component* group);
    ~HvSOtherCont() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    QuorelAudioProcessor* processor = nullptr;
    int parameter = 0;
    int pendingValue = 0;
    int groupNumber = 0;
    int requestState = 0;
    juce::Component* group = nullptr;
    int displayKind = 0;
    int dragStartValue = 0;
    int width = 64, height = 52;
    int top = 8, left = 0;
    int minimum = 0, maximum = 127;
    int controlKind = 3;
    bool dragArmed = false;
    int pressY = 0, pressX = 0;
    float scale = 1.0f;

private:
    int currentValue() const;
    void report (int value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvSOtherCont)
};
