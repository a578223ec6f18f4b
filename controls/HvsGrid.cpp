/*
 * Shows bank programs as a scrolling list of two-line rows and reports presses on them. Populate
 * turns a filter into a list of program numbers; painting, selection and row texts all go from a
 * row index through that list to a program, whose record is read under the processor's state lock.
 * A press stores the selection and the code first and calls the listeners afterwards, since they
 * read those fields. Two offsets are kept: scrollPosition places the thumb, while firstVisibleRow
 * decides which rows are painted and hit.
 */
#include "controls/HvsGrid.h"

#include "controls/KitPicture.h"
#include "engine/PluginProcessor.h"
#include "model/NameTables.h"

namespace
{
// Record bytes a row shows.
constexpr int categoryByte = kRecordCategoryByte;   // 12
constexpr int preFxByte = 232;                       // "PREFX TYPE"
constexpr int modFxByte = 235;                       // "MODFX TYPE"
constexpr int revDlyByte = 239;                      // "REV/DLY TYPE"
constexpr int tempoLowByte = 296;                    // "TEMPO", little-endian
constexpr int arpByte = 298;                         // "ARP OFF/ON"

// An effect code, or nothing for a type past the table.
juce::String effectCode (const char* const (&codes)[kFxTypeCount], int type)
{
    // A type outside the table gives an empty string, which text() then skips, so the table is
    // never read past its end.
    return type >= 0 && type < kFxTypeCount ? juce::String (codes[type]) : juce::String();
}

void text (juce::Graphics& g, const juce::String& s, float size, bool bold, juce::uint32 colour, int x, int baseline)
{
    if (s.isEmpty())
        return;
    g.setFont (juce::Font ("Arial", size, bold ? juce::Font::bold : juce::Font::plain));
    g.setColour (juce::Colour (colour));
    g.drawSingleLineText (s, x, baseline);
}
} // namespace

HvsGrid::HvsGrid (QuorelAudioProcessor* p)
    : processor (p)
{
    // The list is full from the start, but rowCount is still 0, so rowsInList() gives 0 and no row
    // shows or can be hit until Populate runs or an owner sets rowCount.
    for (int i = 0; i < kBankProgramCount; ++i)
        rows.add (i);
    selectedProgram = 0;
    rowImage = KIT_PICTURE (resource_LCD_Comp_display_lcdx_png);
    thumbImage = KIT_PICTURE (resource_HvsGrid_thumb_png);
}

HvsGrid::~HvsGrid() = default;

void HvsGrid::Initialize (const juce::Array<int>& widths)
{
    // The row list and selectedProgram are left as they are; the Populate call that follows
    // rebuilds the one and clears the other.
    selectedRow = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    columnCount = widths.size();
    columnWidths = widths;
}

void HvsGrid::SetUpAsProgramList (int newRowHeight)
{
    Initialize ({ 50, 140, 100, 0 });
    // Has to come after Initialize, which sets the count to 4 from the widths. With 2, columnAt
    // tests only the number and name columns and gives 2 for everything to their right, which
    // pointerDown takes as the category column.
    columnCount = 2;
    rowCount = kBankProgramCount;
    fontSize = 14;
    scrollBarWidth = 32;
    rowFillColour = 0;
    selectionHighlight = 1;
    rowHeight = newRowHeight;
    Populate (0, 0);
}

void HvsGrid::Populate (int mode, int category)
{
    filterMode = mode;
    filterCategory = category;
    selectedRow = -1;
    // No program stays selected that the new list may not show: a secondary
    // press can only ask for a menu after a row of this list was chosen.
    selectedProgram = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    rows.clearQuick();

    if (mode == 0)
    {
        for (int p = 0; p < kBankProgramCount; ++p)
            rows.add (p);
    }
    else if (mode == 1 && processor != nullptr)
    {
        auto& state = processor->midiState;
        // Held across the null test and the whole scan, so the bank that was tested is the one
        // read, provided that code replacing it takes the same lock. Without a bank the list stays
        // empty.
        const juce::ScopedLock sl (state.stateLock);
        if (state.instrumentBank != nullptr)
            for (int p = 0; p < kBankProgramCount; ++p)
                if (state.instrumentBank->recordByte (p, categoryByte) == category)
                    rows.add (p);
    }

    rowCount = rows.size();
    repaint();
}

void HvsGrid::Refill()
{
    // Both values are saved first because Populate resets them.
    const int keptProgram = selectedProgram;
    const int keptPosition = scrollPosition;
    Populate (filterMode, filterCategory);
    // The selection is found again by program number, since a program's row can shift when the
    // filtered list changes. A program that has left the list stays unselected, as Populate left
    // it.
    if (const int row = keptProgram >= 0 ? rows.indexOf (keptProgram) : -1; row >= 0 && row < rowCount)
    {
        selectedRow = row;
        selectedProgram = keptProgram;
    }
    // The old position is limited to the new list: with position 50 kept, 30 rows listed and 10
    // fitting, the grid ends at 20.
    scrollTo (keptPosition);
}

void HvsGrid::Value_Changed (int row, bool)
{
    if (row < 0 || row >= rowCount || row >= rows.size())
        return;
    selectedRow = row;
    selectedProgram = rows.getUnchecked (row);
    code = selectionCode;
    // A listener may delete the grid during the call, so members are touched afterwards only if
    // this pointer still holds.
    juce::Component::SafePointer<HvsGrid> alive (this);
    tellListeners();
    if (alive != nullptr)
        repaint();
}

juce::String HvsGrid::FormatBANK (int row) const
{
    if (row < 0 || row >= rows.size())
        return {};
    return MidiCntrState::FormatProg (rows.getUnchecked (row) + 1);
}

void HvsGrid::addListener (GridListener* listener)
{
    listeners.add (listener);
}

HvsGrid::RowTexts HvsGrid::RowTextsFor (int row) const
{
    RowTexts t;
    if (row < 0 || row >= rowsInList() || processor == nullptr)
        return t;

    const int p = rows.getUnchecked (row);
    t.number = FormatBANK (row);

    auto& state = processor->midiState;
    // Name, category, effects and tempo are all read under one lock, so a row cannot mix values
    // from before and after an edit made under it.
    const juce::ScopedLock sl (state.stateLock);
    if (state.instrumentBank == nullptr)
        return t;
    const auto& bank = *state.instrumentBank;
    t.name = bank.get_ProgramName (p);
    t.category = categoryText (bank.recordByte (p, categoryByte), state.editBuffer.neoModel != 0);
    t.arp = bank.recordByte (p, arpByte) != 0 ? "ARP" : "";
    // The high byte counts 256 each: low 44 and high 1 give 44 + 256 = "300 BPM".
    t.tempo = juce::String (bank.recordByte (p, tempoLowByte) | (bank.recordByte (p, tempoLowByte + 1) << 8)) + " BPM";
    t.revDly = effectCode (revDlyTypeCodes, bank.recordByte (p, revDlyByte));
    t.modFx = effectCode (modFxTypeCodes, bank.recordByte (p, modFxByte));
    t.preFx = effectCode (preFxTypeCodes, bank.recordByte (p, preFxByte));
    return t;
}

int HvsGrid::wholeVisibleRows() const
{
    // A partly visible last row does not count: height 431 with 43-pixel rows gives 10.
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

int HvsGrid::lastScrollPosition() const
{
    return juce::jmax (0, rowCount - wholeVisibleRows());
}

void HvsGrid::tellListeners()
{
    listeners.callLastFirst (this, [this] (GridListener& l) { l.Action_Grid (this); });
}

int HvsGrid::columnAt (int x) const
{
    // Both comparisons are strict, so a pixel exactly on a column border matches neither neighbour
    // and gives columnCount, as does anything past the last tested column. With widths 50 and 140
    // and a count of 2, x 30 gives 0, x 100 gives 1 and x 200 gives 2.
    int start = 0;
    for (int k = 0; k < columnCount; ++k)
    {
        const int w = columnWidths[k];   // 0 past the given widths
        if (start < x && x < start + w)
            return k;
        start += w;
    }
    return columnCount;
}

void HvsGrid::pointerDown (juce::Point<int> p, juce::ModifierKeys modifiers)
{
    // Cleared before the early returns, so a press that hits nothing cannot leave an earlier drag
    // running.
    rowDragging = thumbDragging = false;
    // JUCE asserts when a component that is not on screen grabs the focus.
    if (isShowing())
        grabKeyboardFocus();

    const int w = getWidth();
    if (p.x <= 0 || p.x == w - scrollBarWidth)
        return;
    if (p.x > w - scrollBarWidth)
    {
        // The thumb follows the drag from here; it does not jump to the pointer.
        thumbDragging = true;
        return;
    }
    if (rowHeight <= 0)
        return;   // a grid without a row height has no rows to hit

    rowDragging = true;
    const int listed = rowsInList();
    // With 40-pixel rows and firstVisibleRow 5, a press at y 100 gives 2 + 5 = row 7.
    int row = p.y / rowHeight + firstVisibleRow;
    if (row < 0)
        row = 0;
    // A press below the last row selects that row. In an empty list this yields -1, which means no
    // selection.
    if (row >= listed)
        row = listed - 1;
    selectedRow = row;

    // An empty list selects nothing and reports nothing: no menu may open
    // for a program the list does not show.
    if (listed < 1)
        return;

    juce::Component::SafePointer<HvsGrid> alive (this);
    selectedProgram = rows.getUnchecked (row);
    code = selectionCode;
    // The selection is reported before any menu code, so a listener asked for a menu already knows
    // the program. The grid may be gone after this call, hence the test before going on.
    tellListeners();
    if (alive == nullptr)
        return;
    repaint();

    if (modifiers.isRightButtonDown() || modifiers.isCtrlDown())
    {
        code = columnAt (p.x) == 2 ? categoryMenuCode : otherMenuCode;
        tellListeners();
    }
}

void HvsGrid::scrollTo (int position)
{
    // The wheel can ask for -1 or for one row too many; both are held here. The upper limit is
    // never below 0, so the range is valid for an empty list too.
    position = juce::jlimit (0, lastScrollPosition(), position);
    if (position == scrollPosition)
        return;
    scrollPosition = position;
    // Also brings the painted rows back in line with the thumb after a row drag has moved them
    // apart.
    firstVisibleRow = position;
    repaint();
}

void HvsGrid::pointerDrag (juce::Point<int> p)
{
    const int h = getHeight();
    if (thumbDragging)
    {
        // The thumb's top can travel the height less the thumb itself. A grid no taller than the
        // thumb leaves no travel, and returning then avoids a division by zero below.
        const int track = h - thumbHeight;
        if (track <= 0 || rowHeight <= 0)
            return;
        int position = juce::jmax (0, p.y - thumbHeight);
        // One pixel beyond the track makes up for the cut to a whole number below, so the last row
        // stays reachable; scrollTo removes any excess.
        if (position > track)
            position = track + 1;
        // Height 431, 43-pixel rows and 210 programs give (210 - 10) / 400 = 0.5 rows per pixel,
        // so a pointer at y 231 means 200 pixels and position 100. A list that fits whole gives
        // zero or less, which scrollTo holds at 0.
        rowsPerPixel = (float) (rowCount - h / rowHeight) / (float) track;
        scrollTo ((int) ((float) position * rowsPerPixel));
        return;
    }

    if (rowDragging)
    {
        // Past the edges the list moves one row per drag event; the thumb
        // and the selection stay where they are.
        if (p.y > h)
        {
            firstVisibleRow = juce::jmin (firstVisibleRow + 1, lastScrollPosition());
            repaint();
        }
        else if (p.y < 0 && firstVisibleRow > 0)
        {
            --firstVisibleRow;
            repaint();
        }
    }
}

void HvsGrid::wheelStep (float deltaY)
{
    // One row per event, whatever the wheel's step size.
    if (deltaY < 0.0f)
        scrollTo (scrollPosition + 1);
    else if (deltaY > 0.0f)
        scrollTo (scrollPosition - 1);
}

void HvsGrid::mouseDown (const juce::MouseEvent& e) { pointerDown (e.getPosition(), e.mods); }
void HvsGrid::mouseDrag (const juce::MouseEvent& e) { pointerDrag (e.getPosition()); }
void HvsGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) { wheelStep (wheel.deltaY); }

void HvsGrid::resized()
{
    width = getWidth();
    height = getHeight();
}

void HvsGrid::paint (juce::Graphics& g)
{
    if (rowHeight <= 0)
        return;

    const int W = getWidth(), H = getHeight(), S = scrollBarWidth, R = rowHeight, F = fontSize;
    const int V = H / R;
    const int B = W - S - 21;

    // Strips fill every whole row position, even where the list is shorter, so an empty list still
    // shows its background.
    for (int i = 0; i < V; ++i)
    {
        g.drawImage (rowImage, 0, R * i, B, R, 40, 40, B, R);
        g.setColour (juce::Colour (0xff7a7a7a));
        // One pixel taller than the row, so that neighbouring frames share a line instead of
        // doubling it.
        g.drawRect (0, R * i, B, R + 1, 1);
    }

    const int listed = rowsInList();
    const int fillWidth = columnWidths[0] + columnWidths[1] + columnWidths[2] + 4;
    for (int i = 0; i < juce::jmin (V, listed); ++i)
    {
        const int row = firstVisibleRow + i;
        // Ends the loop at the list's end: 5 rows listed and firstVisibleRow 3 draw two rows.
        if (row < 0 || row >= listed)
            break;
        const auto t = RowTextsFor (row);
        const int y = R * i;
        // Baselines of the two text lines: font size 14 puts them 16 and 30 pixels below the row's
        // top, so a row must be higher than that to hold both.
        const int line1 = y + F + 2, line2 = y + F + 16;
        const float big = (float) (F + 2), mid = (float) F, small = (float) (F - 4);

        if (row == selectedRow)
        {
            if (selectionHighlight != 0)
            {
                g.setColour (juce::Colour (0xeeffffff));
                g.fillRect (0, y, B, R + 1);
                g.setColour (juce::Colour (0xee000000));
                g.drawRect (0, y, B, R + 1, 1);
            }
            text (g, t.number, big, true, 0xff893b08, 7, line1);
            text (g, t.name, big, true, 0xff000000, 36, line1);
            text (g, t.category, mid, true, 0xff002d66, 210, line1);
            text (g, t.revDly, small, true, 0xff6a6a6a, 40, line2);
            text (g, t.modFx, small, true, 0xff6a6a6a, 80, line2);
            text (g, t.preFx, small, true, 0xff6a6a6a, 120, line2);
            text (g, t.arp, small, true, 0xff6a6a6a, 160, line2);
            text (g, t.tempo, small, true, 0xff6a6a6a, 220, line2);
        }
        else
        {
            if (rowFillColour != 0)
            {
                g.setColour (juce::Colour (rowFillColour));
                g.fillRect (0, y, fillWidth, R - 1);
            }
            text (g, t.number, big, false, 0xffecb613, 7, line1);
            text (g, t.name, big, true, 0xffffffff, 36, line1);
            text (g, t.category, mid, false, 0xff8bb5e2, 210, line1);
            text (g, t.revDly, small, false, 0xffca9af5, 40, line2);
            text (g, t.modFx, small, false, 0xffe7f39c, 80, line2);
            text (g, t.preFx, small, false, 0xffd3a0ef, 120, line2);
            text (g, t.arp, small, false, 0xffe18324, 160, line2);
            text (g, t.tempo, small, false, 0xff51c7ff, 220, line2);
        }
    }

    // Scroll bar.
    const int track = H - thumbHeight;
    // The same ratio as in pointerDrag, worked out again because the list or the size may have
    // changed. Dividing scrollPosition by it below reverses the drag: position 100 at 0.5 puts the
    // thumb at y 200.
    rowsPerPixel = track != 0 ? (float) (rowCount - V) / (float) track : 0.0f;
    g.setColour (juce::Colour (rowFillColour));
    // A rowFillColour of 0 is fully transparent, so this fill then leaves no mark.
    g.fillRect (W - S, 0, S - 2, R * V);
    if (R * rowCount > R * V)
    {
        const juce::Rectangle<float> bar ((float) (W - S), 0.0f, (float) (S - 2), (float) (R * V));
        g.setColour (juce::Colour (0xff1f2224));
        g.fillRoundedRectangle (bar, 2.0f);
        g.setColour (juce::Colour (0x55808040));
        g.drawRoundedRectangle (bar, 2.0f, 1.0f);
        if (rowsPerPixel > 0.0f)
        {
            g.setOpacity ((float) 0xcc / (float) 0xff);
            g.drawImage (thumbImage, W - S + S / 18, (int) ((float) scrollPosition / rowsPerPixel), S, thumbHeight,
                         0, 0, 18, 31);
            g.setOpacity (1.0f);
        }
    }
}
