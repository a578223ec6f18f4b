#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HeldRepeat.h"

// The latency panel's delay slider: 0-1000 ms on a 164-pixel track between
// two arrows (x up to 17 and from 183 on). Holding an arrow steps the value
// by 1 every 100 ms, the first step 100 ms after the press; dragging on the
// track sets it. Every step and every drag event repaints and sends a change
// message; the panel reads value.
class RateSlider : public juce::Component,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    RateSlider();
    ~RateSlider() override;

    bool leftPressed = false, rightPressed = false, dragging = false;
    float value = 0.0f;
    float maximum = 1000.0f;
    float pixelsPerUnit = 164.0f / 1000.0f;
    int step = 1;
    juce::Image imageDown, imageUp;   // 200 x 18 each

    static constexpr int leftArrowRight = 17;
    static constexpr int rightArrowLeft = 183;
    static constexpr int trackLeft = 18;
    static constexpr int trackPixels = 164;
    static constexpr int repeatMs = 100;

    // Mouse and timer, in the slider's own pixels and the millisecond
    // clock; the framework's events and the tests both come through here.
    void pressAt (int x, double nowMs = HeldRepeat::now());
    void dragTo (int x);
    void release();
    // One step of a held arrow.
    void repeatTick();
    // The held arrow's steps that are due by nowMs.
    void pollRepeat (double nowMs);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void timerCallback() override { pollRepeat (HeldRepeat::now()); }
    HeldRepeat repeat { (double) repeatMs };
    void store (float v);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};
