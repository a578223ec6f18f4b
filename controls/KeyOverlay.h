#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PianoKey;

// The transparent mouse layer over the piano's keys: it finds the key under
// the pointer (black keys in the upper zone, white keys below them) and
// plays it. Dragging from key to key ends the previous key's note on one
// drag event and plays the new key on the next; releasing the mouse ends
// every sounding key.
class KeyOverlay : public juce::Component
{
public:
    KeyOverlay();
    ~KeyOverlay() override;

    // The key index at (x, y) in overlay pixels, or -1.
    int hitTest (int x, int y) const;

    juce::Array<PianoKey*> keys;   // not owned, in key order
    int keyCount = 0;
    int lastKey = -1;   // the key this gesture plays, -1 none

    // Mouse, in overlay pixels; the framework's events and the tests both
    // come through here.
    void pressAt (int x, int y);
    void dragTo (int x, int y);
    void release();

    void mouseDown (const juce::MouseEvent& e) override { pressAt (e.x, e.y); }
    void mouseDrag (const juce::MouseEvent& e) override { dragTo (e.x, e.y); }
    void mouseUp (const juce::MouseEvent&) override { release(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyOverlay)
};
