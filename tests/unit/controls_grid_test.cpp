// The program grid: filtering, presses and their codes, scrolling by thumb,
// edge drag and wheel, the texts of a row and what the paint shows.

#include "kit_processor_fixture.h"

#include "controls/HvsGrid.h"

#include <vector>

using namespace kittest;

namespace
{
// Drives the program grid through pointer, wheel and selection calls and checks the rows,
// selection, scroll fields, texts and pixels that result. Populate and Refill build the list that
// maps rows to programs; a press or Value_Changed turns a row into the selected program and
// reports it to the listeners as a code. The tests edit bank bytes first and then rebuild the
// list. The recorder copies code and program inside the callback, because the grid holds one code
// at a time and a single press can send two.
struct GridRecorder : GridListener
{
    std::vector<int> codes;
    std::vector<int> programs;
    void Action_Grid (HvsGrid* g) override
    {
        codes.push_back (g->code);
        programs.push_back (g->selectedProgram);
    }
};

const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
const auto controlKey = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
} // namespace

struct HvsGridTest : KitProcessorFixture
{
    // The fixture is a base class, so its processor exists before this member is initialised from
    // it.
    HvsGrid grid { &processor };
    GridRecorder recorder;

    // As the bank panel has it: rows of 34, ten of them visible.
    void SetUp() override
    {
        // Gives the grid its row height, without which presses are ignored. The tests that never
        // call Populate rely on all 300 programs being listed after this setup.
        grid.SetUpAsProgramList (34);
        // Later tests take their numbers from this size: the scroll bar's left edge is at 336 - 32
        // = 304, and 340 / 34 gives the ten visible rows.
        grid.setBounds (34, 120, 336, 340);
        grid.addListener (&recorder);
    }
};

TEST_F (HvsGridTest, PopulateListsAllOneCategoryOrNoneAndClearsTheSelection)
{
    setAllCategories (7);
    for (int p : { 3, 10, 299 })
        setBytes (p, { { kRecordCategoryByte, 2 } });

    // Sets a selection and a scroll offset first, so the cases prove that Populate resets them and
    // does not just find them clear.
    grid.Value_Changed (5);
    grid.wheelStep (-1.0f);
    recorder.codes.clear();

    struct Case { int mode, category; std::vector<int> firstRows; int count; };
    // Mode 0 lists the whole bank, mode 1 a single category and mode 2 nothing. Three programs
    // were moved to category 2, so category 7 keeps 300 - 3 = 297.
    const Case cases[] = { { 0, 0, { 0, 1, 2 }, 300 }, { 1, 2, { 3, 10, 299 }, 3 }, { 1, 7, { 0, 1, 2 }, 297 },
                           { 1, 5, {}, 0 }, { 2, 0, {}, 0 } };
    for (const auto& c : cases)
    {
        grid.Populate (c.mode, c.category);
        EXPECT_EQ (grid.rowCount, c.count) << c.mode << "/" << c.category;
        EXPECT_EQ (grid.rows.size(), c.count);
        for (size_t i = 0; i < c.firstRows.size(); ++i)
            EXPECT_EQ (grid.rows[(int) i], c.firstRows[i]);
        EXPECT_EQ (grid.filterMode, c.mode);
        EXPECT_EQ (grid.filterCategory, c.category);
        EXPECT_EQ (grid.selectedRow, -1);
        EXPECT_EQ (grid.selectedProgram, -1);
        EXPECT_EQ (grid.firstVisibleRow, 0);
        EXPECT_EQ (grid.scrollPosition, 0);
    }
    EXPECT_TRUE (recorder.codes.empty()) << "Populate tells no listener";
}

TEST_F (HvsGridTest, RefillKeepsTheSelectedProgramAndTheScrollWhereTheyStillApply)
{
    // All of category 2 but programs 0-4: a list of 295.
    setAllCategories (2);
    for (int p = 0; p < 5; ++p)
        setBytes (p, { { kRecordCategoryByte, 6 } });
    grid.Populate (1, 2);
    // Programs 0 to 4 are not listed, so each row holds the program five higher: 145 + 5 = 150.
    grid.Value_Changed (145);   // program 150
    // One row per event gives position 140, well short of the last page at 295 - 10 = 285, so no
    // clamping is involved yet.
    for (int i = 0; i < 140; ++i)
        grid.wheelStep (-1.0f);
    const int position = grid.scrollPosition;
    ASSERT_EQ (position, 140);
    recorder.codes.clear();

    // The bank changed under the list (program 20 re-categorised): the user
    // keeps their place; program 150 is one row higher now.
    setBytes (20, { { kRecordCategoryByte, 6 } });
    grid.Refill();
    EXPECT_EQ (grid.rowCount, 294);
    EXPECT_EQ (grid.selectedProgram, 150);
    // Six programs before 150 are now absent, 0 to 4 and 20, so its row is 150 - 6 = 144. The
    // selection follows the program, not the row number.
    EXPECT_EQ (grid.selectedRow, 144);
    EXPECT_EQ (grid.scrollPosition, position);
    EXPECT_EQ (grid.firstVisibleRow, position);

    // The selected program leaves the list: nothing stays selected. The
    // list shrinks below the scroll position: it scrolls as far as it reaches.
    setAllCategories (6);
    for (int p : { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 })
        setBytes (p, { { kRecordCategoryByte, 2 } });
    grid.Refill();
    EXPECT_EQ (grid.rowCount, 12);
    EXPECT_EQ (grid.selectedRow, -1);
    EXPECT_EQ (grid.selectedProgram, -1);
    // Twelve rows with ten visible leave 12 - 10 = 2 as the last position, so the old 140 has to
    // come down.
    EXPECT_EQ (grid.scrollPosition, grid.lastScrollPosition());
    EXPECT_EQ (grid.filterMode, 1);
    EXPECT_EQ (grid.filterCategory, 2);
    EXPECT_TRUE (recorder.codes.empty()) << "Refill tells no listener";
}

TEST_F (HvsGridTest, PressSelectsTheRowUnderThePointer)
{
    // A press counts from this field, so it can be set without scrollPosition: y 34 is slot 1,
    // giving row 4 + 1 = 5, and y 339 is slot 9, giving row 13.
    grid.firstVisibleRow = 4;
    struct Case { int x, y, row; };
    const Case cases[] = { { 10, 0, 4 }, { 10, 33, 4 }, { 10, 34, 5 }, { 300, 339, 13 }, { 1, 100, 6 } };
    for (const auto& c : cases)
    {
        recorder.codes.clear();
        grid.pointerDown ({ c.x, c.y });
        EXPECT_EQ (grid.selectedRow, c.row) << c.x << "," << c.y;
        // The list is unfiltered, so row and program numbers agree here.
        EXPECT_EQ (grid.selectedProgram, c.row);
        EXPECT_EQ (recorder.codes, std::vector<int> { 91 });
        EXPECT_TRUE (grid.rowDragging);
    }
}

TEST_F (HvsGridTest, PressesOnTheEdgeAndTheScrollBar)
{
    // x = 0 and the scroll bar's left edge do nothing; right of it starts a
    // thumb drag without selecting.
    for (int x : { 0, -3, 336 - 32 })
    {
        grid.pointerDown ({ x, 50 });
        EXPECT_FALSE (grid.rowDragging || grid.thumbDragging) << x;
    }
    // x 305 is the first column that starts a thumb drag. At y 50 the pointer is below the
    // 31-pixel thumb at the top, so the press need not hit the thumb itself.
    grid.pointerDown ({ 336 - 31, 50 });
    EXPECT_TRUE (grid.thumbDragging);
    EXPECT_EQ (grid.selectedRow, -1);
    EXPECT_TRUE (recorder.codes.empty());
}

TEST_F (HvsGridTest, PressBelowTheLastRowSelectsTheLastRow)
{
    setAllCategories (0);
    setBytes (8, { { kRecordCategoryByte, 4 } });
    setBytes (9, { { kRecordCategoryByte, 4 } });
    grid.Populate (1, 4);
    // y 300 falls in slot 8, but the list has two rows, so the press is brought back to row 1,
    // which holds program 9.
    grid.pointerDown ({ 100, 300 });
    EXPECT_EQ (grid.selectedRow, 1);
    EXPECT_EQ (grid.selectedProgram, 9);
}

TEST_F (HvsGridTest, SecondaryPressReportsSelectionThenTheColumnsCode)
{
    // Columns 50 and 140 are tested; x = 50 lies in neither and counts as
    // the category column, as does everything from 190 to the scroll bar.
    struct Case { int x; juce::ModifierKeys mods; int second; };
    const Case cases[] = { { 10, rightButton, 90 }, { 49, rightButton, 90 }, { 50, rightButton, 88 },
                           { 51, controlKey, 90 },  { 189, controlKey, 90 }, { 190, controlKey, 88 },
                           { 300, rightButton, 88 } };
    for (const auto& c : cases)
    {
        recorder.codes.clear();
        // 70 / 34 = 2, hence program 2 below. A press with the control key counts as a secondary
        // press just like the right button.
        grid.pointerDown ({ c.x, 70 }, c.mods);
        // The order matters: the selection goes out first, so a listener acting on the second code
        // already finds the pressed row selected.
        EXPECT_EQ (recorder.codes, (std::vector<int> { 91, c.second })) << "x " << c.x;
        EXPECT_EQ (recorder.programs.back(), 2);
    }

    // A plain press reports the selection only.
    recorder.codes.clear();
    grid.pointerDown ({ 300, 70 });
    EXPECT_EQ (recorder.codes, std::vector<int> { 91 });
}

TEST_F (HvsGridTest, EmptyListSelectsAndReportsNothingEvenForASecondaryPress)
{
    setAllCategories (0);
    grid.Value_Changed (3);   // a program chosen before the filter changed
    recorder.codes.clear();
    // Clears the selection made above, so the presses that follow have no old program to fall back
    // on.
    grid.Populate (1, 6);
    ASSERT_EQ (grid.rowCount, 0);
    // A press below the rows normally takes the last one; here there is none to take, and the
    // secondary codes must be held back too.
    grid.pointerDown ({ 100, 10 });
    grid.pointerDown ({ 100, 10 }, rightButton);
    grid.pointerDown ({ 250, 10 }, controlKey);
    EXPECT_TRUE (recorder.codes.empty());
    EXPECT_EQ (grid.selectedRow, -1);
    EXPECT_EQ (grid.selectedProgram, -1);
}

TEST_F (HvsGridTest, ValueChangedIgnoresRowsOutsideTheList)
{
    // -1 is the value that stands for no selection, and 300 is the first row past the end of the
    // full list.
    for (int row : { -1, 300, 1000 })
        grid.Value_Changed (row, true);
    EXPECT_TRUE (recorder.codes.empty());
    EXPECT_EQ (grid.selectedRow, -1);

    // Down on a grid without a selection selects the first row (the caller
    // passes selectedRow + 1); it does not scroll.
    grid.Value_Changed (grid.selectedRow + 1);
    EXPECT_EQ (grid.selectedRow, 0);
    grid.Value_Changed (250);
    EXPECT_EQ (recorder.codes, (std::vector<int> { 91, 91 }));
    EXPECT_EQ (grid.selectedProgram, 250);
    EXPECT_EQ (grid.firstVisibleRow, 0);
}

TEST_F (HvsGridTest, WheelMovesOneRowPerEventWithinThePages)
{
    struct Step { float delta; int expected; };
    // 300 rows, 10 visible: the last page starts at row 290.
    for (const auto& s : { Step { -1.0f, 1 }, Step { -0.01f, 2 }, Step { -50.0f, 3 }, Step { 0.0f, 3 },
                           Step { 0.3f, 2 }, Step { 4.0f, 1 }, Step { 1.0f, 0 }, Step { 1.0f, 0 } })
    {
        // Only the sign of the delta counts: -0.01 and -50 both move one row down, and 0 moves
        // nothing.
        grid.wheelStep (s.delta);
        EXPECT_EQ (grid.scrollPosition, s.expected) << s.delta;
        EXPECT_EQ (grid.firstVisibleRow, s.expected);
    }
    // More events than the 290 needed, so the surplus runs into the end of the range.
    for (int i = 0; i < 400; ++i)
        grid.wheelStep (-1.0f);
    EXPECT_EQ (grid.scrollPosition, 290);
    // The step back takes effect at once: the 110 surplus events were not stored up.
    grid.wheelStep (1.0f);
    EXPECT_EQ (grid.scrollPosition, 289);
}

TEST_F (HvsGridTest, NothingScrollsWhenAllRowsAreVisible)
{
    setAllCategories (0);
    // Ten rows fill the ten slots exactly, the longest list that has nothing to scroll.
    for (int p = 0; p < 10; ++p)
        setBytes (p, { { kRecordCategoryByte, 1 } });
    grid.Populate (1, 1);
    grid.wheelStep (-1.0f);
    // Tries both kinds of drag: the thumb at x 330, then a row drag that leaves the lower edge at
    // y 400.
    grid.pointerDown ({ 330, 10 });
    grid.pointerDrag ({ 330, 300 });
    grid.pointerDown ({ 100, 10 });
    grid.pointerDrag ({ 100, 400 });
    EXPECT_EQ (grid.scrollPosition, 0);
    EXPECT_EQ (grid.firstVisibleRow, 0);
}

TEST_F (HvsGridTest, ThumbDragMapsThePointerOntoTheScrollRange)
{
    // Track 340 - 31 = 309 pixels for 290 scroll positions.
    grid.pointerDown ({ 330, 5 });
    struct Case { int y, position; };
    // The thumb's 31 pixels come off y before scaling, and the fraction is dropped: y 131 gives
    // 100 * 290 / 309 = 93.85, so 93. Pointers beyond either end are clamped to 0 or 290.
    const Case cases[] = { { 0, 0 }, { 31, 0 }, { 131, (int) (100.0f * 290.0f / 309.0f) }, { 340, 290 },
                           { 2000, 290 }, { -40, 0 } };
    for (const auto& c : cases)
    {
        grid.pointerDrag ({ 330, c.y });
        EXPECT_EQ (grid.scrollPosition, c.position) << c.y;
        EXPECT_EQ (grid.firstVisibleRow, c.position);
    }
}

TEST_F (HvsGridTest, RowDragPastTheEdgesMovesOneRowPerEventAndLeavesThumbAndSelection)
{
    grid.pointerDown ({ 100, 40 });
    ASSERT_EQ (grid.selectedRow, 1);
    // Three events one pixel past the edge give three rows; the number of events counts, not the
    // distance.
    for (int i = 0; i < 3; ++i)
        grid.pointerDrag ({ 100, 341 });
    grid.pointerDrag ({ 100, 200 });   // inside: nothing
    EXPECT_EQ (grid.firstVisibleRow, 3);
    grid.pointerDrag ({ 100, -1 });
    EXPECT_EQ (grid.firstVisibleRow, 2);
    // The two scroll fields part here: an edge drag moves firstVisibleRow alone, while the wheel
    // and the thumb set both.
    EXPECT_EQ (grid.scrollPosition, 0);
    EXPECT_EQ (grid.selectedRow, 1);

    // Placed on the last page by hand, so that one more event past the edge would overrun if it
    // were not stopped.
    grid.firstVisibleRow = 290;
    grid.pointerDrag ({ 100, 500 });
    EXPECT_EQ (grid.firstVisibleRow, 290);
}

TEST_F (HvsGridTest, FormatBankShowsTheRowsProgramFromOne)
{
    struct Case { int row; const char* text; };
    const Case cases[] = { { 0, "001" }, { 8, "009" }, { 9, "010" }, { 98, "099" }, { 99, "100" }, { 299, "300" },
                           { -1, "" }, { 300, "" } };
    for (const auto& c : cases)
        EXPECT_EQ (grid.FormatBANK (c.row), juce::String (c.text)) << c.row;

    // In a filtered list a row shows its program's number.
    setAllCategories (0);
    setBytes (41, { { kRecordCategoryByte, 3 } });
    grid.Populate (1, 3);
    // Row 0 holds program 41, so the text is 042 and not 001.
    EXPECT_EQ (grid.FormatBANK (0), "042");
}

TEST_F (HvsGridTest, RowTextsComeFromTheRecordAndOutOfRangeBytesStayInTheTables)
{
    bank().set_ProgramName (0, "Warm Pad");
    // Bytes 296 and 297 make up the tempo, low byte first: 0x2c + 0x01 * 256 = 44 + 256 = 300.
    setBytes (0, { { 12, 3 }, { 232, 0 }, { 235, 5 }, { 239, 1 }, { 296, 0x2c }, { 297, 0x01 }, { 298, 1 } });
    // 6, 255 and 200 in bytes 232, 235 and 239 must give empty texts instead of indexing past the
    // tables.
    setBytes (1, { { 12, 8 }, { 232, 6 }, { 235, 255 }, { 239, 200 }, { 296, 0 }, { 297, 0 }, { 298, 0 } });

    // The name for the same category value depends on the model in the edit buffer, so the
    // expected text is chosen to match.
    const auto neo = processor.midiState.editBuffer.neoModel != 0;
    const auto a = grid.RowTextsFor (0);
    EXPECT_EQ (a.number, "001");
    EXPECT_EQ (a.name, "Warm Pad");
    EXPECT_EQ (a.category, neo ? "PAD/AIRY" : "BRASS");
    EXPECT_EQ (a.revDly, "ROOM");
    EXPECT_EQ (a.modFx, "ROTR");
    EXPECT_EQ (a.preFx, "DIST");
    EXPECT_EQ (a.arp, "ARP");
    EXPECT_EQ (a.tempo, "300 BPM");

    const auto b = grid.RowTextsFor (1);
    EXPECT_EQ (b.category, "*/*");
    EXPECT_EQ (b.revDly, "");
    EXPECT_EQ (b.modFx, "");
    EXPECT_EQ (b.preFx, "");
    EXPECT_EQ (b.arp, "");
    EXPECT_EQ (b.tempo, "0 BPM");

    EXPECT_EQ (grid.RowTextsFor (300).number, "");
}

TEST_F (HvsGridTest, ShortBankReadsAsEmptyRecordsAndNeverPastItsEnd)
{
    setAllCategories (0);
    // Leaves programs 0 to 4 whole, cuts program 5 off after 100 bytes and gives the later ones no
    // data, so both a partial and an absent record are met.
    bank().data.resize (5 * kProgramRecordSize + 100);
    grid.Populate (1, 0);   // records past the data read as category 0
    EXPECT_EQ (grid.rowCount, 300);
    const auto t = grid.RowTextsFor (200);
    EXPECT_EQ (t.name, "");
    EXPECT_EQ (t.tempo, "0 BPM");
    // A missing byte reads as 0, which is a valid entry in this table, so the text is HALL and not
    // empty.
    EXPECT_EQ (t.revDly, "HALL");
    const auto image = snapshot (grid);   // paints without reading past the bank
    EXPECT_EQ (image.getWidth(), 336);
}

TEST_F (HvsGridTest, PaintDrawsRowSlotsFromTheDisplayPictureAndTheThumbOnlyWhenRowsOverflow)
{
    // Display picture: red, with the 40/40 corner green so the slot's source is seen.
    grid.rowImage = codedPicture (516, 142, { { { 0, 0, 516, 142 }, red }, { { 40, 40, 476, 102 }, green } });
    grid.thumbImage = codedPicture (14, 31, { { { 0, 0, 14, 31 }, yellow } });

    auto image = snapshot (grid);
    // This comes to 283, so the point read at 288 lies in the gap before the scroll bar's edge at
    // 304.
    const int B = 336 - 32 - 21;
    EXPECT_EQ (pixel (image, 150, 34 * 5 + 25), green) << "row slot from the picture's (40, 40)";
    EXPECT_EQ (pixel (image, 0, 34 * 5 + 10), 0xff7a7a7au) << "slot outline";
    EXPECT_EQ (pixel (image, B + 5, 100), 0u) << "nothing between the rows and the bar";
    const auto thumb = juce::Colour (pixel (image, 336 - 32 + 10, 10));
    // Bounds instead of an exact colour: strong red and green with little blue is enough to
    // recognise the yellow thumb.
    EXPECT_GT (thumb.getRed(), 0xa0);
    EXPECT_GT (thumb.getGreen(), 0xa0);
    EXPECT_LT (thumb.getBlue(), 0x40);

    // The selected row is covered by the white highlight.
    grid.Value_Changed (2);
    // A snapshot does not follow later changes, so it is taken again after each one.
    image = snapshot (grid);
    EXPECT_GT (juce::Colour (pixel (image, 150, 34 * 2 + 30)).getBrightness(), 0.9f);

    // An empty list: slots and the bar's background only, no thumb.
    setAllCategories (0);
    grid.Populate (1, 5);
    image = snapshot (grid);
    EXPECT_EQ (pixel (image, 150, 34 * 2 + 30), green);
    EXPECT_EQ (pixel (image, 336 - 32 + 10, 10), 0u);
}

TEST_F (HvsGridTest, GridWithoutRowHeightIgnoresPressesAndPaintsNothing)
{
    HvsGrid bare (&processor);
    // A size alone gives no row height, so there is nothing to turn the pointer's y into a row.
    bare.setBounds (0, 0, 300, 200);
    GridRecorder r;
    bare.addListener (&r);
    // A secondary press would send two codes on a working grid, so an empty record rules out both.
    bare.pointerDown ({ 20, 20 }, rightButton);
    bare.wheelStep (-1.0f);
    EXPECT_TRUE (r.codes.empty());
    EXPECT_FALSE (anyPixelOtherThan (snapshot (bare), { 0, 0, 300, 200 }, 0));
}
