#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HeldRepeat.h"

// The editor panel's horizontal scroll bar: an arrow zone of 14 pixels at
// each end and a 60-pixel thumb on the track between them. The owner sets
// maximum, position and bounds directly and listens for change messages,
// which come on every change of position; it then reads position.
class HorScrollClass : public juce::Component,
                       private juce::Timer,
                       public juce::ChangeBroadcaster,
                       public juce::SettableTooltipClient
{
public:
    HorScrollClass();
    ~HorScrollClass() override;

    // Broadcasts the position and repaints; used after the owner has set
    // position itself (the F1-F4 keys, the zoom corner).
    void Changed();

    int maximum = 1150;
    int position = 0;
    int thumbWidth = 60;
    juce::Image image;
    bool thumbDragging = false;
    bool repeating = false;
    int repeatDirection = 1;   // 1 right (+1), 2 left (-1)

    static constexpr int arrowWidth = 14;
    static constexpr int barHeight = 14;
    static constexpr int repeatMs = 500;

    // Geometry of the current size.
    int trackWidth() const { return getWidth() - 2 * arrowWidth; }
    // Track pixels per position step; 0 when there is nothing to scroll.
    float unitScale() const;
    // Left edge of the thumb on the bar.
    int thumbLeft() const;

    // Mouse and timer, in the bar's own pixels and the millisecond clock;
    // the framework's events and the tests both come through here.
    void pressAt (int x, double nowMs = HeldRepeat::now());
    void dragTo (int x);
    void release();
    // One step of a held arrow.
    void repeatTick();
    // The held arrow's steps that are due by nowMs: the first 500 ms after
    // the press, then every 500 ms.
    void pollRepeat (double nowMs);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    void timerCallback() override { pollRepeat (HeldRepeat::now()); }
    HeldRepeat repeat { (double) repeatMs };
    // Stores a new position (clamped) and reports it when it changed.
    void moveTo (int newPosition);
    // The position that centres the thumb on x.
    int positionForX (int x) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorScrollClass)
};
