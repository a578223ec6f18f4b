#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"
#include "controls/PlateButton.h"

class HvsBut;

// Told after a release inside a command button.
class hvsbutListener
{
public:
    virtual ~hvsbutListener() {}
    virtual void Action_HvsButton (HvsBut* button, int commandId) = 0;
};

// The command button: a grey plate with a centred caption, or, in LED mode,
// a lit or dark vertical LED (the bank panel's category buttons). A release
// inside the button (edges included) calls every listener with the button
// and its command id, last registered first. It sends no change message.
//
// Test entry points as for every PlateButton.
class HvsBut : public PlateButton,
               public juce::SettableTooltipClient
{
public:
    // The third argument plays no part; creators call InitializeMe next.
    HvsBut (juce::String caption, int commandId, int unused = 0);
    ~HvsBut() override;

    // Chooses the plate for the height (up to 16 the 16-pixel plate, up to
    // 20 the 18-pixel one, above that the 22-pixel one), resets the caption
    // colours and height and places the button.
    void InitializeMe (int x, int y, int w, int h);

    void addListener (hvsbutListener* listener);

    // Owners that draw an LED set these (and `lit`) and repaint.
    void setLedMode (const juce::Image& onImage, const juce::Image& offImage);

    // In LED mode the LED alone; otherwise the plate.
    void paint (juce::Graphics& g) override;

    KitListenerList<hvsbutListener> listeners;
    bool ledMode = false;
    bool lit = false;          // set by the owner; the button never changes it
    juce::Image ledOffImage;   // 54 x 100, drawn at 27 x 50
    juce::Image ledOnImage;
    int commandId;

    // The lit LED's outline colour, and the dark one's.
    static constexpr juce::uint32 litOutline = 0xffdf1a1a;
    static constexpr juce::uint32 darkOutline = 0xff000000;

private:
    void announceRelease() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvsBut)
};
