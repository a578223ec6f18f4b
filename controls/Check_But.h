#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A check box of three small pictures. It toggles on the press, wherever in
// the box the press lands, and sends a change message after every toggle
// (the receiver reads `on`). Its caption is not drawn by the box itself: the
// parent calls PrintOver from its own paint, so the caption can lie outside
// the box's bounds.
//
// Test entry points: pointerDown, pointerUp.
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    // Starts 30 x 30; the owner sets caption, colour, height and bounds.
    Check_But();
    ~Check_But() override;

    // Draws the caption on the parent's graphics, 30 pixels right of the box.
    void PrintOver (juce::Graphics& g);

    void pointerDown();
    void pointerUp();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    bool on = false;   // the owner may set it directly (no change message then)
    juce::Colour textColour { 0xff000000 };
    float fontHeight = 14.0f;
    juce::String caption;
    // 0: the parent draws the caption through PrintOver (every box of the
    // system); any other value makes PrintOver draw nothing.
    int captionMode = 0;
    bool pressed = false;
    juce::Image onImage;     // 20 x 11 each
    juce::Image offImage;
    juce::Image downImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};
