#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"

class HvsGrid;
class QuorelAudioProcessor;

// Told after a selection in a program grid (code 91) and after a secondary
// press (88 on the category column, 90 elsewhere). The listener reads the
// grid's code, selectedProgram and selectedRow.
class GridListener
{
public:
    virtual ~GridListener() {}
    virtual void Action_Grid (HvsGrid* grid) = 0;
};

// The scrolling list of the instrument bank's programs: all 300, or those of
// one category. Each row shows a program in two lines (number, name and
// category; effect codes, arpeggiator mark and tempo) over a strip of the
// program display's picture, with a scroll bar at the right edge. The grid
// only reads the bank, afresh at every paint, so bank edits show at the next
// repaint.
//
// Owners call Initialize, set rowCount, rowHeight and the other settings,
// then Populate, before the grid is shown.
//
// Test entry points: pointerDown (position, modifiers), pointerDrag,
// wheelStep, and RowTextsFor for the texts a row shows.
class HvsGrid : public juce::Component,
                public juce::ChangeListener
{
public:
    static constexpr int selectionCode = 91;
    static constexpr int categoryMenuCode = 88;
    static constexpr int otherMenuCode = 90;

    explicit HvsGrid (QuorelAudioProcessor* processor);
    ~HvsGrid() override;

    // Takes the column widths; clears the selection and scrolls to the top.
    void Initialize (const juce::Array<int>& widths);

    // The settings both owners (the bank panel and the write dialog) give
    // their grid: columns 50, 140, 100, 0 (presses tested against the first
    // two), 14-point text, a 32-pixel scroll bar, no row fill, the white
    // selection highlight, the given row height, and all 300 programs listed.
    void SetUpAsProgramList (int rowHeight);

    // Rebuilds the row list: mode 0 all programs, mode 1 those whose
    // category byte equals `category`, any other mode none. Clears the
    // selection and scrolls to the top; tells no listener.
    void Populate (int mode, int category);

    // Rebuilds the row list with the filter it shows, after the bank changed
    // under it (a receive, a load, a new category), keeping the user's place:
    // the selected program stays selected while the list still shows it, and
    // the list stays scrolled where it was as far as it still reaches. Tells
    // no listener.
    void Refill();

    // Selects a row as a press would (the bool plays no part); a row outside
    // the list is ignored. Does not scroll.
    void Value_Changed (int row, bool unused = false);

    // The program number of a row, plus one, with at least three digits
    // ("001" to "300"); empty for a row outside the list.
    juce::String FormatBANK (int row) const;

    void addListener (GridListener* listener);

    // The texts a row shows; all empty for a row outside the list.
    struct RowTexts
    {
        juce::String number, name, category, arp, tempo, revDly, modFx, preFx;
    };
    RowTexts RowTextsFor (int row) const;

    // Test entry points (the mouse handlers call them).
    void pointerDown (juce::Point<int> position, juce::ModifierKeys modifiers = {});
    void pointerDrag (juce::Point<int> position);
    void wheelStep (float deltaY);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // The first scroll position past which no further rows come into view.
    int lastScrollPosition() const;
    // Rows that fit whole in the grid's height (0 while rowHeight is not set).
    int wholeVisibleRows() const;

    QuorelAudioProcessor* processor;
    KitListenerList<GridListener> listeners;
    int width = 0, height = 0;           // copied by resized
    int selectedRow = -1;                // index into rows, -1 for none
    int rowCount = 0;
    int columnCount = 0;
    int selectedProgram = -1;            // program of the selected row; -1 until a row is chosen
    int code = 0;                        // why the listeners were last told
    juce::Array<int> rows;               // program numbers in display order
    int filterMode = 0;
    int filterCategory = 0;
    int thumbHeight = 31;
    int scrollBarWidth = 18;
    juce::Image rowImage;                // the program display's picture, 516 x 142
    juce::Image thumbImage;              // 14 x 31
    juce::uint32 rowFillColour = 0;      // 0: no fill
    int selectionHighlight = 0;
    int firstVisibleRow = 0;
    int rowHeight = 0;
    float rowsPerPixel = 0.0f;
    int scrollPosition = 0;
    int fontSize = 14;
    juce::Array<int> columnWidths;
    bool rowDragging = false, thumbDragging = false;

private:
    void tellListeners();
    int columnAt (int x) const;
    void scrollTo (int position);
    // The row list's length as far as both rowCount and the list agree, so
    // that an owner's setting never makes a paint read past the list.
    int rowsInList() const { return juce::jmin (rowCount, rows.size()); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvsGrid)
};
