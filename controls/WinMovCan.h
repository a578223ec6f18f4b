#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"

class WinMovCan;

// Told when the window-button strip is used; the only code is 122 (close).
class winToolListener
{
public:
    virtual ~winToolListener() = default;
    virtual void WIN_Action (WinMovCan* strip, int code) = 0;
};

// The window-button strip of the preset-manager window, used as a single
// close button: it lights while the pointer is over it, and the release
// after a press on it reports 122 to its listeners, wherever the release
// lands. Closing the window is the listener's work.
class WinMovCan : public juce::Component
{
public:
    WinMovCan();
    ~WinMovCan() override;

    static constexpr int closeCode = 122;

    void addListener (winToolListener* listener);

    KitListenerList<winToolListener> listeners;
    juce::Image offImage, onImage;   // 53 x 17 each
    bool hover = false;

    // Pointer and mouse; the framework's events and the tests both come
    // through here.
    void pointerOver (bool over);
    void press() { pressed = true; }
    void release();

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent&) override { pointerOver (true); }
    void mouseEnter (const juce::MouseEvent&) override { pointerOver (true); }
    void mouseExit (const juce::MouseEvent&) override { pointerOver (false); }
    void mouseDown (const juce::MouseEvent&) override { press(); }
    void mouseUp (const juce::MouseEvent&) override { release(); }

private:
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};
