#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <limits>

#include "controls/KeyPlayListener.h"

class MidiCntrState;
class KeyPlayClass;
class OctaveKeyClass;
class WheelCnt;
class VelIndClass;
class PianoPad;

// The keyboard panel at the bottom of the main window: the 65-key piano,
// the pitch and modulation wheels, the octave strip, the velocity setter,
// the main window's computer-keyboard router and a status line. Its top
// strip is a handle: dragging it moves the panel's top edge up over the
// editor or back down, and the release sends a change message.
//
// Deleting the panel ends every note its keys and its router still sound.
class KeyBrd : public juce::Component,
               public KeyPlayListener,
               public juce::ChangeListener,
               public juce::ChangeBroadcaster
{
public:
    explicit KeyBrd (MidiCntrState& state);
    ~KeyBrd() override;

    // Lays the panel out (the fifth argument plays no part). A scale above
    // 1.0 keeps the previous one; the same width as last time lays nothing out.
    void ScaleMe (float newScale, int top, int width, int height, int = 0);

    // Stores the status line and repaints its area.
    void Set_Status (juce::String text);

    // The lowest the panel's top may be dragged, before the scale: the
    // stored window height when it fits the monitor, else the largest
    // editor's height, else 700 (also with no monitor recorded).
    int dragLimit() const;

    MidiCntrState& state;
    KeyPlayClass* keyRouter = nullptr;
    float scale = 1.0f;
    OctaveKeyClass* octaveStrip = nullptr;
    WheelCnt* modWheel = nullptr;
    WheelCnt* pitchWheel = nullptr;
    juce::String statusText { "OFF-LINE" };
    VelIndClass* velocitySetter = nullptr;
    int lastWidth = std::numeric_limits<int>::min();
    PianoPad* pad = nullptr;
    juce::Image wheelBevel;   // 81 x 206
    int dragStartY = 0;
    bool dragging = false;
    juce::Image topStrip;     // 100 x 20

    static constexpr int panelHeight = 172;

    // KeyPlayListener: the router's mouse drives the panel drag.
    bool KeyPlayCommand (int, unsigned char, bool, bool, bool, bool) override { return false; }
    void KPMouseDown (int x, int y) override;
    void KPMouseUp (int x, int y) override;
    void KPMouseDrag (int x, int y) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // Mouse on the panel itself, in its own pixels; the framework's events
    // and the tests both come through here.
    void moveOver (int x, int y);
    void pressAt (int y);
    void dragTo (int x, int y);
    void release();

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override { moveOver (e.x, e.y); }
    void mouseDown (const juce::MouseEvent& e) override { pressAt (e.y); }
    void mouseDrag (const juce::MouseEvent& e) override { dragTo (e.x, e.y); }
    void mouseUp (const juce::MouseEvent&) override { release(); }

private:
    // Moves the top edge for a drag to y (panel pixels).
    void dragTopTo (int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};
