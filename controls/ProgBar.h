#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HvsBut.h"

// The overlay shown while programs travel between the instrument and the
// instrument bank: it darkens the whole window and shows a progress track
// with a growing fill, a caption and a "CANCEL" button (command id 999).
// The owner adds it on top, registers as the button's hvsbutListener, makes
// it modal (no modal loop: input elsewhere is simply refused), updates it
// once per program and, at the end or on "CANCEL", hides it and deletes it
// after the button's call has returned.
class ProgBar : public juce::Component
{
public:
    static constexpr int cancelCommand = 999;
    static constexpr int trackWidth = 384;

    // Lays itself out over an area of that size. The last two arguments play no part.
    ProgBar (int maximum, int areaWidth, int areaHeight, int unused1 = 0, int unused2 = 0);
    ~ProgBar() override;

    // Clamps the value to minimum ... maximum, shows the text and sizes the fill.
    void ValuePBChanged (int value, juce::String text);

    // The fill's width for a value: its share of the whole track, so that
    // the bar is full exactly when the transfer is done (whole steps of
    // track / (maximum - 1) pixels would end at 300 of the 384 pixels for a
    // bank of 100 and at 299 for all 300 programs). A maximum below 1 (no
    // owner passes one) shows no fill rather than dividing by zero.
    int fillWidthFor (int value) const;

    void paint (juce::Graphics& g) override;

    int value = 0;
    int minimum = 0;
    int maximum;
    std::unique_ptr<HvsBut> cancelButton;
    std::unique_ptr<juce::Label> caption;
    std::unique_ptr<juce::TextButton> track;
    std::unique_ptr<juce::TextButton> fill;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
