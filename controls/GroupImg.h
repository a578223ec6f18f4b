#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An overlay of the editor panel: with a colour it shades its area, with
// colour 0 it shows a picture the owner hands it. It draws only while shown
// is set; a press anywhere on it sends a change message; its own timer, when
// the owner starts it, hides it and parks it off the panel.
class GroupImg : public juce::Component,
                 public juce::ChangeBroadcaster,
                 private juce::Timer
{
public:
    explicit GroupImg (juce::uint32 colour);
    ~GroupImg() override;

    bool shown = false;
    juce::uint32 colour = 0;   // ARGB; 0 selects the picture
    juce::Image image;

    // Where an unused overlay waits.
    static juce::Rectangle<int> parkedBounds() { return { -100, -100, 2, 2 }; }

    // The owner starts the timer through this (the timer base is private).
    void startHideTimer (int milliseconds) { startTimer (milliseconds); }
    bool hideTimerRunning() const { return isTimerRunning(); }

    // The press and the timer; the framework's events and the tests both
    // come through here.
    void press();
    void hideTick();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override { press(); }

private:
    void timerCallback() override { hideTick(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupImg)
};
