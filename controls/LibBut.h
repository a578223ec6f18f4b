#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"

class LibBut;

// Told when an image button is pressed and when the mouse enters and leaves it.
class LibButListener
{
public:
    virtual ~LibButListener() {}
    virtual void LibBut_Clicked (LibBut* button, int buttonId) = 0;
    virtual void LibBut_Enter (LibBut* button, int buttonId) = 0;
    virtual void LibBut_Exit (LibBut* button, int buttonId) = 0;
};

// The image button of the library windows and the text-input dialog: a wide
// rounded picture with a light caption. The press is the click: listeners
// hear of it on mouse-down and nothing happens on release. Its look never
// changes, so entering and leaving repaint nothing.
//
// Test entry points: pointerEnter, pointerExit, pointerDown.
class LibBut : public juce::Component
{
public:
    // Every button of the system uses the default height 12. Starts 60 x 40.
    LibBut (juce::String caption, int buttonId, float fontHeight = 12.0f);
    ~LibBut() override;

    void addListener (LibButListener* listener);

    void pointerEnter();
    void pointerExit();
    void pointerDown();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    KitListenerList<LibButListener> listeners;
    juce::String hintText;   // what the button does, shown by the owner's hint line
    juce::String caption;
    int buttonId;
    float fontHeight;
    juce::Image bodyImage;   // left part of the picture, 200 x 48, drawn at 100 x 24
    juce::Image capImage;    // right end cap, 10 x 48, drawn at 5 x 24

    static constexpr juce::uint32 captionColour = 0xfff7f7f7;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};
