#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text label with an optional filled and framed box. A press strictly
// inside (edges excluded) sends a change message; the receiver compares the
// sender. Its creator sets every field right after construction.
//
// Test entry point: pointerDown.
class HvsLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    HvsLabel();
    ~HvsLabel() override;

    void pointerDown (juce::Point<int> position);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    int frameMode = 0;                // 0 text only, 1 on a filled box, 2 filled box with a 1-pixel frame
    float fontHeight = 12.0f;
    juce::Colour textColour { 0xffffffff };
    juce::String fontName;            // empty: the default sans-serif face
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyle = juce::Font::plain;
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour frameColour { 0xff9f9f9f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvsLabel)
};
