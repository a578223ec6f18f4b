/*
 * Draws the plug-in bank as a scrolling list, moves it by wheel, thumb or drag, and reports
 * presses to its listeners. A press goes through pressAt to Value_Changed, which stores the row
 * and its record, scrolls the row into view and announces code 65. ShowCurrentProgram selects
 * without announcing, to follow the host's own choice. firstRow, scrollPosition and previousScroll
 * describe one scroll state and must change together. Bank data shared with other threads is
 * touched under the controller state's lock.
 */
#include "library/Plugin_File.h"

#include "engine/PluginProcessor.h"
#include "library/ProgramListRow.h"
#include "model/NameTables.h"

Plugin_File::Plugin_File (QuorelAudioProcessor* p)
    : ProgramListView (kBankProgramCount), processor (p)
{
    for (int i = 0; i < rowCount; ++i)
        rowMap.add (i);
}

Plugin_File::~Plugin_File() = default;

void Plugin_File::addListener (PlugFileListener* listener)
{
    listeners.add (listener);
}

void Plugin_File::announce (int code)
{
    listeners.callLastFirst (this, [code] (PlugFileListener& l) { l.Action_PlugClick (code, 0); });
}

void Plugin_File::setFirstRow (int row)
{
    firstRow = row;
    // The thumb is painted from scrollPosition and the next wheel step counts from it, so both
    // must follow the row or the list would jump back.
    scrollPosition = previousScroll = row;
}

void Plugin_File::scrollBy (int step)
{
    scrollPosition += step;
    if (scrollPosition == previousScroll)
        return;

    scrollPosition = juce::jlimit (0, largestFirstRow(), scrollPosition);
    previousScroll = scrollPosition;
    firstRow = scrollPosition;
    repaint();
}

void Plugin_File::Value_Changed (int row, bool)
{
    if (row < 0 || row >= rowCount)
        return;

    selectedRow = row;
    selectedRecord = recordOfRow (row);

    const int first = firstRowShowing (row, firstRow);
    if (first != firstRow)
        setFirstRow (first);

    announce (selectionCode);
    repaint();
}

void Plugin_File::ShowCurrentProgram()
{
    if (processor == nullptr)
        return;

    int n = 0;
    {
        const juce::ScopedLock sl (processor->midiState.stateLock);
        if (processor->midiState.currentHostProgram < 0)
            processor->midiState.currentHostProgram = 0;
        n = processor->midiState.currentHostProgram;
    }

    if (rowCount < 1 || n >= rowCount || selectedRow == n)
        return;

    selectedRow = n;
    selectedRecord = recordOfRow (n);
    // With 10 visible rows, program 8 leaves the list at the top (9 > 8), while program 9 becomes
    // the first row, unless that lies past the largest first row.
    setFirstRow (visibleRows() - 1 > n ? 0 : juce::jmin (n, largestFirstRow()));
    repaint();
}

void Plugin_File::Add_From_Program_Bank (const Bank_Program* bank)
{
    if (bank == nullptr || processor == nullptr)
        return;

    // The records are laid out before the lock, which the audio and MIDI
    // threads take too: under it, three block copies.
    ByteArray blocks[kBankBlockCount];
    for (int block = 0; block < kBankBlockCount; ++block)
    {
        blocks[block].resize (kBankBlockSize);
        bank->copyRecords (block * kBankBlockProgramCount, kBankBlockProgramCount, blocks[block].getRawDataPointer());
    }
    // One lock spans all the blocks, so another thread taking it never sees a bank that is half
    // old and half new.
    const juce::ScopedLock sl (processor->midiState.stateLock);
    auto& pluginBank = *processor->midiState.pluginBank;
    for (int block = 0; block < kBankBlockCount; ++block)
        pluginBank.setBankData (block, blocks[block]);
}

juce::Image Plugin_File::ROW_box (int row, bool selected)
{
    const int record = recordOfRow (row);
    juce::String name;
    int category = 0;
    bool neo = false;

    if (processor != nullptr)
    {
        // Only copies are taken under the lock; the drawing comes after its release, so other
        // threads wait briefly. The edit buffer's model, not the record, picks the category names
        // for every row.
        const juce::ScopedLock sl (processor->midiState.stateLock);
        const auto& bank = *processor->midiState.pluginBank;
        name = bank.get_ProgramName (record);
        category = bank.recordByte (record, kRecordCategoryByte);
        neo = processor->midiState.editBuffer.neoModel != 0;
    }

    return ProgramListRow::draw (contentWidth, rowHeight, row + 1, name, categoryText (category, neo), selected);
}

void Plugin_File::paint (juce::Graphics& g)
{
    paintRows (g, firstRow);
    paintScrollBar (g, contentWidth + thumbWidth / 18, scrollPosition, trackRatio, thumbY);
}

void Plugin_File::pressAt (int x, int y, bool secondary)
{
    listDrag = thumbDrag = false;
    pressX = x;
    pressY = y;
    const int listZoneEnd = contentWidth - 30;

    if (x > 0 && x < listZoneEnd)
    {
        listDrag = true;
        const int row = juce::jmax (0, y / rowHeight + firstRow);
        selectedRow = row < rowCount ? row : rowCount - 1;
        Value_Changed (selectedRow);
        repaint();

        // Value_Changed has already announced 65, so the row is selected when this second code
        // arrives. With the default widths, x 180 to 211 gives 88 and a smaller x gives 90.
        if (secondary)
            announce (x >= columnWidths[1] ? secondaryRightCode : secondaryLeftCode);
        return;
    }

    if (x > listZoneEnd)
        thumbDrag = pressScrollBar (y, thumbY);
}

void Plugin_File::dragTo (int, int y)
{
    if (thumbDrag)
    {
        const auto value = thumbDragPosition (y, trackRatio);
        if (value && *value != previousScroll)
        {
            scrollPosition = previousScroll = juce::jlimit (0, largestFirstRow(), *value);
            firstRow = scrollPosition;
            repaint();
        }
        return;
    }

    if (listDrag)
    {
        // A drag past an edge moves the list at most one row per mouse event, or back to the top
        // if the selected row fits there; the selection stays.
        if (y > listHeight)
            setFirstRow (selectedRow >= visibleRows() - 1 ? juce::jmin (firstRow + 1, largestFirstRow()) : 0);
        else if (y < 0 && firstRow > 0)
            setFirstRow (juce::jmin (firstRow - 1, largestFirstRow()));
        else
            return;
        repaint();
    }
}

void Plugin_File::doubleClick()
{
    listeners.callLastFirst (this, [] (PlugFileListener& l) { l.Action_PlugDblClick (0, 0); });
}

void Plugin_File::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    // Ctrl with the left button counts as a secondary press on every platform; isPopupMenu alone
    // covers that only on macOS.
    pressAt (e.x, e.y, e.mods.isPopupMenu() || e.mods.isCtrlDown());
}
