/*
 * Draws fixed-height rows and a scroll bar, and turns mouse input into one-row steps or drag
 * positions. Track presses, their timer repeat and the wheel all end in the subclass's scrollStep;
 * drags and double clicks go to its own handlers. The row arithmetic rests on listHeight, which
 * resized() sets, so no row counts as visible before the first layout.
 */
#include "library/ProgramListView.h"

#include "library/ProgramListRow.h"

ProgramListView::ProgramListView (int rows)
    : rowCount (rows), thumbImage (ProgramListRow::thumbImage())
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
}

ProgramListView::~ProgramListView()
{
    // The subclass part is already gone here, so no further tick may reach its scrollStep.
    stopTimer();
}

void ProgramListView::paintRows (juce::Graphics& g, int firstRow)
{
    g.fillAll (backgroundColour);

    // Only whole rows are drawn: a height of 400 with rows of 34 gives 11 rows, and the last 26
    // pixels stay background.
    for (int i = 0; i < visibleRows() && firstRow + i < rowCount; ++i)
        g.drawImageAt (ROW_box (firstRow + i, firstRow + i == selectedRow), 0, i * rowHeight);
}

void ProgramListView::paintScrollBar (juce::Graphics& g, int barX, int scrollPosition, float& rowsPerPixel,
                                      int& thumbTop)
{
    if (rowCount <= visibleRows())
        return;

    // With 300 rows and a height of 374, 11 rows show and the ratio is 289 / 331, so position 100
    // puts the thumb at 114. The jmax avoids a division by zero when the list is no taller than
    // the thumb.
    rowsPerPixel = (float) (rowCount - visibleRows()) / (float) juce::jmax (1, listHeight - thumbHeight);
    thumbTop = rowsPerPixel > 0.0f ? (int) ((float) scrollPosition / rowsPerPixel) : 0;
    ProgramListRow::drawScrollBar (g, barX, listHeight, thumbTop, thumbImage);
}

bool ProgramListView::pressScrollBar (int y, int thumbTop)
{
    if (rowCount <= visibleRows())
        return false;

    if (y > thumbTop && y < thumbTop + thumbHeight)
        return true;

    if (y < thumbTop)
        repeatDirection = 1;
    else if (y > thumbTop + thumbHeight)
        repeatDirection = 0;
    else
        return false;   // exactly on the thumb's top or bottom edge

    // Reads repeatDirection, which therefore has to be set first.
    timerCallback();   // the first step at once, then the repeat
    startTimer (200);
    return false;
}

std::optional<int> ProgramListView::thumbDragPosition (int y, float& rowsPerPixel) const
{
    const int travel = visibleRows() * rowHeight - thumbHeight;
    if (travel <= 0)
        return std::nullopt;

    // The pointer holds the thumb 20 pixels above its bottom.
    const int pos = juce::jlimit (0, travel + 1, y - thumbHeight + 20);
    rowsPerPixel = (float) (rowCount - visibleRows()) / (float) travel;
    return (int) ((float) pos * rowsPerPixel);
}

int ProgramListView::firstRowShowing (int row, int firstRow) const noexcept
{
    // With 11 visible rows, moving from row 15 to 16 with first row 5 gives 6. Moving up to row 9
    // gives 0, since that row fits on the first page.
    const int v = visibleRows();
    if (firstRow > row)
        return v - 1 > row ? 0 : juce::jmin (row, largestFirstRow());
    if (row >= firstRow + v)
        return v - 1 > row ? 0 : juce::jmin (firstRow + 1, largestFirstRow());
    return firstRow;
}

void ProgramListView::timerCallback()
{
    scrollStep (repeatDirection == 1 ? -1 : 1);
}

void ProgramListView::release()
{
    stopTimer();
}

void ProgramListView::wheel (float deltaY)
{
    // A zero delta would otherwise count as a step down.
    if (rowCount <= visibleRows() || deltaY == 0.0f)
        return;
    scrollStep (deltaY > 0.0f ? -1 : 1);
}

void ProgramListView::resized()
{
    listWidth = getWidth();
    listHeight = getHeight();
}

void ProgramListView::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.x, e.y);
}

void ProgramListView::mouseUp (const juce::MouseEvent&)
{
    release();
}

void ProgramListView::mouseDoubleClick (const juce::MouseEvent&)
{
    doubleClick();
}

void ProgramListView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& details)
{
    wheel (details.deltaY);
}
