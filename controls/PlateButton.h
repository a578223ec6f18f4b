#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the kit's two push buttons (HvsBut, HvBut) have in common: a caption
// on a grey plate, shaded while hovered and pressed, and a press that counts
// only when it is released inside (edges included). Each button decides for
// itself which plate suits a height and whom it tells of a press and of a
// release; the look and the press itself are kept here, so the two cannot
// drift apart.
//
// The mouse handlers forward to pointerEnter/pointerExit/pointerDown/
// pointerUp, which tests call directly with positions in the button's own
// coordinates.
class PlateButton : public juce::Component
{
public:
    ~PlateButton() override;

    // Test entry points (the mouse handlers call them).
    void pointerEnter();
    void pointerExit();
    void pointerDown();
    void pointerUp (juce::Point<int> position);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // The plate, the hover and press shades and the caption.
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::String caption;                      // owners may replace it and repaint
    juce::Colour textColour { 0xff000000 };
    juce::Colour pressedTextColour { 0xffffffff };
    int plateHeight = 18;
    float fontHeight = 12.0f;
    bool pressed = false;
    bool hover = false;
    juce::Image plate;

protected:
    explicit PlateButton (juce::String caption);

    // Takes the plate chosen for height h, resets the caption's colours and
    // height and places the button at (x, y, w, h).
    void initializePlate (const juce::Image& picture, int x, int y, int w, int h);

private:
    // Called before a press takes hold. Returns false when a listener
    // deleted the button, which must then not touch itself.
    virtual bool announcePress() { return true; }
    // Called after a release inside, once the button has repainted.
    virtual void announceRelease() = 0;

    JUCE_DECLARE_NON_COPYABLE (PlateButton)
};
