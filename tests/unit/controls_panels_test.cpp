// The bank panel and the write dialog with its rename panel.

#include "kit_processor_fixture.h"

#include "controls/BankComp.h"
#include "controls/WriteSnd.h"
#include "model/NameTables.h"

using namespace kittest;

using BankCompTest = KitProcessorFixture;

// Checks two composite widgets on a processor fixture. The bank panel filters its own grid from
// the category buttons and reports its other controls to its owner by a code and a change message.
// The write dialog starts from the edit buffer and gathers the slot, name and category chosen
// since, which the caller reads as one target. Bounds have to be set before positions or presses
// on the grid mean anything, and a closed rename panel is deleted later, by the message loop.
TEST_F (BankCompTest, BuildsItsButtonsLedsGridAndHiddenSwitch)
{
    BankComp panel (&processor);
    struct Case { HvsBut* button; const char* caption; };
    for (const auto& c : { Case { panel.fileButton.get(), "FILE" }, Case { panel.midiButton.get(), "MIDI" },
                           Case { panel.presetsButton.get(), "PRESETS" } })
    {
        EXPECT_EQ (c.button->caption, c.caption);
        // The three share one id, so the panel has to tell them apart by their address.
        EXPECT_EQ (c.button->commandId, 6);
        EXPECT_EQ (c.button->fontHeight, 11.0f);
        EXPECT_EQ (c.button->getWidth(), 70);
        EXPECT_EQ (c.button->getHeight(), 16);
        EXPECT_TRUE (c.button->isVisible());
    }

    const bool neo = processor.midiState.editBuffer.neoModel != 0;
    ASSERT_EQ (panel.categoryButtons.size(), 8);
    for (int k = 0; k < 8; ++k)
    {
        auto* b = panel.categoryButtons[k];
        EXPECT_EQ (b->caption, categoryText (k, neo));
        EXPECT_TRUE (b->ledMode);
        EXPECT_FALSE (b->lit);
        EXPECT_EQ (b->getWidth(), 28);
        EXPECT_EQ (b->getHeight(), 53);
    }
    // -1 stands for no category chosen, which goes with the unfiltered 300 rows below.
    EXPECT_EQ (panel.litCategory(), -1);

    EXPECT_FALSE (panel.useLoadedDataSwitch->isVisible());
    EXPECT_EQ (panel.useLoadedDataSwitch->caption, "Use Loaded Data");
    EXPECT_FALSE (panel.okButton->isVisible());
    EXPECT_EQ (panel.grid->rowHeight, 34);
    EXPECT_EQ (panel.grid->rowCount, 300);
    EXPECT_EQ (panel.grid->scrollBarWidth, 32);
    EXPECT_EQ (panel.grid->columnCount, 2);
}

TEST_F (BankCompTest, LayoutFollowsTheEditorAreaHeightWithWholeGridRows)
{
    BankComp panel (&processor);
    struct Case { int areaHeight, gridHeight; };
    // The heights come out as (area - 130) / 34 whole rows: 700 leaves 570, which is 16 rows or
    // 544 pixels, and 164 leaves exactly one row. 163 is a pixel short and gives 0, as does 40,
    // where the difference is negative.
    const Case cases[] = { { 700, 544 }, { 630, 476 }, { 164, 34 }, { 163, 0 }, { 130, 0 }, { 40, 0 } };
    for (const auto& c : cases)
    {
        // One panel goes through the sizes in turn, so a layout must not build on the one before
        // it.
        panel.ApplyLayout (c.areaHeight);
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 100, 390, c.areaHeight));
        EXPECT_EQ (panel.grid->getBounds(), juce::Rectangle<int> (34, 120, 336, c.gridHeight)) << c.areaHeight;
    }
    EXPECT_EQ (panel.fileButton->getPosition(), juce::Point<int> (20, 4));
    EXPECT_EQ (panel.midiButton->getPosition(), juce::Point<int> (98, 4));
    EXPECT_EQ (panel.presetsButton->getPosition(), juce::Point<int> (176, 4));
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (panel.categoryButtons[k]->getPosition(), juce::Point<int> (20 + 46 * k, 40));
    EXPECT_EQ (panel.useLoadedDataSwitch->getPosition(), juce::Point<int> (264, 76));
}

TEST_F (BankCompTest, CategoryLedsFilterTheGridOneLitAtATimeWithoutTellingTheWindow)
{
    // The categories are set first, so exactly three programs, 7 to 9, are in category 2 when the
    // filter runs.
    setAllCategories (0);
    for (int p : { 7, 8, 9 })
        setBytes (p, { { kRecordCategoryByte, 2 } });
    BankComp panel (&processor);
    panel.ApplyLayout (700);
    ChangeCounter changes (panel);

    panel.Action_HvsButton (panel.categoryButtons[2], 0);
    EXPECT_EQ (panel.grid->filterMode, 1);
    EXPECT_EQ (panel.grid->rowCount, 3);
    EXPECT_EQ (panel.litCategory(), 2);

    // The lit one again: re-filtered, selection cleared, still lit.
    panel.grid->Value_Changed (1);
    // Gives the repeated filter a selection and a scroll offset to clear; without them the checks
    // would pass on a panel that did nothing.
    panel.grid->firstVisibleRow = 2;
    panel.Action_HvsButton (panel.categoryButtons[2], 0);
    EXPECT_EQ (panel.grid->selectedRow, -1);
    EXPECT_EQ (panel.grid->firstVisibleRow, 0);
    EXPECT_EQ (panel.litCategory(), 2);

    // Another category, with no programs: an empty grid, only that LED lit.
    panel.Action_HvsButton (panel.categoryButtons[5], 0);
    EXPECT_EQ (panel.grid->rowCount, 0);
    int lit = 0;
    for (auto* b : panel.categoryButtons)
        lit += b->lit ? 1 : 0;
    EXPECT_EQ (lit, 1);
    EXPECT_TRUE (panel.categoryButtons[5]->lit);
    EXPECT_EQ (changes.deliver(), 0);
}

TEST_F (BankCompTest, CommandButtonsAndTheSwitchReportByCodeAndChangeMessage)
{
    BankComp panel (&processor);
    ChangeCounter changes (panel);
    struct Case { HvsBut* button; int code; };
    int delivered = 0;
    for (const auto& c : { Case { panel.fileButton.get(), 890 }, Case { panel.midiButton.get(), 891 },
                           Case { panel.presetsButton.get(), 201 } })
    {
        // A real release on the button, as the user makes it.
        c.button->pointerDown();
        c.button->pointerUp ({ 10, 8 });
        EXPECT_EQ (panel.code, c.code);
        EXPECT_EQ (changes.deliver(), ++delivered);
    }

    // FILE twice before the window runs: one message, code 890.
    panel.Action_HvsButton (panel.fileButton.get(), 6);
    panel.Action_HvsButton (panel.fileButton.get(), 6);
    EXPECT_EQ (changes.deliver(), ++delivered);
    EXPECT_EQ (panel.code, 890);

    // The hidden OK button and foreign buttons change nothing.
    HvsBut stranger ("X", 6);
    // It has the id of the real command buttons, 6, so a panel that went by the id would react.
    panel.Action_HvsButton (&stranger, 6);
    panel.Action_HvsButton (panel.okButton.get(), 0);
    EXPECT_EQ (changes.deliver(), delivered);

    panel.useLoadedDataSwitch->pointerDown ({ 5, 5 });
    // Two messages are chained: the switch's own has to be delivered before the panel takes code
    // 206 and sends the one counted below.
    panel.useLoadedDataSwitch->dispatchPendingMessages();
    EXPECT_EQ (panel.code, 206);
    EXPECT_EQ (changes.deliver(), ++delivered);
}

TEST_F (BankCompTest, PaintsTheBackgroundUnderItselfAndTheGridFrame)
{
    // Background: blue above the panel's top (y 100), green from there down.
    processor.midiState.sharedImages.background =
        codedPicture (1000, 900, { { { 0, 0, 1000, 100 }, blue }, { { 0, 100, 1000, 800 }, green } });
    BankComp panel (&processor);
    panel.ApplyLayout (700);
    // Two rows high, so red 200 rows down the grid can come only from stretching. The grid starts
    // at x 34, which puts the two probes at 23 and 30.
    panel.frameLeft = codedPicture (14, 2, { { { 0, 0, 14, 2 }, red } });
    const auto image = snapshot (panel);
    // The panel starts at y 100, so its row 2 is row 102 of the picture. Drawn from the picture's
    // top instead, it would be blue here.
    EXPECT_EQ (pixel (image, 385, 2), green) << "the background as it lies under the panel";
    EXPECT_EQ (pixel (image, 385, 699), green);
    EXPECT_EQ (pixel (image, 34 - 11, 120 + 200), 0xff090909u) << "dark frame left of the edge picture";
    EXPECT_EQ (pixel (image, 34 - 4, 120 + 200), red) << "left edge picture stretched along the grid";
}

// ---- Write dialog ---------------------------------------------------------------------------

struct WriteSndTest : KitProcessorFixture
{
    // Takes a program number counted from 0 and stores the name as one value per character, filled
    // with spaces to the full length and cut beyond it, so no letters of an earlier, longer name
    // are left.
    void setEditBuffer (int program, int category, const juce::String& programName)
    {
        auto& b = processor.midiState.editBuffer;
        b.value[kParamProgram] = program;
        b.value[kParamCategory] = category;
        for (int i = 0; i < kProgramNameLength; ++i)
            b.value[kParamName0 + i] = i < programName.length() ? (int) programName[i] : ' ';
    }

    // A release on one of the rename panel's own buttons, as the user makes it.
    static void click (HvsBut& button)
    {
        // Both halves are needed: the release is what reports the click, and 5,5 lies inside the
        // 50 x 18 buttons.
        button.pointerDown();
        button.pointerUp ({ 5, 5 });
    }
};

TEST_F (WriteSndTest, ShowsTheEditBuffersProgramNameAndCategory)
{
    setEditBuffer (41, 2, "Deep Bass");
    WriteSnd dialog (&processor);
    const bool neo = processor.midiState.editBuffer.neoModel != 0;
    // Program 41 counts from 0 and is shown from 1, filled with zeros to three digits.
    EXPECT_EQ (dialog.display->numberText, "042");
    EXPECT_EQ (dialog.display->name.trimEnd(), "Deep Bass");
    EXPECT_EQ (dialog.display->categoryValue, 2);
    EXPECT_EQ (dialog.display->categoryText, categoryText (2, neo));
    EXPECT_FALSE (dialog.display->applicationBarMode);
    EXPECT_EQ (dialog.writeButton->commandId, 999);
    EXPECT_EQ (dialog.cancelButton->commandId, 999);
    EXPECT_EQ (dialog.grid->rowHeight, 38);

    // The program replaced while the dialog is open: the dialog names the
    // new one; the slot it writes to stays the one it opened on.
    setEditBuffer (0, 9, "X");
    dialog.setNameCat();
    EXPECT_EQ (dialog.display->categoryText, "*/*");
    EXPECT_EQ (dialog.display->name.trimEnd(), "X");
    EXPECT_EQ (dialog.display->numberText, "042");
}

// What WRITE stores is the program the editor holds at that moment under
// its own name and category, unless the musician gave others; a name still
// being typed in the open field counts as given.
TEST_F (WriteSndTest, WriteTargetNamesOnlyWhatTheMusicianChose)
{
    setEditBuffer (4, 2, "Deep Bass");
    WriteSnd dialog (&processor);
    dialog.SetPosition (1200, 600);
    // Nothing is chosen yet: the slot is the one the dialog opened on, and the empty name and -1
    // tell the caller to keep what the program has.
    auto t = dialog.GetWriteTarget();
    EXPECT_EQ (t.slot, 4);
    EXPECT_EQ (t.name, juce::String()) << "the program keeps its own name";
    EXPECT_EQ (t.category, -1) << "and its own category";

    dialog.ChangeName ("Deep Bass");
    dialog.renamePanel->editor->insertTextAtCaret ("Typed, not OKed");
    t = dialog.GetWriteTarget();
    // The field takes 12 characters, so the 15 typed are cut after the O.
    EXPECT_EQ (t.name, "Typed, not O");
    EXPECT_TRUE (dialog.renameOpen) << "WRITE takes the typed name without closing anything itself";
}

// The rename field opens with the old name selected, so that typing
// replaces it; Return is OK, Escape is Cancel, and no key goes on to the
// window behind it.
TEST_F (WriteSndTest, TheRenameFieldTypesOverTheOldNameAndAnswersReturnAndEscape)
{
    WriteSnd dialog (&processor);
    dialog.SetPosition (1200, 600);
    dialog.ChangeName ("Old Name");
    auto* field = dialog.renamePanel->editor.get();
    EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, 8));
    field->insertTextAtCaret ("Warm");
    EXPECT_EQ (field->getText(), "Warm");
    // True means the field has used up the key, which keeps it from travelling on to the window's
    // commands.
    EXPECT_TRUE (field->keyPressed (juce::KeyPress ('w', juce::ModifierKeys::ctrlModifier, 0)))
        << "a command key stays in the field";
    EXPECT_TRUE (field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (dialog.renameOpen);
    EXPECT_EQ (dialog.display->name, "Warm        ");

    dialog.ChangeName ("Warm");
    // The editor is fetched anew, because Return closed the panel that field points into and
    // ChangeName has opened another.
    dialog.renamePanel->editor->insertTextAtCaret ("Cold");
    EXPECT_TRUE (dialog.renamePanel->editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.renameOpen);
    EXPECT_EQ (dialog.display->name, "Warm        ");
    EXPECT_EQ (dialog.GetWriteTarget().name, "Warm        ");
    // Lets the loop run, so that the closed panels waiting for deletion are gone before the test
    // ends.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

TEST_F (WriteSndTest, SetPositionGivesTheGridWholeRowsOf38)
{
    WriteSnd dialog (&processor);
    struct Case { int height, grid; };
    // The whole rows are (height - 20) / 38: 600 leaves 580, which is 15 rows or 570 pixels, and
    // 630 leaves 610 for 16 rows. 58 is the first height with a row, and below it the grid is 0
    // high, not negative.
    const Case cases[] = { { 600, 570 }, { 630, 608 }, { 58, 38 }, { 57, 0 }, { 10, 0 } };
    for (const auto& c : cases)
    {
        // The last two arguments, 5 and 6, leave no trace in the bounds expected below.
        dialog.SetPosition (1200, c.height, 5, 6);
        EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 100, 1200, c.height));
        EXPECT_EQ (dialog.grid->getBounds(), juce::Rectangle<int> (202, 14, 350, c.grid)) << c.height;
        EXPECT_EQ (dialog.display->getBounds(), juce::Rectangle<int> (582, 14, 258, 71));
        // Both buttons hang from the bottom of the grid, not of the dialog: with 570 pixels Cancel
        // is at 540 and Write at 568, and they move up as rows are lost.
        EXPECT_EQ (dialog.cancelButton->getBounds(), juce::Rectangle<int> (582, 14 + c.grid - 44, 70, 18));
        EXPECT_EQ (dialog.writeButton->getBounds(), juce::Rectangle<int> (582, 14 + c.grid - 16, 70, 18));
    }
}

TEST_F (WriteSndTest, ChoosingARowChangesOnlyTheTargetNumber)
{
    setEditBuffer (3, 1, "Lead One");
    WriteSnd dialog (&processor);
    dialog.SetPosition (1200, 600);
    // y 81 is 5 pixels into the third row of 38, so row 2 is chosen and shows as 003; the dialog
    // opened on 004.
    dialog.grid->pointerDown ({ 100, 38 * 2 + 5 });
    EXPECT_EQ (dialog.display->numberText, "003");
    dialog.grid->Value_Changed (299);
    EXPECT_EQ (dialog.display->numberText, "300");
    EXPECT_EQ (dialog.display->name.trimEnd(), "Lead One");
    EXPECT_EQ (dialog.display->categoryValue, 1);

    // An empty filter leaves the number as it was.
    setAllCategories (0);
    // Category 6 has no programs now, so the press lands on no row and must not reset or clear the
    // number.
    dialog.grid->Populate (1, 6);
    dialog.grid->pointerDown ({ 100, 5 });
    EXPECT_EQ (dialog.display->numberText, "300");

    const auto target = dialog.GetWriteTarget();
    EXPECT_EQ (target.slot, 299);
    EXPECT_EQ (target.category, -1) << "the program's own, 1";
}

TEST_F (WriteSndTest, RenamePanelOpensOverTheDisplayWithTheTrimmedName)
{
    WriteSnd dialog (&processor);
    dialog.SetPosition (1200, 600);
    dialog.ChangeName ("  Soft Keys  ");
    ASSERT_TRUE (dialog.renameOpen);
    ASSERT_NE (dialog.renamePanel, nullptr);
    auto& panel = *dialog.renamePanel;
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (582, 24, 258, 50));
    EXPECT_EQ (panel.editor->getText(), "Soft Keys");
    EXPECT_EQ (panel.editor->getHighlightedRegion(), juce::Range<int> (0, 9));
    EXPECT_EQ (panel.editor->getBounds(), juce::Rectangle<int> (0, 0, 258, 24));
    EXPECT_EQ (panel.okButton->getBounds(), juce::Rectangle<int> (208, 26, 50, 18));
    EXPECT_EQ (panel.okButton->commandId, 1111);
    EXPECT_EQ (panel.cancelButton->getBounds(), juce::Rectangle<int> (0, 26, 50, 18));
    EXPECT_EQ (panel.cancelButton->commandId, 1113);
    EXPECT_FALSE (panel.editor->isMultiLine());
    // This point is between Cancel, which ends at 50, and OK, which starts at 208, and below the
    // 24 pixel field, so the panel's own black has to cover the display here.
    EXPECT_EQ (pixel (snapshot (panel), 100, 35), 0xff000000u);

    // A second request while open (a click on the display's strip just
    // above the field) keeps the field and what was typed into it.
    panel.editor->insertTextAtCaret ("Typed");
    dialog.ChangeName ("Other");
    EXPECT_EQ (dialog.renamePanel.get(), &panel);
    EXPECT_EQ (panel.editor->getText(), "Typed");
    EXPECT_EQ (dialog.GetWriteTarget().name, "Typed       ");
}

// The program replaced while the name field is open: a field nobody typed
// in holds the old program's name, and WRITE takes the field's text, so it
// follows the program as the display does; a typed name stays.
TEST_F (WriteSndTest, AnUntouchedNameFieldFollowsTheProgramATypedOneStays)
{
    struct Case { const char* typed; const char* field; const char* written; };
    // The written names are filled up to 12 characters, so Hyper Chord with 11 gets one space. A
    // null typed text means a field nobody touched.
    const Case cases[] = { { nullptr, "Hyper Chord", "Hyper Chord " },
                           { "Kept", "Kept", "Kept        " } };
    for (const auto& c : cases)
    {
        setEditBuffer (0, 1, "Old Organ");
        WriteSnd dialog (&processor);
        dialog.SetPosition (1200, 600);
        dialog.ChangeName (dialog.display->name);
        // Stays valid through both program changes, since the dialog changes the text of the open
        // field and does not replace the panel.
        auto& field = *dialog.renamePanel->editor;
        if (c.typed != nullptr)
            field.insertTextAtCaret (c.typed);

        setEditBuffer (9, 2, "Hyper Chord");
        dialog.setNameCat();
        EXPECT_EQ (dialog.display->name.trimEnd(), "Hyper Chord");
        EXPECT_EQ (field.getText(), c.field);
        if (c.typed == nullptr)
            EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 11)) << "typing still replaces it";
        EXPECT_EQ (dialog.GetWriteTarget().name, c.written);

        // And on to a third program: the untouched field follows again.
        setEditBuffer (10, 2, "Third");
        dialog.setNameCat();
        // The text the dialog put there itself must not count as typing; if it did, the field
        // would stay at Hyper Chord.
        EXPECT_EQ (field.getText(), c.typed == nullptr ? "Third" : c.typed);
    }
}

TEST_F (WriteSndTest, OkGivesTheDisplayANameOfExactlyTwelveCharacters)
{
    struct Case { const char* typed; const char* shown; };
    // The limit counts characters and not bytes: the last name has 12 characters but 15 bytes in
    // UTF-8 and stays whole. An empty field gives 12 spaces, not the old name.
    const Case cases[] = { { "", "            " },
                           { "abc", "abc         " },
                           { "Twenty characters!!!", "Twenty chara" },
                           { "Zwölf Größen", "Zwölf Größen" } };
    for (const auto& c : cases)
    {
        WriteSnd dialog (&processor);
        dialog.SetPosition (1200, 600);
        dialog.ChangeName ("Old");
        auto& editor = *dialog.renamePanel->editor;
        editor.setText ({});
        editor.insertTextAtCaret (juce::String::fromUTF8 (c.typed));   // typed or pasted: the filter applies
        EXPECT_LE (editor.getText().length(), 12);
        click (*dialog.renamePanel->okButton);
        EXPECT_EQ (dialog.display->name, juce::String::fromUTF8 (c.shown)) << c.typed;
        EXPECT_EQ (dialog.display->name.length(), 12);
        EXPECT_FALSE (dialog.renameOpen);
        EXPECT_EQ (dialog.renamePanel, nullptr);
    }
}

TEST_F (WriteSndTest, CancelKeepsTheNameAndClosedPanelsGoAfterTheCallReturns)
{
    setEditBuffer (0, 0, "Keep Me");
    WriteSnd dialog (&processor);
    dialog.SetPosition (1200, 600);
    dialog.ChangeName ("Keep Me");
    // Becomes null when the panel is deleted, so it can still be asked after the dialog has let
    // the panel go.
    juce::Component::SafePointer<RenameCnt> panel (dialog.renamePanel.get());
    dialog.renamePanel->editor->setText ("Changed");
    click (*dialog.renamePanel->cancelButton);
    EXPECT_EQ (dialog.display->name.trimEnd(), "Keep Me");
    EXPECT_FALSE (dialog.renameOpen);
    ASSERT_NE (panel, nullptr) << "still alive while its button's call unwinds";
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (panel->getParentComponent(), nullptr);
    // The deletion waits for the message loop, because deleting the panel inside its own button's
    // callback would pull the button from under the running call.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (panel, nullptr);

    // Presses that reach the dialog while no panel is open are ignored.
    dialog.Action_HvsButton (dialog.writeButton.get(), 999);
    EXPECT_EQ (dialog.display->name.trimEnd(), "Keep Me");
}

TEST_F (WriteSndTest, WriteTargetCarriesSlotNameAndCategory)
{
    WriteSnd dialog (&processor);
    dialog.SetPosition (1200, 600);
    dialog.grid->Value_Changed (120);
    dialog.ChangeName ("x");
    dialog.renamePanel->editor->setText ("Bass Line");
    click (*dialog.renamePanel->okButton);
    // The window's category menu hands its choice to the dialog.
    dialog.chooseCategory (2, "BASS");
    EXPECT_EQ (dialog.display->categoryText, "BASS");
    // Row, name and category have been chosen by now, so nothing falls back to the empty name or
    // -1.
    const auto t = dialog.GetWriteTarget();
    EXPECT_EQ (t.slot, 120);
    EXPECT_EQ (t.name, "Bass Line   ");
    EXPECT_EQ (t.category, 2);
}
