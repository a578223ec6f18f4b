#pragma once

// What the preset manager's two program lists (HvsFile, the library, and
// Plugin_File, the plug-in bank) have in common: rows of one height drawn
// through ROW_box from a first row on, a selected row, and a scroll bar
// whose track repeats a one-row step every 200 ms while pressed, whose thumb
// is dragged and whose rows also step by the wheel. Each list keeps its own
// rows, its own selection rules and its own way of applying a scroll step;
// this class keeps the mechanics they share so the two cannot drift apart.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class ProgramListView : public juce::Component,
                        private juce::Timer
{
public:
    ~ProgramListView() override;

    // Draws one row into a new image.
    virtual juce::Image ROW_box (int row, bool selected) = 0;

    int visibleRows() const noexcept { return rowHeight > 0 ? listHeight / rowHeight : 0; }
    int largestFirstRow() const noexcept { return juce::jmax (0, rowCount - visibleRows()); }

    void resized() override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }   // keys go on to the window

    // Mouse work by position, for the framework's events and for tests.
    virtual void dragTo (int x, int y) = 0;
    void release();
    // One row per wheel event whatever its size: up for a positive delta.
    void wheel (float deltaY);
    virtual void doubleClick() = 0;

    juce::Colour backgroundColour { 0xFF373535 };
    int rowHeight = 34;
    int rowCount;
    int selectedRow = -1;       // position in the list, -1 for none
    int selectedRecord = -1;    // the record the selected row shows, -1 for none
    int repeatDirection = 0;    // 1 up, 0 down
    int thumbHeight = 43, thumbWidth = 36;
    int listWidth = 0, listHeight = 0;
    juce::Image thumbImage;

protected:
    explicit ProgramListView (int rowCount);

    // The background, then the visible rows from firstRow on.
    void paintRows (juce::Graphics& g, int firstRow);
    // Only while the rows do not all fit: works out the rows per pixel of
    // thumb travel and the thumb's top for the scroll position, and draws
    // the scroll bar at barX.
    void paintScrollBar (juce::Graphics& g, int barX, int scrollPosition, float& rowsPerPixel, int& thumbTop);
    // A press at y in the scroll zone, which counts only while the rows do
    // not all fit. On the thumb (its edges excluded) it returns true: a
    // drag follows. Above or below it steps one row that way at once and
    // again every 200 ms until the release.
    bool pressScrollBar (int y, int thumbTop);
    // The scroll position a drag of the thumb to y asks for (not yet
    // clamped), and the rows per pixel it used; nothing while the visible
    // rows leave the thumb no room to travel.
    std::optional<int> thumbDragPosition (int y, float& rowsPerPixel) const;
    // The first row that keeps `row` in view after the selection moved
    // there, one row at a time as the arrow keys move it.
    int firstRowShowing (int row, int firstRow) const noexcept;

private:
    // One row up (-1) or down (+1): the track, its repeat and the wheel.
    virtual void scrollStep (int step) = 0;
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (ProgramListView)
};
