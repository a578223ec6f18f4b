#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <limits>

// The zoom and resize corner at the editor panel's bottom right: the left
// part (up to x 37) shows the zoom percentage and asks for the zoom menu,
// the right part is a grip that drags the editor panel's height. The main
// window listens, reads code and newHeight, and writes zoomPercent back.
class CorButton : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    CorButton();
    ~CorButton() override;

    // Codes of the change message.
    static constexpr int dragStart = 320;
    static constexpr int dragging = 321;
    static constexpr int dragEnd = 322;
    static constexpr int percentClick = 323;

    // Modes.
    static constexpr int idle = 0;
    static constexpr int resizeArmed = 99;
    static constexpr int deadColumn = 97;

    static constexpr int percentRight = 37;   // the percentage zone is x 0-37
    static constexpr int gripLeft = 39;       // the resize cursor from here on

    int code = 0;
    int newWidth = 0, newHeight = 0;
    int startWidth = 0, startHeight = 0;      // written by the editor panel at every layout
    int pressX = 0, pressY = 0;
    // The panel's size and the corner's place when the grip was pressed. The
    // panel rewrites startWidth and startHeight at every layout, and the
    // corner rides on the panel's bottom edge as it grows: a request is the
    // size at the press plus the pointer's travel since, measured where the
    // panel stands still, or each step of a drag would be counted again.
    int pressWidth = 0, pressHeight = 0;
    juce::Point<int> pressOrigin;
    int lastWidth = std::numeric_limits<int>::min(), lastHeight = std::numeric_limits<int>::min();
    int dx = 0, dy = 0;
    int mode = idle;
    juce::Image image;        // 50 x 14
    juce::Image smallImage;   // 14 x 14
    int zoomPercent = 100;

    // Mouse, in the corner's own pixels at the moment of the event; the
    // framework's events and the tests both come through here.
    void moveOver (int x);
    void pressAt (int x, float y);
    void dragTo (int x, float y);
    void release();

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void report (int newCode);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorButton)
};
