#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small LED with a caption beside it. A press on the LED (x below 20)
// toggles it and sends a change message (the receiver reads `on`); a press
// on the caption does nothing.
//
// Test entry point: pointerDown.
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    SwitchLED (juce::String caption, juce::Colour textColour = juce::Colour (0xfffefefe), float fontHeight = 10.0f);
    ~SwitchLED() override;

    void pointerDown (juce::Point<int> position);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::String caption;
    bool on = false;   // the owner may set it directly (no change message then)
    juce::Colour textColour;
    float fontHeight;
    // 28 x 9: the dark LED in the 14 x 9 frame at x 0, the lit one from x 15.
    juce::Image ledImage;

    static constexpr int ledWidth = 20;   // presses left of this land on the LED

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};
