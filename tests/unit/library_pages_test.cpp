// The preset manager's pages driven through their entry points: the plug-in
// bank page with its FX preset files and slot chooser, the library page with
// its imports, questions and saves, and the two lists' scrolling rules.

#include <gtest/gtest.h>

#include "library/LibClass.h"
#include "library/Plugin_Bank.h"
#include "library_pages_fixture.h"

using namespace fixtures;

namespace
{
// Stands in for the preset manager as the listener of a page's done button. It counts only clicks
// with id 1201, so a test can tell that a double click on a list has the same effect as pressing
// that button.
struct DoneRecorder : LibButListener
{
    int clicks = 0;
    void LibBut_Clicked (LibBut*, int id) override { if (id == 1201) ++clicks; }
    void LibBut_Enter (LibBut*, int) override {}
    void LibBut_Exit (LibBut*, int) override {}
};

// The plug-in bank page on its own. Its menus go through the scripted shower, so a menu answers at
// once with the next queued choice and no window is opened.
struct BankPage : LibraryPagesFixture
{
    std::unique_ptr<Plugin_Bank> page;

    void SetUp() override
    {
        // The processor has to exist first, since the page's constructor takes its pointer.
        make();
        page = std::make_unique<Plugin_Bank> (processor.get());
        page->showMenu = scriptedMenus();
        page->setBounds (0, 50, 1000, 528);
    }
    void TearDown() override
    {
        // The page holds a pointer to the processor, so it goes before the base fixture is torn
        // down.
        page.reset();
        LibraryPagesFixture::TearDown();
    }

    // The choice is queued before the press, because the shower takes it from the queue while the
    // button is being handled. Queued afterwards, the menu would count as dismissed.
    void chooseFromLoad (int item) { menuChoices.push_back (item); press (*page->pageButtons[Plugin_Bank::loadButton]); }
    void chooseFromSave (int item) { menuChoices.push_back (item); press (*page->pageButtons[Plugin_Bank::saveButton]); }
    // The dialog may not have been created yet, and once answered it can still exist while hidden,
    // so both conditions are needed.
    bool messageShown() const { return page->nameDialog != nullptr && page->nameDialog->isVisible(); }
};

} // namespace

// ---- Plug-in bank page -----------------------------------------------------------------------

TEST_F (BankPage, PresetBankFilesLoadOnlyWhenTheyAreOurs)
{
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    auto changed = saved;
    // The records start after a 24-byte header, so byte 24 is the first letter of program 0's
    // name. Changing it makes a load visible in the bank.
    static_cast<unsigned char*> (changed.getData())[24] = 'Z';   // record 0's name

    const auto before = pluginBankBytes();
    // The foreign header is also 24 characters long and is followed by the same changed records.
    // Size and contents therefore fit, and only the header can lead to the refusal.
    const auto foreign = write (settings.file ("foreign.fxb"), join ({ text ("SomeoneElsesBankHeader!!"), slice (changed, 24, changed.getSize() - 24) }));
    dialogs.willChoose (foreign);
    chooseFromLoad (Plugin_Bank::loadPresetBankItem);
    // The file's records differ from the bank by the changed letter, so equality shows that
    // nothing was taken over before the refusal.
    EXPECT_TRUE (pluginBankBytes() == before);
    ASSERT_TRUE (messageShown());
    EXPECT_TRUE (dialogTitle (*page->nameDialog).contains ("foreign.fxb"));
    press (*page->nameDialog->okButton);
    EXPECT_FALSE (messageShown());

    dialogs.willChoose (write (settings.file ("ours.fxb"), changed));
    chooseFromLoad (Plugin_Bank::loadPresetBankItem);
    EXPECT_FALSE (messageShown());
    EXPECT_EQ (processor->getProgramName (0).substring (0, 1), "Z");
    EXPECT_EQ (dialogs.requests.back().title, "Load FX Preset Bank");
    EXPECT_EQ (menusShown.back(), juce::StringArray ({ "Load Single Preset File", "Load Preset Bank File", "-",
                                                       "Load Program Bank from File", "-", "Load All RavuZIDU Data" }));
}

TEST_F (BankPage, SavedPresetFilesAreTheStateBlobsAndLoadBack)
{
    {
        const juce::ScopedLock sl (processor->midiState.stateLock);
        // No program is current at this point. Saving the bank has to settle on program 0, which
        // is checked after the save.
        processor->midiState.currentHostProgram = -1;
    }
    dialogs.willChoose (settings.file ("bank"));
    chooseFromSave (Plugin_Bank::savePresetBankItem);
    EXPECT_EQ (processor->midiState.currentHostProgram, 0);
    EXPECT_EQ (dialogs.requests.back().initialFile.getFileName(), "RavuZIDU Preset Bank");
    juce::MemoryBlock state;
    // Read after the save, when program 0 has already become current, so that the file and the
    // state describe the same situation.
    processor->getStateInformation (state);
    EXPECT_TRUE (read (settings.file ("bank.fxb")) == state);

    const auto programName = processor->getProgramName (0);
    EXPECT_EQ (menusShown.back()[0], "Save " + programName + " Preset as");
    dialogs.willChoose (settings.file ("one"));
    chooseFromSave (Plugin_Bank::savePresetItem);
    juce::MemoryBlock programState;
    processor->getCurrentProgramStateInformation (programState);
    EXPECT_TRUE (read (settings.file ("one.fxp")) == programState);
    EXPECT_EQ (dialogs.requests.back().initialFile.getFileName(), programName);

    // The preset changes the edit buffer only.
    const auto bank = pluginBankBytes();
    // stableRecord leaves its record in the edit buffer as a side effect. Changing to program 5
    // replaces it, and the assertion makes sure of that: otherwise the final comparison would hold
    // even if the preset file were never loaded.
    const auto other = stableRecord (77, "Loaded Back", 3);
    processor->setCurrentProgram (5);
    ASSERT_FALSE (editBufferRecord() == other);
    juce::MemoryBlock wrapped;
    // A single preset file is the patch header followed by the 316 bytes of one record.
    QuorelAudioProcessor::addHeader (QuorelAudioProcessor::Header_Patch(), wrapped);
    wrapped.append (other.getData(), other.getSize());
    dialogs.willChoose (write (settings.file ("other.fxp"), wrapped));
    chooseFromLoad (Plugin_Bank::loadPresetItem);
    EXPECT_TRUE (editBufferRecord() == other);
    EXPECT_TRUE (pluginBankBytes() == bank);
}

TEST_F (BankPage, WholeBankFromADataFileOrTheInstrument)
{
    const auto all = records (300, 40);
    const auto before = pluginBankBytes();

    // One byte more than 300 x 316 = 94,800, so the file has no known form. The bank must stay as
    // it was and a message must appear.
    dialogs.willChoose (write (settings.file ("odd.kkdat"), zeros (94801)));
    chooseFromLoad (Plugin_Bank::loadDataItem);
    EXPECT_TRUE (pluginBankBytes() == before);
    EXPECT_TRUE (messageShown());
    press (*page->nameDialog->okButton);

    dialogs.willChoose (write (settings.file ("all.kkdat"), all));
    chooseFromLoad (Plugin_Bank::loadDataItem);
    EXPECT_TRUE (pluginBankBytes() == all);

    // The number of dialogs so far. Loading from the instrument needs no file, so it must not
    // grow.
    const auto shownDialogs = dialogs.requests.size();
    chooseFromLoad (Plugin_Bank::loadInstrumentItem);
    EXPECT_EQ (dialogs.requests.size(), shownDialogs);
    // Held across the comparison, because the two banks are read in place here and not through a
    // copying helper.
    const juce::ScopedLock sl (processor->midiState.stateLock);
    EXPECT_TRUE (processor->midiState.pluginBank->data == processor->midiState.instrumentBank->data);
}

TEST_F (BankPage, RenameSetsTheCategoryEvenWithoutAName)
{
    // Selects row 5, the program that the rename button then acts on.
    page->bankList->Value_Changed (5);
    const auto name = processor->getProgramName (5);
    press (*page->pageButtons[Plugin_Bank::renameButton]);
    ASSERT_TRUE (messageShown());
    EXPECT_EQ (dialogTitle (*page->nameDialog), "Rename " + name + ":");

    // An empty name means that the old one is kept, but the category chosen in the same dialog is
    // still applied.
    page->nameDialog->textEditor->setText ({});
    page->nameDialog->chooseCategory (4);   // category 3
    press (*page->nameDialog->okButton);
    EXPECT_EQ (processor->getProgramName (5), name);
    // A record begins with 12 name characters, and the category is the byte after them: 5 * 316 +
    // 12 = 1,592 for program 5.
    EXPECT_EQ (static_cast<const unsigned char*> (pluginBankBytes().getData())[5 * 316 + 12], 3);

    press (*page->pageButtons[Plugin_Bank::renameButton]);
    // The 20 characters are cut to the 12 that a record holds, which leaves "Twenty chara".
    page->nameDialog->textEditor->setText ("Twenty characters!!!");
    press (*page->nameDialog->okButton);
    EXPECT_EQ (processor->getProgramName (5), "Twenty chara");
}

TEST_F (BankPage, SetCurrentStoresTheEditBufferUnderTheTypedName)
{
    // Puts a program named "---init" into the edit buffer. The chooser offers "Untitled" in place
    // of that name.
    stableRecord (3, "---init", 2);
    // The chooser starts at the current program. Slots count from 0 but are shown from 1, so slot
    // 7 reads "8".
    processor->midiState.currentHostProgram = 7;
    press (*page->pageButtons[Plugin_Bank::setCurrentButton]);
    ASSERT_TRUE (page->slotChooser != nullptr && page->slotChooser->isVisible());
    EXPECT_EQ (page->slotChooser->nameEditor->getText(), "Untitled");
    EXPECT_EQ (page->slotChooser->targetSlot, 7);
    EXPECT_EQ (page->slotChooser->slotText, "8    " + processor->getProgramName (7));

    // The slot box opens the menu only strictly inside its borders.
    auto& chooser = *page->slotChooser;
    // The chooser opens its slot menu through a shower of its own, so it has to be scripted apart
    // from the page's.
    chooser.showMenu = scriptedMenus();
    const auto box = chooser.slotBox;
    // Presses exactly on the left border and then on the bottom one. Neither may open the menu,
    // while one pixel further in does.
    chooser.pressAt (box.getX(), box.getCentreY());
    chooser.pressAt (box.getCentreX(), box.getBottom());
    EXPECT_TRUE (menusShown.empty());

    // Menu ids are 1000 plus the slot, so 1299 picks slot 299, shown as "300". A dismissed menu
    // answers 0 and must leave the slot alone.
    menuChoices.push_back (1299);
    chooser.pressAt (box.getX() + 1, box.getCentreY());
    ASSERT_EQ (menusShown.size(), 1u);
    EXPECT_EQ (menusShown[0].size(), 300);
    EXPECT_EQ (menusShown[0][0], "1    " + processor->getProgramName (0));
    EXPECT_EQ (chooser.slotText, "300    " + processor->getProgramName (299));
    chooser.pressAt (box.getCentreX(), box.getCentreY());   // dismissed
    EXPECT_EQ (chooser.targetSlot, 299);

    page->slotChooser->nameEditor->setText ("abc");
    press (*page->slotChooser->okButton);
    EXPECT_FALSE (page->slotChooser->isVisible());
    EXPECT_EQ (processor->midiState.currentHostProgram, 299);
    EXPECT_EQ (page->bankList->selectedRow, 299);
    // Slot 299 is the last record of the bank and starts at byte 299 * 316 = 94,484.
    const auto stored = slice (pluginBankBytes(), 299 * 316, 316);
    // A short name is padded with spaces to the full 12 characters.
    EXPECT_EQ (juce::String (static_cast<const char*> (stored.getData()), 12), "abc         ");
    // The remaining 304 bytes must come from the edit buffer unchanged. The name is left out of
    // this comparison, as the typed one has replaced it in the bank.
    EXPECT_EQ (std::memcmp (static_cast<const char*> (stored.getData()) + 12,
                            static_cast<const char*> (editBufferRecord().getData()) + 12, 304), 0);
}

TEST_F (BankPage, RowsLoadTheirProgramAndADoubleClickIsDone)
{
    DoneRecorder manager;
    page->pageButtons[Plugin_Bank::doneButton]->addListener (&manager);
    // Rows are 34 pixels high, so y = 3 * 34 + 5 = 107 lies in row 3.
    page->bankList->pressAt (100, 3 * 34 + 5);
    EXPECT_EQ (processor->midiState.currentHostProgram, 3);
    EXPECT_TRUE (page->pageButtons[Plugin_Bank::renameButton]->isVisible());
    page->bankList->doubleClick();
    EXPECT_EQ (manager.clicks, 1);
}

// ---- Plug-in bank list ------------------------------------------------------------------------

TEST_F (BankPage, BankListScrollsOneRowAtATimeAndIgnoresOutOfRange)
{
    auto& list = *page->bankList;
    // Counts the selections the list announces, which is how the test sees that a row out of range
    // is ignored.
    struct Counter : PlugFileListener
    {
        int clicks = 0;
        void Action_PlugClick (int, int) override { ++clicks; }
        void Action_PlugDblClick (int, int) override {}
    } counter;
    list.addListener (&counter);

    // Fifteen rows are visible. Row 14 is the last one that fits with the list at the top, and row
    // 15 moves it by exactly one.
    list.Value_Changed (14);
    EXPECT_EQ (list.firstRow, 0);
    list.Value_Changed (15);
    EXPECT_EQ (list.firstRow, 1);
    // Row 1 is the top row by now, so selecting it moves nothing. Row 0 then brings the list back
    // to the top.
    list.Value_Changed (1);
    list.Value_Changed (0);
    EXPECT_EQ (list.firstRow, 0);

    const int before = counter.clicks;
    // 300 is one past the last program and -1 is before the first. Neither may reach the listener.
    list.Value_Changed (300);
    list.Value_Changed (-1);
    EXPECT_EQ (counter.clicks, before);

    for (int row = 0; row < 300; ++row)
        list.Value_Changed (row);
    // The furthest position is 300 - 15 = 285. A wheel step down stops there, and a step up leaves
    // it.
    EXPECT_EQ (list.firstRow, 285);
    list.wheel (-1.0f);
    EXPECT_EQ (list.firstRow, 285);
    list.wheel (1.0f);
    EXPECT_EQ (list.firstRow, 284);

    // x 272 is neither a row nor the scroll bar; 273 is the scroll bar.
    list.Value_Changed (10);
    const int selected = list.selectedRow;
    list.pressAt (272, 5);
    EXPECT_EQ (list.selectedRow, selected);
    // A press on the scroll bar may move the list but must not touch the selection. The release
    // ends the press before the next check.
    list.pressAt (273, 500);
    list.release();
    EXPECT_EQ (list.selectedRow, selected);

    // Showing the current program when it is selected changes nothing.
    processor->midiState.currentHostProgram = selected;
    const int first = list.firstRow;
    list.ShowCurrentProgram();
    EXPECT_EQ (list.firstRow, first);
    // With no current program the list falls back to program 0. It selects that row and also
    // stores 0 as the current program.
    processor->midiState.currentHostProgram = -1;
    list.ShowCurrentProgram();
    EXPECT_EQ (processor->midiState.currentHostProgram, 0);
    EXPECT_EQ (list.selectedRow, 0);
}

// ---- Library page ----------------------------------------------------------------------------

TEST_F (LibraryPage, ImportsReplaceAnEmptyLibraryAndAskBeforeAppending)
{
    // With an empty library there is nothing to append to or lose, so the import goes in without a
    // question.
    load (LibClass::factorySecondItem);
    EXPECT_EQ (question(), "");
    const int once = libraryCount();
    EXPECT_GT (once, 0);
    // Labels 0 to 7 belong to the categories, and label 8 shows the total.
    EXPECT_EQ (page->categoryBox->countLabels[8]->text, "Size: " + juce::String (once));

    load (LibClass::factorySecondItem);
    EXPECT_EQ (question(), "Append Programs?");
    // NO to appending means replacing, which leads to the question about saving first. CANCEL
    // there ends the import with the library untouched, while the staged programs remain in m_Lib.
    answerNo();
    EXPECT_EQ (question(), "Save the Current Library?");
    answerCancel();
    EXPECT_EQ (libraryCount(), once);
    EXPECT_EQ (page->list->m_Lib.count(), once);

    // Loading again must replace what the cancelled import left staged. If it were added to that,
    // the result would be three times the first count instead of twice.
    load (LibClass::factorySecondItem);
    answerYes();
    EXPECT_EQ (libraryCount(), 2 * once);
}

TEST_F (LibraryPage, SavingFirstGoesOnOnlyWhenTheFileWasWritten)
{
    load (LibClass::factoryFirstItem);
    const int count = libraryCount();

    // CLEAR ALL, YES, the save dialog cancelled: the library stays.
    press (*page->buttons[LibClass::clearButton]);
    EXPECT_EQ (question(), "Save Current Library?");
    // The answer for the file dialog is scripted before YES is pressed, because that press opens
    // the dialog.
    dialogs.willCancel();
    answerYes();
    EXPECT_EQ (libraryCount(), count);

    // YES with a save that fails (a folder in the file's place): it stays too.
    const auto folder = settings.file ("kept.kklib");
    folder.createDirectory();
    press (*page->buttons[LibClass::clearButton]);
    dialogs.willChoose (folder);
    answerYes();
    EXPECT_EQ (libraryCount(), count);

    // Replacing after "Save the Current Library?" YES and a real save.
    load (LibClass::userItem);
    // NO to appending, so that the question about saving comes up. YES then saves and only
    // afterwards replaces the library.
    answerNo();
    dialogs.willChoose (settings.file ("before replace"));
    answerYes();
    // A library file is a 13-byte head tag, the records and a 13-byte tail tag: 26 + 316 * count
    // bytes.
    EXPECT_EQ (read (settings.file ("before replace.kklib")).getSize(), (size_t) (26 + 316 * count));
    // Equal to the staged count, so the old programs were replaced and not added to.
    EXPECT_EQ (libraryCount(), page->list->m_Lib.count());

    // CLEAR ALL, NO: cleared without a file.
    press (*page->buttons[LibClass::clearButton]);
    answerNo();
    EXPECT_EQ (libraryCount(), 0);
    EXPECT_EQ (page->categoryBox->countLabels[8]->text, "Size: 0");
    // An empty library has nothing to save, so the button is hidden.
    EXPECT_FALSE (shown (LibClass::saveButton));
}

TEST_F (LibraryPage, LibraryFileDialogRoutesBankFilesToTheBankReader)
{
    const auto bank = records (100, 3000);
    // Chosen through the library item, but the extension sends it to the bank reader. The file has
    // no library tags and would not be accepted as a library.
    dialogs.willChoose (write (settings.file ("bank.kkubn"), bank));
    load (LibClass::fromLibraryItem);
    EXPECT_EQ (dialogs.requests.back().filter, "*.kklib;*.kkubn");
    ASSERT_EQ (libraryCount(), 100);
    EXPECT_TRUE (page->list->LIB.bytes() == bank);

    // A file that gives no program says so, and the library is unchanged.
    dialogs.willChoose (write (settings.file ("empty.kklib"), zeros (100)));
    load (LibClass::fromLibraryItem);
    EXPECT_TRUE (question().contains ("empty.kklib"));
    answerYes();
    EXPECT_EQ (libraryCount(), 100);

    dialogs.willChoose (write (settings.file ("three.kklib"), join ({ text ("ZN______Libr>"), records (3, 9000), text ("<ZN______Libr") })));
    load (LibClass::fromLibraryItem);
    answerYes();
    EXPECT_EQ (libraryCount(), 103);

    // One byte more than the 37,600 of a dumped bank, so the file is neither bank form and the
    // count stays at 103.
    dialogs.willChoose (write (settings.file ("bad.kkubn"), zeros (37601)));
    load (LibClass::fromBankFileItem);
    EXPECT_TRUE (question().contains ("bad.kkubn"));
    answerYes();
    EXPECT_EQ (libraryCount(), 103);
}

TEST_F (LibraryPage, AddCurrentRenameDeleteAndSelectionApplies)
{
    // ADD CURRENT takes the program from the edit buffer, where stableRecord has just put this
    // one.
    stableRecord (11, "Pad One", 3);
    press (*page->buttons[LibClass::addButton]);
    EXPECT_EQ (question(), "Program name:");
    EXPECT_EQ (page->dialog->textEditor->getText(), "Pad One");
    answerYes();
    ASSERT_EQ (libraryCount(), 1);
    EXPECT_EQ (page->list->selectedRecord, 0);

    // The edit buffer still holds the same program, so the second attempt finds it in the library
    // and adds nothing.
    press (*page->buttons[LibClass::addButton]);
    EXPECT_EQ (question(), "Pad One Program already exists in the library.");
    answerYes();
    EXPECT_EQ (libraryCount(), 1);

    press (*page->buttons[LibClass::renameButton]);
    EXPECT_EQ (question(), "Rename Pad One:");
    // As on the bank page, an empty name keeps the old one. A longer name is cut to 12 characters,
    // as the next rename shows.
    page->dialog->textEditor->setText ({});
    answerYes();
    EXPECT_EQ (page->list->LIB.NAME (0), "Pad One     ");
    page->list->Value_Changed (0);
    press (*page->buttons[LibClass::renameButton]);
    page->dialog->textEditor->setText ("Fourteen chars");
    answerYes();
    EXPECT_EQ (page->list->LIB.NAME (0), "Fourteen cha");

    // Selecting a row makes it the current program.
    stableRecord (12, "Other", 1);
    page->list->pressAt (100, 400);   // below the only row: selects it
    EXPECT_EQ (processor->midiState.editBuffer.PatchGetName().trimEnd(), "Fourteen cha");

    // The arrow keys move the selection while the question is open: the
    // answer still acts on the program the question named.
    page->list->addItem ("Second", stableRecord (13, "Second", 2));
    page->list->Value_Changed (0);
    press (*page->buttons[LibClass::deleteButton]);
    EXPECT_EQ (question(), "Delete Fourteen cha ?");
    page->list->Value_Changed (1);
    answerYes();
    ASSERT_EQ (libraryCount(), 1);
    EXPECT_EQ (page->list->LIB.NAME (0).trimEnd(), "Second");

    page->list->Value_Changed (0);
    press (*page->buttons[LibClass::renameButton]);
    // The question was asked about a record that no longer exists when it is answered. The rename
    // has to do nothing then, neither failing nor bringing the program back.
    page->list->removeRecord (0);   // gone before the answer
    page->dialog->textEditor->setText ("Renamed");
    answerYes();
    EXPECT_EQ (libraryCount(), 0);
}

// RENAME keeps the entry selected, and the list where it was: RENAME and
// DELETE stay for it. The program being edited is not replaced again (the
// selection is not announced anew). An entry whose new category takes it
// out of the category shown is no longer in the list, nor selected.
TEST_F (LibraryPage, RenameKeepsTheEntrySelectedWhereItStillShows)
{
    auto& list = *page->list;
    list.m_DistributeData (records (40, 100), 0);   // categories 100 % 8 on: 4, 5, 6, 7, 0...
    list.from_m_Lib_to_LIB (false);

    struct Case { int view, row, newCategory; bool stays; };
    // Renames carry over from one case to the next. View 4 holds records 0, 8, 16, 24 and 32, so
    // the first two cases, which change records 30 and 2, do not disturb it. Row 3 there is record
    // 24 and row 1 is record 8.
    const Case cases[] = { { CatContainer::allPrograms, 30, 1, true },    // the list scrolled, the row low in it
                           { CatContainer::allPrograms, 2, 2, true },
                           { 4, 3, 4, true },                             // a category's view, same category
                           { 4, 1, 5, false } };                          // another category: out of this view
    for (const auto& c : cases)
    {
        page->Action_CatCon (c.view);
        // The walk down ends with rows 25 to 39 in view. Going up to row 30 leaves the top at 25,
        // while going up to row 2 pulls it to 2. In both cases the top is not 0, so a rename that
        // reset the list would be noticed.
        for (int row = 0; row < list.rowCount; ++row)
            list.Value_Changed (row);   // Down to the end, then Up: the list follows
        for (int row = list.rowCount - 1; row >= c.row; --row)
            list.Value_Changed (row);
        // The record's index in the library, not its row: in a category's view the two differ, and
        // the row may vanish with the rename.
        const int record = list.selectedRecord;
        const int top = list.topRow;
        const auto editing = processor->midiState.editBuffer.PatchGetName();

        press (*page->buttons[LibClass::renameButton]);
        page->dialog->textEditor->setText ("Renamed " + juce::String (c.row));
        page->dialog->category = c.newCategory;
        answerYes();

        EXPECT_EQ (list.LIB.NAME (record).trimEnd(), "Renamed " + juce::String (c.row));
        EXPECT_EQ (list.selectedRecord, c.stays ? record : -1) << c.row;
        EXPECT_EQ (list.topRow, c.stays ? top : 0) << c.row;
        EXPECT_EQ (shown (LibClass::renameButton), c.stays) << c.row;
        EXPECT_EQ (shown (LibClass::deleteButton), c.stays) << c.row;
        EXPECT_EQ (processor->midiState.editBuffer.PatchGetName(), editing) << "not applied again: " << c.row;
    }
}

TEST_F (LibraryPage, CategoryViewsHideWhatNeedsRows)
{
    load (LibClass::factoryFirstItem);
    const auto& counts = page->list->store.categoryCounts();
    int empty = -1;
    // Finds the first category without programs. The factory set need not have one, and then the
    // checks that depend on it are skipped.
    for (int k = 0; k < 8 && empty < 0; ++k)
        if (counts[(size_t) k] == 0)
            empty = k;

    page->Action_CatCon (2);
    EXPECT_EQ (page->list->rowCount, counts[2]);
    if (empty >= 0)
    {
        page->Action_CatCon (empty);
        EXPECT_EQ (page->list->rowCount, 0);
        EXPECT_FALSE (shown (LibClass::saveButton));
        EXPECT_FALSE (shown (LibClass::clearButton));
        EXPECT_FALSE (shown (LibClass::renameButton));
        // An empty category has a blank label rather than a "0".
        EXPECT_TRUE (page->categoryBox->countLabels[(size_t) empty]->text.isEmpty());
    }
    page->Action_CatCon (8);
    EXPECT_EQ (page->list->rowCount, libraryCount());
    EXPECT_EQ (page->categoryBox->buttons[0]->caption, "-----");

    DoneRecorder manager;
    page->buttons[LibClass::doneButton]->addListener (&manager);
    page->list->doubleClick();
    EXPECT_EQ (manager.clicks, 1);
}

TEST_F (LibraryPage, DefaultLibraryIsWrittenOnlyWhenChanged)
{
    const auto file = FileMan::DefaultObjectLib();
    write (file, join ({ text ("ZN______Libr>"), records (2, 50), text ("<ZN______Libr") }));
    page->loadDefaultLibrary();
    EXPECT_EQ (libraryCount(), 2);
    const auto onDisk = read (file);

    // Closing also waits for the background write, so the file is compared only after a write, had
    // there been one, has landed.
    closePage();
    EXPECT_TRUE (read (file) == onDisk);

    page = std::make_unique<LibClass> (processor.get());
    page->showMenu = scriptedMenus();
    page->loadDefaultLibrary();
    page->list->Value_Changed (0);
    press (*page->buttons[LibClass::deleteButton]);
    answerYes();
    closePage();
    EXPECT_EQ (read (file).getSize(), (size_t) (26 + 316));

    // The last program deleted too: the next page has none, not both again.
    page = std::make_unique<LibClass> (processor.get());
    page->showMenu = scriptedMenus();
    page->loadDefaultLibrary();
    ASSERT_EQ (libraryCount(), 1);
    page->list->Value_Changed (0);
    press (*page->buttons[LibClass::deleteButton]);
    answerYes();
    ASSERT_EQ (libraryCount(), 0);
    closePage();
    // An emptied library is still written, as the two tags alone. If the file were left alone
    // instead, the deleted program would be back on the next page.
    EXPECT_EQ (read (file).getSize(), (size_t) 26);

    page = std::make_unique<LibClass> (processor.get());
    page->showMenu = scriptedMenus();
    page->loadDefaultLibrary();
    EXPECT_EQ (libraryCount(), 0);
}

TEST_F (LibraryPage, AddCurrentShowsTheNewProgram)
{
    auto& list = *page->list;
    list.m_DistributeData (records (40, 100), 0);
    list.from_m_Lib_to_LIB (false);
    ASSERT_EQ (list.topRow, 0);

    for (const auto view : { 8, 3 })   // all programs, then the new program's category
    {
        SCOPED_TRACE (view);
        page->Action_CatCon (view);
        // The seed depends on the view, so the second program differs from the first despite its
        // name and is not refused as already in the library.
        stableRecord (500 + view, "New One", 3);
        press (*page->buttons[LibClass::addButton]);
        answerYes();
        ASSERT_EQ (list.LIB.NAME (list.selectedRecord).trimEnd(), "New One");
        // New programs go to the end: row 40 among all programs, and row 6 in category 3, which
        // has five of the 40 records and the one added in the first pass.
        EXPECT_EQ (list.selectedRow, list.rowCount - 1);
        EXPECT_GE (list.selectedRow, list.topRow);
        EXPECT_LT (list.selectedRow, list.topRow + list.visibleRows());
        // The scroll bar has to follow when the list moves to show the new row.
        EXPECT_EQ (list.scrollValue, list.topRow);
    }
}

TEST_F (LibraryPage, AnEmptyListSaysSoAndHowToAddPrograms)
{
    auto& list = *page->list;
    // Whether anything but the background is drawn where the rows go.
    auto drawsText = [&list]
    {
        // The image starts out black, and text shows up as pixels with a red value above 0x80.
        // Only the width of the rows is searched, so the scroll bar cannot count as text.
        juce::Image canvas (juce::Image::RGB, list.getWidth(), list.getHeight(), true);
        {
            // The inner block ends the drawing context before the pixels are read.
            juce::Graphics g (canvas);
            list.paint (g);
        }
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < list.rowWidth; ++x)
                if (canvas.getPixelAt (x, y).getRed() > 0x80)
                    return true;
        return false;
    };

    EXPECT_TRUE (drawsText());
    EXPECT_TRUE (list.emptyText().startsWith ("The library is empty."));
    EXPECT_TRUE (list.emptyText().contains ("LOAD"));
    EXPECT_TRUE (list.emptyText().contains ("ADD CURRENT"));

    // A category without programs says so, not that the library is empty.
    list.m_DistributeData (join ({ record (1, "Only", 2) }), 0);
    list.from_m_Lib_to_LIB (false);
    page->Action_CatCon (5);
    EXPECT_TRUE (drawsText());
    EXPECT_TRUE (list.emptyText().startsWith ("No program of the category ")) << list.emptyText();

    // Rows: no such text.
    page->Action_CatCon (2);
    EXPECT_TRUE (list.emptyText().isEmpty());
}

// ---- Library list ---------------------------------------------------------------------------------

TEST_F (LibraryPage, LibraryListScrollBarAndKeys)
{
    auto& list = *page->list;
    list.m_DistributeData (records (40, 100), 0);
    list.from_m_Lib_to_LIB (false);
    // 40 rows less the 15 visible ones leave 25 positions to scroll.
    EXPECT_EQ (list.scrollRange(), 25);

    list.pressAt (300, 20);           // on the thumb at the top
    EXPECT_TRUE (list.thumbPress);
    // Drags far below the end of the bar. The list must stop at its last position, 25.
    list.dragTo (300, 600);
    EXPECT_EQ (list.topRow, 25);
    list.release();

    list.Value_Changed (39);
    list.wheel (1.0f);
    EXPECT_EQ (list.topRow, 24);
    // A wheel event without movement must not count as a step in either direction.
    list.wheel (0.0f);
    EXPECT_EQ (list.topRow, 24);

    // Down from the last visible row moves the view by one.
    list.Populate_Lib (0);
    list.Value_Changed (14);
    EXPECT_EQ (list.topRow, 0);
    list.Value_Changed (15);
    EXPECT_EQ (list.topRow, 1);
    EXPECT_EQ (list.scrollValue, 1);

    // A press above the thumb steps at once and repeats until released.
    list.Populate_Lib (0);
    list.pressAt (300, 20);
    list.dragTo (300, 600);
    list.release();
    const int top = list.topRow;
    // The press below is judged against the thumb's position, which painting updates. Without this
    // the thumb would still be where it was last drawn, and y = 2 might not lie above it.
    juce::Image canvas (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
    juce::Graphics g (canvas);
    list.paint (g);                   // places the thumb
    list.pressAt (300, 2);
    EXPECT_EQ (list.topRow, top - 1);
    // Long enough for the held press to repeat at least once more after its first step.
    pumpMessages (450);
    list.release();
    const int after = list.topRow;
    EXPECT_LT (after, top - 1);
    // Waits again after the release: a repeat that was still running would move the list in this
    // time.
    pumpMessages (300);
    EXPECT_EQ (list.topRow, after);

    // Few rows: no scroll zone.
    list.clearLibrary();
    list.m_DistributeData (records (3, 100), 0);
    list.from_m_Lib_to_LIB (false);
    list.pressAt (300, 5);
    EXPECT_EQ (list.selectedRow, -1);
    list.wheel (-1.0f);
    EXPECT_EQ (list.topRow, 0);
    // Below the three rows, so the press selects the last one, row 2.
    list.pressAt (100, 300);
    EXPECT_EQ (list.selectedRow, 2);
}
