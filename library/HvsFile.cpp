/*
 * Keeps a scrolling, selectable list in step with the library store it owns. Populate_Lib turns
 * LIB into rows, an array from view position to record index, and drops the selection;
 * keepSelected can restore it afterwards. selectedRow is a position in rows while selectedRecord
 * is an index in LIB, so the two are set together. Banks are first staged in m_Lib by
 * Add_From_File_Bank and enter LIB through from_m_Lib_to_LIB.
 */
#include "library/HvsFile.h"

#include "engine/PluginProcessor.h"
#include "library/ProgramListRow.h"
#include "model/NameTables.h"

// The processor may be null: banks are then read without a lock, and category texts are asked for
// with neo false.
HvsFile::HvsFile (QuorelAudioProcessor* p)
    : ProgramListView (0), processor (p)
{
}

HvsFile::~HvsFile() = default;

void HvsFile::addListener (HvsFileListener* listener)
{
    listeners.add (listener);
}

void HvsFile::announce (int code, int value)
{
    listeners.callLastFirst (this, [code, value] (HvsFileListener& l) { l.Action_LibClick (code, value); });
}

// ---- Store operations ------------------------------------------------------------------

void HvsFile::Add_From_File_Bank (Bank_Program* bank, int first, int count)
{
    if (bank == nullptr)
    {
        store.m_Lib.clear();
        return;
    }

    // The instrument bank is written on the MIDI input thread: its records
    // are copied in one short hold of the lock and listed from the copy.
    if (processor != nullptr)
    {
        Bank_Program copy (bank->name, bank->neo != 0);
        // Sized before the lock is taken, so the MIDI thread never waits for this allocation and
        // copyRecords has room to write through the raw pointer.
        copy.data.resize (kBankDataSize);
        {
            const juce::ScopedLock sl (processor->midiState.stateLock);
            bank->copyRecords (0, kBankProgramCount, copy.data.getRawDataPointer());
        }
        store.Add_From_File_Bank (copy, first, count);
    }
    else
    {
        store.Add_From_File_Bank (*bank, first, count);
    }
}

void HvsFile::from_m_Lib_to_LIB (bool append)
{
    if (store.from_m_Lib_to_LIB (append))
        Populate_Lib (0);
}

void HvsFile::addItem (const juce::String& name, const juce::MemoryBlock& record)
{
    const int added = store.addItem (name, record);
    Populate_Lib (viewMode);

    // A negative index means no new record, and in a category view a record of another category
    // has no row to select.
    if (added < 0 || (viewMode == 1 && store.LIB.category (added) != viewCategory))
        return;

    // Must follow Populate_Lib, which clears the selection. Listeners therefore get 202 first,
    // then 201.
    selectedRow = rowCount - 1;
    selectedRecord = rows[selectedRow];
    // The new program is the last row: show it, wherever the list was.
    setTopRow (largestFirstRow());
    announce (selectionCode, selectedRecord);
}

void HvsFile::removeRecord (int index)
{
    store.removeRecord (index);
    Populate_Lib (viewMode);
}

// Changes the store only; rows and selection stay as they are until the next Populate_Lib.
void HvsFile::renameRecord (int index, const juce::String& name, int category)
{
    store.renameRecord (index, name, category);
}

void HvsFile::clearLibrary()
{
    store.clear();
    Populate_Lib (0);
}

void HvsFile::Save_As_Library_File (FileMan::SaveCallback done, FileMan::Runner runWrite)
{
    // A runner may start the write after this list is deleted. The SafePointer is null by then,
    // and the write fails with a reason instead of touching a dead store.
    juce::Component::SafePointer<HvsFile> self (this);
    fileDialogs.SaveWithDialog (104, "Untitled",
                                [self] (const juce::File& file)
                                {
                                    return self != nullptr ? self->store.Save_Library_File (file)
                                                           : juce::Result::fail ("the library was closed");
                                },
                                [done] (const FileMan::SaveResult& result)
                                {
                                    if (done)
                                        done (result);
                                },
                                std::move (runWrite));
}

void HvsFile::loadDefaultLibrary (const juce::MemoryBlock& fileBytes, DefaultLibrary::Stamp readFrom)
{
    if (store.loadDefaultLibrary (fileBytes, readFrom))
        Populate_Lib (0);
}

// ---- View -------------------------------------------------------------------------------

bool HvsFile::hasValidSelection() const noexcept
{
    // The record is checked against LIB as well, because store is public and can shrink without
    // the rows being rebuilt.
    return rowCount > 0 && selectedRecord >= 0 && selectedRecord < store.LIB.count();
}

void HvsFile::Populate_Lib (int mode)
{
    viewMode = mode;
    selectedRow = -1;
    selectedRecord = -1;
    scrollValue = 0;
    lastAppliedScroll = 0;
    topRow = 0;
    rows.clearQuick();

    // Ascending order keeps an appended record last. With categories 2, 0, 2 and viewCategory 2,
    // mode 1 gives rows 0 and 2.
    for (int i = 0; i < store.LIB.count(); ++i)
        if (mode != 1 || store.LIB.category (i) == viewCategory)
            rows.add (i);

    rowCount = rows.size();
    store.recount();
    repaint();
    // Announced last, so listeners that read the rows or counts find the new ones.
    announce (rebuiltCode, 100);
}

void HvsFile::keepSelected (int record, int firstRow)
{
    const int row = rows.indexOf (record);
    if (record < 0 || row < 0)
        return;

    selectedRow = row;
    selectedRecord = record;
    // The first row may lie anywhere that keeps the selected row in view. With row 12, 10 visible
    // rows and largestFirstRow() at 30, the limits are 3 and 12: a firstRow of 0 becomes 3, and 20
    // becomes 12. The inner jmax keeps the upper limit from falling below the lower one.
    const int lastFirst = juce::jmin (row, largestFirstRow());
    const int firstFirst = juce::jmax (0, row - visibleRows() + 1);
    setTopRow (juce::jlimit (firstFirst, juce::jmax (firstFirst, lastFirst), firstRow));
}

// Does no limiting, so the row passed in must already be one the list may start at.
void HvsFile::setTopRow (int row)
{
    topRow = row;
    scrollValue = row;
    lastAppliedScroll = row;
    repaint();
}

void HvsFile::requestScroll (int value)
{
    // The range is negative when the rows do not fill the view (8 rows with room for 10 give -2),
    // and jlimit needs its limits in order.
    const int range = scrollRange();
    if (range < 1)
        return;
    setTopRow (juce::jlimit (0, range, value));
}

void HvsFile::Value_Changed (int row, bool)
{
    if (row < 0 || row >= rowCount)
        return;

    selectedRow = row;
    selectedRecord = rows[row];

    const int top = firstRowShowing (row, topRow);
    if (top != topRow)
        setTopRow (top);

    announce (selectionCode, selectedRecord);
    repaint();
}

// The number drawn is the view position, so a category view also counts from 1. The row must
// exist: juce::Array returns 0 for an index out of range, which would draw record 0.
juce::Image HvsFile::ROW_box (int row, bool selected)
{
    const int record = rows[row];
    const bool neo = processor != nullptr && processor->midiState.editBuffer.neoModel != 0;
    return ProgramListRow::draw (rowWidth, rowHeight, row + 1, store.LIB.NAME (record),
                                 categoryText (store.LIB.category (record), neo), selected);
}

juce::String HvsFile::emptyText() const
{
    if (rowCount > 0)
        return {};

    const auto howToAdd = "LOAD adds programs from files, from the instrument's banks or from the preset bank.\n\n"
                          "ADD CURRENT adds the program you are editing.";

    if (store.LIB.isEmpty())
        return juce::String ("The library is empty.\n\n") + howToAdd;

    const bool neo = processor != nullptr && processor->midiState.editBuffer.neoModel != 0;
    return "No program of the category " + categoryText (viewCategory, neo) + " is in the library.\n\n"
         + "Choose All to see every program.";
}

void HvsFile::paint (juce::Graphics& g)
{
    paintRows (g, topRow);
    paintScrollBar (g, rowWidth + 2, scrollValue, rowsPerPixel, thumbTop);

    if (rowCount == 0)
    {
        juce::AttributedString text;
        text.append (emptyText(), juce::Font (15.0f), juce::Colour (0xFFCCCCCC));
        text.setJustification (juce::Justification::centred);
        text.setWordWrap (juce::AttributedString::byWord);
        text.draw (g, juce::Rectangle<int> (20, 0, juce::jmax (40, rowWidth - 40), juce::jmax (40, listHeight)).toFloat());
    }
}

// ---- Mouse ------------------------------------------------------------------------------

void HvsFile::pressAt (int x, int y)
{
    rowPress = thumbPress = false;
    // With the default width of 302, x from 1 to 271 presses a row and x above 272 the scroll bar;
    // 272 itself does neither.
    const int rowZoneEnd = rowWidth - 30;

    if (x > 0 && x < rowZoneEnd)
    {
        rowPress = true;
        if (rowCount > 0)
        {
            // Whole rows above y are added to the first visible one: if rowHeight were 30, y = 65
            // with topRow 5 would give 2 + 5 = 7. A press below the last row selects the last.
            selectedRow = juce::jlimit (0, rowCount - 1, y / rowHeight + topRow);
            selectedRecord = rows[selectedRow];
            repaint();
            announce (selectionCode, selectedRecord);
        }
        return;
    }

    if (x > rowZoneEnd)
        thumbPress = pressScrollBar (y, thumbTop);
}

void HvsFile::dragTo (int, int y)
{
    if (thumbPress)
    {
        if (const auto position = thumbDragPosition (y, rowsPerPixel))
            requestScroll (*position);
        return;
    }

    // Dragging past an edge scrolls one row per drag event and leaves the selection alone. Without
    // the range test, jmin could return a negative top row for a short list.
    if (rowPress && scrollRange() >= 1)
    {
        if (y > listHeight)
            setTopRow (juce::jmin (topRow + 1, scrollRange()));
        else if (y < 0)
            setTopRow (juce::jmax (topRow - 1, 0));
    }
}

void HvsFile::doubleClick()
{
    // The zeros carry no row; a listener finds the program in selectedRecord, set by the press
    // before.
    listeners.callLastFirst (this, [] (HvsFileListener& l) { l.Action_LibDblClick (0, 0); });
}

void HvsFile::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    pressAt (e.x, e.y);
}
