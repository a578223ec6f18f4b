#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A filled label with one line of text and no mouse handling. The text line
// is 20 pixels high at the top, whatever the label's height.
class SimpleLabel : public juce::Component
{
public:
    SimpleLabel();
    SimpleLabel (juce::Colour backgroundColour, juce::Colour textColour, float fontHeight, int fontStyle,
                 int justification, juce::String text);
    ~SimpleLabel() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour textColour { 0xffffffff };
    float fontHeight = 12.0f;
    int fontStyle = juce::Font::plain;
    int justification = juce::Justification::centred;
    juce::String text;

    static constexpr int textLineHeight = 20;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};
