// The whole main window driven through its entry points (keys through the
// keyboard panel's router, buttons, menus through the menu seam) with the
// simulated instrument on the virtual ports, checking what reaches it.
// Pictures of each window state go to gui-output/main_*.png.

#include <gtest/gtest.h>

#include "InstrumentPorts.h"
#include "controls/BankComp.h"
#include "controls/CorButton.h"
#include "controls/GroupImg.h"
#include "controls/HorScrollClass.h"
#include "controls/HvsGrid.h"
#include "controls/HvsLabel.h"
#include "controls/KeyBrd.h"
#include "controls/KeyPlayClass.h"
#include "controls/LCD_Comp.h"
#include "controls/ProgBar.h"
#include "controls/WriteSnd.h"
#include "editor/AsyncMenu.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/OscSelect.h"
#include "editor/ParamReading.h"
#include "library/Lib_Manager_Win.h"
#include "model/NameTables.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "support/HostXErrorHandler.h"
#include "support/ScratchSettingsFolder.h"
#include "window/AboutPanel.h"
#include "window/AppBar.h"
#include "window/KeyCommands.h"
#include "window/MainComp.h"
#include "window/MIDI_Setup.h"
#include "window/SettingsCommands.h"

#include <thread>

using instrument_sim::Bytes;
using instrument_sim::InstrumentPorts;
using instrument_sim::LinkSettings;
using instrument_sim::SimulatedInstrument;

namespace
{
void pump (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// Pumps the message loop until `done` or the time runs out.
bool pumpUntil (std::function<bool()> done, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        pump (5);
    }
    return true;
}

struct ScriptedMenus
{
    ScriptedMenus()
    {
        AsyncMenu::setPresenter ([this] (const juce::PopupMenu& menu, juce::Component*, AsyncMenu::Choice done)
        {
            juce::StringArray items;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (! it.getItem().isSeparator && it.getItem().subMenu == nullptr)
                    items.add (it.getItem().text);
            shown.push_back (items);
            const int choice = choices.empty() ? 0 : choices.front();
            if (! choices.empty())
                choices.erase (choices.begin());
            done (choice);
        });
    }
    ~ScriptedMenus() { AsyncMenu::setPresenter ({}); }

    std::vector<int> choices;
    std::vector<juce::StringArray> shown;
};

struct MainWindow : ::testing::Test
{
    ScratchSettingsFolder settings { juce::String ("main-window-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    std::unique_ptr<SimulatedInstrument> sim;
    std::unique_ptr<InstrumentPorts> ports;
    std::unique_ptr<QuorelAudioProcessor> processor;
    std::unique_ptr<QuorelAudioProcessorEditor> editor;
    ScriptedMenus menus;

    MidiCntrState& state() { return processor->midiState; }
    MainComp& main() { return *editor->getMainComp(); }

    void start (LinkSettings link = LinkSettings::fast(), bool paced = false)
    {
        sim = std::make_unique<SimulatedInstrument> (SimulatedInstrument::Options { true, 1, link });
        ports = std::make_unique<InstrumentPorts> (*sim, true, paced);
        processor = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
        ASSERT_TRUE (SettingsCommands::ChoosePort (state(), true, InstrumentPorts::keyboardPortName (true)));
        ASSERT_TRUE (SettingsCommands::ChoosePort (state(), false, InstrumentPorts::soundPortName (true)));
        open();
    }

    void open()
    {
        editor.reset (static_cast<QuorelAudioProcessorEditor*> (processor->createEditor()));
        editor->setVisible (true);
        pump();
    }

    void close()
    {
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        pump();
    }

    void TearDown() override
    {
        if (editor != nullptr)
            close();
        processor.reset();
        ports.reset();
        sim.reset();
    }

    bool key (int code, bool command = false)
    {
        const bool handled = main().keyboardPanel->keyRouter->Key_PlayCommand (code, false, false, command, false);
        pump();
        return handled;
    }

    int context() { return main().keyContext(); }

    std::vector<Bytes> sentWith (uint8_t function)
    {
        std::vector<Bytes> out;
        for (const auto& m : sim->received())
            if (m.size() >= 7 && m[0] == 0xF0 && m[1] == 0x42 && m[6] == function)
                out.push_back (m);
        return out;
    }

    size_t identityRequests()
    {
        size_t n = 0;
        for (const auto& m : sim->received())
            n += m == Bytes { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } ? 1 : 0;
        return n;
    }

    void picture (const juce::String& name)
    {
        pump();
        auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile ("main_" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
};
} // namespace

TEST_F (MainWindow, OpensOnLineWithTheAboutPanelOnlyTheFirstTime)
{
    start();
    EXPECT_TRUE (main().aboutShown);
    EXPECT_EQ (context(), 108);
    picture ("about");
    ASSERT_TRUE (pumpUntil ([this] { return ! main().aboutShown; }, 3000));   // 1000 ms, then gone
    EXPECT_EQ (context(), 0);

    ASSERT_TRUE (pumpUntil ([this] { return main().instrumentOnline; }));
    EXPECT_EQ (main().keyboardPanel->statusText, "RavuZidu ON-LINE");
    EXPECT_EQ (identityRequests(), 1u);
    picture ("window");

    close();
    open();
    EXPECT_FALSE (main().aboutShown);
    ASSERT_TRUE (pumpUntil ([this] { return identityRequests() == 2; }));
}

TEST_F (MainWindow, ReceiveTheCurrentProgramWithCommandR)
{
    start();
    const juce::MemoryBlock record = state().pluginBank->GetDataM (42);
    sim->setEditBuffer (Bytes (static_cast<const uint8_t*> (record.getData()), static_cast<const uint8_t*> (record.getData()) + 316));

    EXPECT_FALSE (key ('r', true));   // the about panel is open: not the main context
    main().hide_About();
    EXPECT_TRUE (key ('r', true));
    ASSERT_TRUE (pumpUntil ([&] { return main().appBar->programDisplay->name.trim() == state().pluginBank->get_ProgramName (42); }));
    EXPECT_EQ (sentWith (0x10).size(), 1u);
    EXPECT_EQ (state().programRequestTag.load(), 0);
}

TEST_F (MainWindow, KeysActInEveryContext)
{
    start();
    main().hide_About();
    pump();
    auto& bar = *main().editorPanel->scrollBar;

    EXPECT_TRUE (key (203));
    EXPECT_EQ (bar.position, bar.maximum);
    EXPECT_TRUE (key (201));
    EXPECT_EQ (bar.position, (int) (bar.maximum * 0.33));
    EXPECT_TRUE (key (200));
    EXPECT_EQ (bar.position, 0);

    const int editorHeight = main().editorPanelHeight();

    EXPECT_TRUE (key (205));   // F6: banks
    EXPECT_EQ (context(), 103);
    EXPECT_TRUE (state().banksShown);
    EXPECT_EQ (main().editorPanel->getX(), 390);
    picture ("banks");
    EXPECT_TRUE (key (203));   // F4 with the banks open: taken, no scroll
    EXPECT_EQ (bar.position, 0);
    EXPECT_TRUE (key (27));    // Esc
    EXPECT_EQ (context(), 0);
    EXPECT_FALSE (state().banksShown);
    EXPECT_EQ (main().banksPanel->getX(), -2000);
    EXPECT_EQ (main().editorPanel->getX(), 0);

    EXPECT_TRUE (key ('W', true));
    EXPECT_EQ (context(), 105);
    EXPECT_TRUE (main().writeDialogShown);
    picture ("write");
    EXPECT_FALSE (key ('R', true));   // not in the write dialog
    EXPECT_TRUE (key (27));
    pump();
    EXPECT_FALSE (main().writeDialogShown);
    EXPECT_EQ (main().editorPanelHeight(), editorHeight);   // closing never grows the panel

    EXPECT_TRUE (key (206));   // F7: MIDI settings
    EXPECT_EQ (context(), 107);
    ASSERT_NE (main().midiWindow, nullptr);
    EXPECT_EQ (main().midiWindow->inputList[0], "NONE");
    EXPECT_TRUE (main().midiWindow->inputList.contains (InstrumentPorts::keyboardPortName (true)));
    ASSERT_TRUE (pumpUntil ([this] { return main().midiWindow->statusLabel->text == "RavuZidu ON-LINE"; }));
    picture ("midi");
    EXPECT_TRUE (key (27));
    EXPECT_EQ (main().midiWindow, nullptr);
    EXPECT_EQ (context(), 0);

    EXPECT_FALSE (key (208));   // F9 goes on
    EXPECT_TRUE (key (13));
}

TEST_F (MainWindow, KeysRisingFromAnotherPartOfTheWindowReachTheRouter)
{
    // A key pressed while a knob, a button or a dialog's field holds the
    // focus rises through the main component: it is the window's key all
    // the same.
    start();
    main().hide_About();
    pump();

    EXPECT_TRUE (main().keyPressed (juce::KeyPress (juce::KeyPress::F6Key)));
    pump();
    EXPECT_EQ (context(), 103);
    EXPECT_TRUE (main().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    pump();
    EXPECT_EQ (context(), 0);
    // Keys the window has no use for go on to the host.
    EXPECT_FALSE (main().keyPressed (juce::KeyPress (juce::KeyPress::F9Key)));
}

TEST_F (MainWindow, WriteStoresTheProgramInSlot57OfTheInstrument)
{
    start();
    main().hide_About();
    main().show_Write();
    pump();
    ASSERT_TRUE (main().writeDialogShown);
    auto& dialog = *main().writeDialog;
    dialog.grid->Value_Changed (dialog.grid->rows.indexOf (57));
    dialog.ChangeName ("x");
    dialog.renamePanel->editor->setText ("Written 57");
    dialog.Action_HvsButton (dialog.renamePanel->okButton.get(), RenameCnt::okCommand);
    dialog.chooseCategory (4, "CATEGORY 4");

    main().Action_HvsButton (dialog.writeButton.get(), WriteSnd::buttonCommand);
    EXPECT_FALSE (main().writeDialogShown);
    EXPECT_EQ (main().writeDialog, nullptr);
    pump();

    ASSERT_TRUE (pumpUntil ([this] { return sim->selectedProgram() == 57; }));
    const Bytes stored = sim->program (57);
    EXPECT_EQ (juce::String::createStringFromData (stored.data(), 12), "Written 57  ");
    EXPECT_EQ (stored[12], 4);
    EXPECT_EQ (state().instrumentBank->get_ProgramName (57), "Written 57");
    EXPECT_EQ (state().editBuffer.value[kParamProgram], 57);
    EXPECT_EQ (main().messageBox, nullptr);   // on-line: no message
}

TEST_F (MainWindow, WriteWhileOffLineSaysSo)
{
    start();
    main().hide_About();
    sim->setAnswering (false);
    state().getPOLL();
    pump (100);
    ASSERT_FALSE (main().instrumentOnline);

    main().show_Write();
    pump();
    main().Action_HvsButton (main().writeDialog->writeButton.get(), WriteSnd::buttonCommand);
    pump();
    ASSERT_NE (main().messageBox, nullptr);

    // The box's own OK closes it: taken out now, deleted after the call.
    main().messageBox->okButton->pointerDown();
    main().messageBox->okButton->pointerUp ({ 5, 5 });
    EXPECT_EQ (main().messageBox, nullptr);
    pump();
}

TEST_F (MainWindow, ReceiveAllWithProgressAndCancelHalfWay)
{
    start (LinkSettings::usb());
    main().hide_About();
    main().show_Banks();
    menus.choices = { 1003 };
    main().ComAction_BANK (891);
    ASSERT_NE (main().progressBar, nullptr);
    EXPECT_EQ (main().progressBar->maximum, 300);

    ASSERT_TRUE (pumpUntil ([this] { return main().progressBar != nullptr && main().progressBar->value >= 150; }, 20000));
    picture ("receive");
    // Half-way the bar is half full, and its caption names the last program
    // by the number every list shows (the simulated names count from 1 too).
    auto& bar = *main().progressBar;
    const int done = bar.value;
    EXPECT_EQ (bar.fill->getWidth(), done * ProgBar::trackWidth / 300);
    EXPECT_TRUE (bar.caption->getText().startsWith (MidiCntrState::FormatProg (done) + " ")) << bar.caption->getText();
    EXPECT_TRUE (bar.caption->getText().endsWith (juce::String (done).paddedLeft ('0', 3))) << bar.caption->getText();
    main().Action_HvsButton (main().progressBar->cancelButton.get(), ProgBar::cancelCommand);
    EXPECT_EQ (main().progressBar, nullptr);
    EXPECT_FALSE (state().dumpContinue.load());
    EXPECT_FALSE (state().bankReceiveMode.load());
    // The banks panel the receive was started from is still open, and the
    // keys act on it again.
    EXPECT_EQ (context(), 103);

    pump (300);
    const auto requests = sentWith (0x1C).size();
    pump (300);
    EXPECT_EQ (sentWith (0x1C).size(), requests);
    EXPECT_LT (requests, 300u);
}

TEST_F (MainWindow, KeysDoNothingUnderTheProgressOverlay)
{
    start();
    main().hide_About();
    main().show_Banks();
    const int selected = main().banksPanel->grid->selectedRow;
    sim->setAnswering (false);
    menus.choices = { 1003 };
    main().ComAction_BANK (891);
    ASSERT_NE (main().progressBar, nullptr);
    ASSERT_TRUE (pumpUntil ([this] { return sentWith (0x1C).size() == 1; }));
    sim->clearReceived();

    // Down, Return and Esc of the banks panel, F6, F7, and a letter that
    // plays a note from the computer keys: none reaches what lies under the
    // overlay.
    for (const int code : { 31, 30, 13, 27, 205, 206 })
        EXPECT_TRUE (key (code)) << code;
    EXPECT_TRUE (main().keyboardPanel->keyRouter->keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 'Z')));
    pump (100);
    EXPECT_TRUE (sim->received().empty());
    EXPECT_EQ (main().banksPanel->grid->selectedRow, selected);
    EXPECT_TRUE (state().banksShown);
    EXPECT_FALSE (main().midiWindowShown);
    EXPECT_TRUE (state().dumpContinue.load());

    // Cancel ends it; the banks panel takes the keys again: Down steps its
    // list (the instrument follows), Esc closes it.
    main().Action_HvsButton (main().progressBar->cancelButton.get(), ProgBar::cancelCommand);
    EXPECT_EQ (context(), 103);
    key (31);
    EXPECT_EQ (main().banksPanel->grid->selectedRow, selected + 1);
    ASSERT_TRUE (pumpUntil ([this, selected] { return sim->selectedProgram() == selected + 1; }));
    key (27);
    EXPECT_FALSE (state().banksShown);
    EXPECT_EQ (context(), 0);
}

TEST_F (MainWindow, ClosingDuringAStalledReceiveEndsItCleanly)
{
    start();
    main().hide_About();
    sim->setAnswering (false);
    main().StartTransfer (1003);
    pump();
    ASSERT_TRUE (state().dumpContinue.load());

    close();
    EXPECT_FALSE (state().dumpContinue.load());
    EXPECT_FALSE (state().bankReceiveMode.load());
    EXPECT_EQ (state().bankReceiveCommand.load(), -1);

    open();
    EXPECT_EQ (main().progressBar, nullptr);
    main().show_Banks();   // not refused: nothing runs
    EXPECT_TRUE (state().banksShown);
}

TEST_F (MainWindow, TransmitOfABankReachesTheInstrumentWhole)
{
    start();
    main().hide_About();
    main().show_Banks();
    menus.choices = { 102 };
    main().ComAction_BANK (891);
    ASSERT_NE (main().progressBar, nullptr);
    EXPECT_EQ (main().progressBar->maximum, 100);
    ASSERT_TRUE (pumpUntil ([this] { return main().progressBar == nullptr; }, 20000));

    const auto dumps = sentWith (0x4C);
    ASSERT_EQ (dumps.size(), 100u);
    for (int k = 0; k < 100; ++k)
    {
        const int p = 200 + k;
        ASSERT_EQ (dumps[(size_t) k][7] + 128 * dumps[(size_t) k][8], p);
        const auto record = state().instrumentBank->GetDataM (p);
        ASSERT_EQ (sim->program (p), Bytes (static_cast<const uint8_t*> (record.getData()),
                                            static_cast<const uint8_t*> (record.getData()) + 316));
    }
    EXPECT_FALSE (state().bankTransmitRunning.load());
}

TEST_F (MainWindow, TransmitWithNoOutputOpenSaysSoAndSendsNothing)
{
    start();
    main().hide_About();
    auto& ports = *state().portManager;
    ports.closeDevice (false, ports.outIndex);
    ASSERT_FALSE (ports.outOpen.load());

    main().StartTransfer (100);
    pump();
    EXPECT_EQ (main().progressBar, nullptr);
    EXPECT_FALSE (state().bankTransmitRunning.load());
    EXPECT_NE (main().messageBox, nullptr);
    EXPECT_TRUE (sentWith (0x4C).empty());
}

TEST_F (MainWindow, ZoomFromTheCornerMenuAndTheViewMenu)
{
    start();
    main().hide_About();
    main().show_Banks();

    menus.choices = { 75 };
    main().CornerActH (323, 0.0f);
    pump();
    EXPECT_FALSE (state().banksShown);   // a height request closes the banks first
    EXPECT_EQ (main().editorPanelHeight(), 472);
    EXPECT_EQ (main().getHeight(), 472 + 120);
    EXPECT_EQ (main().editorPanel->zoomCorner->zoomPercent, 75);

    menus.choices = { 0 };   // dismissed: nothing changes
    main().Action_HvsButton (main().appBar->viewButton.get(), AppBar::viewCommand);
    EXPECT_EQ (main().editorPanelHeight(), 472);

    menus.choices = { 150 };
    main().Action_HvsButton (main().appBar->viewButton.get(), AppBar::viewCommand);
    pump();
    EXPECT_EQ (main().editorPanelHeight(), 945);
    EXPECT_EQ (main().keyboardPanel->getY(), 100 + 945);

    main().CornerActH (321, 150.0f);   // below 200: kept
    EXPECT_EQ (main().editorPanelHeight(), 945);
}

TEST_F (MainWindow, ModelChoiceShowsTheRestartNotice)
{
    start();
    main().hide_About();
    const bool neo = state().editBuffer.neoModel != 0;
    menus.choices = { neo ? 200 : 100 };   // the model in use: nothing
    main().Action_HvsButton (main().appBar->commandButtons[main().appBar->modelIndex], AppBar::modelCommand);
    EXPECT_EQ (main().messageBox, nullptr);

    menus.choices = { neo ? 100 : 200 };
    main().Action_HvsButton (main().appBar->commandButtons[main().appBar->modelIndex], AppBar::modelCommand);
    ASSERT_NE (main().messageBox, nullptr);
    EXPECT_EQ (IniBlockLayout::readByte (state().IniBlock, IniBlockLayout::model), neo ? 0 : 1);
    main().Action_msg (0, MsgCont::okId);
    EXPECT_EQ (main().messageBox, nullptr);
}

// The choice is the next start's model: until then the editor shows the
// running one everywhere (the instrument, the banks and the host's ranges
// stay with it), and choosing the running model again takes the choice back.
TEST_F (MainWindow, ModelChoiceLeavesTheEditorOnTheRunningModelUntilTheRestart)
{
    start();
    main().hide_About();
    const bool neo = state().editBuffer.neoModel != 0;
    const int category = 3;   // a category the two models name apart
    {
        const juce::ScopedLock sl (state().stateLock);
        state().editBuffer.value[kParamCategory] = category;
    }
    main().Display_Program();
    const auto runningCategory = categoryText (category, neo);
    ASSERT_EQ (main().appBar->programDisplay->categoryText, runningCategory);

    menus.choices = { neo ? 100 : 200 };
    main().Action_HvsButton (main().appBar->commandButtons[main().appBar->modelIndex], AppBar::modelCommand);
    ASSERT_NE (main().messageBox, nullptr);
    EXPECT_EQ (IniBlockLayout::readByte (state().IniBlock, IniBlockLayout::model), neo ? 0 : 1);
    main().Display_Program();
    EXPECT_EQ (state().editBuffer.neoModel != 0, neo);
    EXPECT_EQ (state().neoModel, neo);
    for (int oscType : { 28, 33, 38, 108, 113, 118 })   // the OSC TYPE selectors' names
        EXPECT_EQ (ParamReading::control (state(), oscType).neoNames, neo) << oscType;
    EXPECT_EQ (main().appBar->programDisplay->categoryText, runningCategory);
    main().Action_msg (0, MsgCont::okId);
    pump();

    menus.choices = { neo ? 200 : 100 };   // the running model: the choice taken back, nothing shown
    main().Action_HvsButton (main().appBar->commandButtons[main().appBar->modelIndex], AppBar::modelCommand);
    EXPECT_EQ (main().messageBox, nullptr);
    EXPECT_EQ (IniBlockLayout::readByte (state().IniBlock, IniBlockLayout::model), neo ? 1 : 0);
    EXPECT_EQ (main().appBar->programDisplay->categoryText, runningCategory);
}

TEST_F (MainWindow, OscillatorChooserOpensFromItsCodeAndClosesTheWriteDialog)
{
    start();
    main().hide_About();
    const int editorHeight = main().editorPanelHeight();
    main().show_Write();
    pump();

    main().UPDATE_GUI (0x60000000 + 28);
    EXPECT_FALSE (main().writeDialogShown);
    EXPECT_EQ (main().editorPanelHeight(), editorHeight);
    ASSERT_TRUE (main().oscSelectShown);
    EXPECT_EQ (main().oscSelect->title, "Timbre A OSC 1");
    picture ("oscillator");

    auto* first = main().oscSelect.get();
    main().UPDATE_GUI (0x60000000 + 33);   // already open: dropped
    EXPECT_EQ (main().oscSelect.get(), first);

    main().hide_OscSelect();
    EXPECT_FALSE (main().oscSelectShown);
    pump();

    sim->setAnswering (false);
    main().StartTransfer (1003);
    main().UPDATE_GUI (0x60000000 + 108);   // during a receive: dropped
    EXPECT_FALSE (main().oscSelectShown);
    main().EndTransfer();
}

TEST_F (MainWindow, PresetManagerShowsWithF5AndHidesWithEscape)
{
    ASSERT_TRUE (HostXErrorHandler::install());   // a window of its own on the display
    start();
    main().hide_About();
    const auto requestsBefore = sentWith (0x10).size();
    EXPECT_TRUE (key (204));
    ASSERT_NE (main().presetManagerWindow, nullptr);
    auto* window = main().presetManagerWindow.get();
    EXPECT_TRUE (window->isVisible());
    // The program is asked for, its answer for the preset manager (tag 1).
    EXPECT_TRUE (pumpUntil ([&] { return sentWith (0x10).size() == requestsBefore + 1; }));

    auto& router = *window->content()->keyRouter;
    router.Key_PlayCommand (27, false, false, false, false);
    pump();
    EXPECT_FALSE (window->isVisible());

    EXPECT_TRUE (key (204));
    EXPECT_EQ (main().presetManagerWindow.get(), window);   // the same window, kept
    EXPECT_TRUE (window->isVisible());

    // Its close strip hides it too; closing the editor deletes it.
    main().WIN_Action (window->content()->windowStrip.get(), 122);
    EXPECT_FALSE (window->isVisible());
}

TEST_F (MainWindow, KeysShowsTheKeyboardPanelAndAgainHidesIt)
{
    start();
    main().hide_About();
    const int closedHeight = main().getHeight();
    auto& keysButton = *main().appBar->commandButtons[7];

    main().show_Banks();
    main().Action_HvsButton (&keysButton, AppBar::keysCommand);   // ignored with the banks open
    EXPECT_FALSE (state().keyboardShown);
    main().hide_Banks();

    main().Action_HvsButton (&keysButton, AppBar::keysCommand);
    pump();
    EXPECT_TRUE (state().keyboardShown);
    EXPECT_EQ (main().getHeight(), closedHeight + 172 - 20);
    EXPECT_EQ (main().keyboardPanel->getBounds(),
               juce::Rectangle<int> (0, main().editorPanel->getBottom(), main().getWidth(), 172));
    EXPECT_EQ (editor->getHeight(), main().getHeight());
    picture ("keyboard");

    main().Action_HvsButton (&keysButton, AppBar::keysCommand);
    pump();
    EXPECT_EQ (main().getHeight(), closedHeight);
}

// ---- The window tells the truth ----------------------------------------------------------------

// The host chose a program of the plug-in bank: the editor shows it, and the
// instrument does not have it. WRITE stores that program, whatever the
// instrument answers to the write dialog's request.
TEST_F (MainWindow, WriteStoresTheProgramTheEditorShowsNotTheInstruments)
{
    start();
    main().hide_About();
    const juce::MemoryBlock chosen = state().pluginBank->GetDataM (12);
    const juce::String chosenName = state().pluginBank->get_ProgramName (12);
    state().SEND_HOST_DISPLAY (ByteArray (static_cast<const juce::uint8*> (chosen.getData()), (int) chosen.getSize()));
    ASSERT_TRUE (pumpUntil ([&] { return main().appBar->programDisplay->name.trimEnd() == chosenName; }));
    ASSERT_NE (juce::String::createStringFromData (sim->editBuffer().data(), 12).trimEnd(), chosenName);

    const auto requestsBefore = sentWith (0x10).size();
    main().show_Write();
    ASSERT_TRUE (main().writeDialogShown);
    // The instrument's answer has come and been dealt with.
    ASSERT_TRUE (pumpUntil ([&] { return sentWith (0x10).size() > requestsBefore && ! state().AwaitsAnswer(); }));
    pump (100);
    auto& dialog = *main().writeDialog;
    EXPECT_EQ (dialog.display->name.trimEnd(), chosenName);
    EXPECT_EQ (main().appBar->programDisplay->name.trimEnd(), chosenName);

    dialog.grid->Value_Changed (dialog.grid->rows.indexOf (57));
    main().Action_HvsButton (dialog.writeButton.get(), WriteSnd::buttonCommand);
    ASSERT_TRUE (pumpUntil ([this] { return sim->selectedProgram() == 57; }));
    const Bytes stored = sim->program (57);
    EXPECT_EQ (Bytes (stored.begin() + 13, stored.end()),
               Bytes (static_cast<const uint8_t*> (chosen.getData()) + 13, static_cast<const uint8_t*> (chosen.getData()) + 316));
    EXPECT_EQ (juce::String::createStringFromData (stored.data(), 12).trimEnd(), chosenName);
}

// An answer that comes late never undoes what the user chose in the dialog.
TEST_F (MainWindow, TheWriteDialogKeepsTheUsersChoicesWhenTheAnswerComesLate)
{
    start();
    main().hide_About();
    sim->setReplyDelayMs (400);
    main().show_Write();
    auto& dialog = *main().writeDialog;
    dialog.grid->Value_Changed (dialog.grid->rows.indexOf (57));
    dialog.ChangeName ("Late Answer");
    dialog.renamePanel->editor->setText ("Late Answer", false);
    dialog.Action_HvsButton (dialog.renamePanel->okButton.get(), RenameCnt::okCommand);
    menus.choices = { 4 };
    main().CategoryPopup (89, 0);
    ASSERT_TRUE (pumpUntil ([&] { return ! state().AwaitsAnswer(); }));
    pump (100);
    EXPECT_EQ (dialog.display->programNumber, 57);
    EXPECT_EQ (dialog.display->name.trimEnd(), "Late Answer");
    EXPECT_EQ (dialog.display->categoryValue, 3);
}

// The dialog names the program WRITE stores: the host replaces the program
// while the dialog is open, and WRITE stores that one program under its own
// name and category, never the new sound under the old program's name.
TEST_F (MainWindow, TheWriteDialogNamesTheProgramReplacedWhileItIsOpen)
{
    start();
    main().hide_About();
    main().show_Write();
    ASSERT_TRUE (pumpUntil ([&] { return ! state().AwaitsAnswer(); }));
    auto& dialog = *main().writeDialog;
    dialog.grid->Value_Changed (dialog.grid->rows.indexOf (9));
    const juce::String before = dialog.display->name.trimEnd();

    const int hostProgram = 10;
    const juce::MemoryBlock chosen = state().pluginBank->GetDataM (hostProgram);
    const juce::String chosenName = state().pluginBank->get_ProgramName (hostProgram);
    const int chosenCategory = static_cast<const uint8_t*> (chosen.getData())[12];
    ASSERT_NE (chosenName, before);
    processor->setCurrentProgram (hostProgram);
    ASSERT_TRUE (pumpUntil ([&] { return dialog.display->name.trimEnd() == chosenName; }));
    EXPECT_EQ (dialog.display->categoryValue, chosenCategory);
    EXPECT_EQ (dialog.display->programNumber, 9) << "the slot stays the one chosen";
    picture ("write_follows_host_program");

    main().Action_HvsButton (dialog.writeButton.get(), WriteSnd::buttonCommand);
    ASSERT_TRUE (pumpUntil ([this] { return sim->selectedProgram() == 9; }));
    const Bytes stored = sim->program (9);
    EXPECT_EQ (Bytes (stored.begin(), stored.end()),
               Bytes (static_cast<const uint8_t*> (chosen.getData()), static_cast<const uint8_t*> (chosen.getData()) + 316));
}

// The on-line state follows the instrument's answers: WRITE while the
// dialog's request still waits for its answer, and the instrument stalled,
// says the program was sent to an instrument that is not answering once
// the answer's time is up; a WRITE whose answer comes says nothing.
TEST_F (MainWindow, WriteWhileAnAnswerIsAwaitedSaysSoWhenItDoesNotCome)
{
    start();
    main().hide_About();
    ASSERT_TRUE (pumpUntil ([this] { return main().instrumentOnline; }));

    sim->setAnswering (false);
    main().show_Write();
    pump();
    main().Action_HvsButton (main().writeDialog->writeButton.get(), WriteSnd::buttonCommand);
    pump();
    EXPECT_EQ (main().messageBox, nullptr) << "the answer may still come";
    ASSERT_TRUE (pumpUntil ([this] { return main().messageBox != nullptr; }, (int) InstrumentAnswers::replyWindowMs + 1500));
    EXPECT_EQ (main().messageBox->messageLabel->getText(), "Sent, but the instrument is not answering");
    EXPECT_FALSE (main().instrumentOnline);
    picture ("write_not_answered");
    main().Action_msg (0, MsgCont::okId);
    pump();

    // It answers again: back on-line, and the next WRITE says nothing.
    sim->setAnswering (true);
    main().show_Write();
    ASSERT_TRUE (pumpUntil ([this] { return main().instrumentOnline; }));
    main().Action_HvsButton (main().writeDialog->writeButton.get(), WriteSnd::buttonCommand);
    pump ((int) InstrumentAnswers::replyWindowMs + 600);
    EXPECT_EQ (main().messageBox, nullptr);
}

// The instrument's identity reply sets the channel messages go out on; the
// label shows that channel, not the one picked before.
TEST_F (MainWindow, TheChannelLabelFollowsTheChannelInUse)
{
    start();
    main().hide_About();
    auto& label = *main().appBar->channelLabel;
    ASSERT_TRUE (pumpUntil ([&] { return main().instrumentOnline; }));
    EXPECT_EQ (label.text, "Channel: 1");

    menus.choices = { 15 };
    main().changeListenerCallback (&label);
    EXPECT_EQ (state().midiChannel, 15);
    EXPECT_EQ (label.text, "Channel: 15");

    state().getPOLL();   // the instrument answers on its own channel, 1
    ASSERT_TRUE (pumpUntil ([&] { return state().midiChannel == 1; }));
    EXPECT_TRUE (pumpUntil ([&] { return label.text == "Channel: 1"; }));
}

// A receive that cannot reach the instrument says so and starts nothing, as
// a transmit does; so does one whose answers cannot come back.
TEST_F (MainWindow, AReceiveThatCannotReachTheInstrumentSaysSo)
{
    start();
    main().hide_About();
    auto& ports = *state().portManager;
    struct Case { bool closeInput; const char* text; };
    for (const auto c : { Case { true, "No MIDI input open: nothing was received" },
                          Case { false, "No MIDI output open: nothing was received" } })
    {
        if (c.closeInput)
            ports.closeDevice (true, ports.inIndex);
        else
            ports.closeDevice (false, ports.outIndex);
        sim->clearReceived();
        main().StartTransfer (1003);
        pump();
        EXPECT_EQ (main().progressBar, nullptr) << c.text;
        EXPECT_FALSE (state().dumpContinue.load()) << c.text;
        ASSERT_NE (main().messageBox, nullptr) << c.text;
        EXPECT_EQ (main().messageBox->messageLabel->getText(), c.text);
        EXPECT_TRUE (sentWith (0x1C).empty()) << c.text;
        main().Action_msg (0, MsgCont::okId);
        pump();
    }
}

// With the output open the program goes out even when the instrument has
// not answered the last poll: the message says it was sent.
TEST_F (MainWindow, WriteToASilentInstrumentSaysTheProgramWasSent)
{
    start();
    main().hide_About();
    sim->setAnswering (false);
    state().getPOLL();
    ASSERT_TRUE (pumpUntil ([this] { return ! main().instrumentOnline; }));

    // WRITE as the user gives it; what the message box then says.
    const auto write = [this]
    {
        main().show_Write();
        pump();
        main().Action_HvsButton (main().writeDialog->writeButton.get(), WriteSnd::buttonCommand);
        pump();
        const juce::String said = main().messageBox != nullptr ? main().messageBox->messageLabel->getText() : juce::String();
        main().Action_msg (0, MsgCont::okId);
        pump();
        return said;
    };

    EXPECT_EQ (write(), "Sent, but the instrument is not answering");
    EXPECT_TRUE (pumpUntil ([this] { return ! sentWith (0x4C).empty(); }));

    auto& ports = *state().portManager;
    ports.closeDevice (false, ports.outIndex);
    EXPECT_EQ (write(), "No MIDI output open: stored in the bank here only");
}

// While a message box is up the keys are its own: Return and Esc close it,
// and nothing reaches the panels behind it.
TEST_F (MainWindow, KeysGoToTheMessageBoxWhileItIsUp)
{
    start();
    main().hide_About();
    main().show_Banks();
    ASSERT_EQ (context(), 103);

    for (const int closing : { 13, 27 })
    {
        main().showMSG (true, false, 0, "A message");
        EXPECT_TRUE (key ('W', true));   // Cmd+W: not the write dialog behind it
        EXPECT_TRUE (key (31));          // Down: not the banks list behind it
        EXPECT_FALSE (main().writeDialogShown);
        EXPECT_NE (main().messageBox, nullptr);
        EXPECT_TRUE (state().banksShown);

        EXPECT_TRUE (key (closing));
        EXPECT_EQ (main().messageBox, nullptr) << closing;
        EXPECT_TRUE (state().banksShown) << "the key closed the box only: " << closing;
    }
    EXPECT_TRUE (key (27));   // now the banks panel's Esc
    EXPECT_FALSE (state().banksShown);
}

// An effect type changed on the instrument shows on the program display too.
TEST_F (MainWindow, TheProgramDisplayFollowsEffectChangesFromTheInstrument)
{
    start();
    main().hide_About();
    auto& display = *main().appBar->programDisplay;
    sim->turnKnob (6, 3, 4);   // MODFX TYPE: PHASER
    EXPECT_TRUE (pumpUntil ([&] { return display.modFxCode == "PHAS"; })) << display.modFxCode;
    sim->turnKnob (6, 7, 5);   // REV/DLY TYPE: BPM DELAY
    EXPECT_TRUE (pumpUntil ([&] { return display.revDlyCode == "BPMD"; })) << display.revDlyCode;
}

// F1 to F4 move the strip only where it is wider than the panel, and never
// under the magnified view: at 33 % a 1400-pixel window shows the whole
// strip, and F4 once pushed it 1000 pixels out of the panel; with a group
// magnified, the strip was laid out under the view, which stayed half
// open (its light box and a piece of the group left behind).
TEST_F (MainWindow, TheFKeysScrollOnlyAStripWiderThanThePanelAndCloseTheMagnifiedView)
{
    start();
    main().hide_About();
    editor->setSize (1400, editor->getHeight());
    pump();
    auto& panel = *main().editorPanel;
    auto& bar = *panel.scrollBar;

    for (const int percent : { 33, 50 })
    {
        menus.choices = { percent };
        main().CornerActH (323, 0.0f);
        pump();
        const float zoom = panel.StoredZoom();
        const bool overflows = percent == 50;
        ASSERT_EQ (bar.isVisible(), overflows) << percent;
        auto laidOutOffset = [&panel] { return EditorRules::groupGeometry (1).x - panel.groups[1]->baseX; };

        for (const bool magnified : { false, true })
        {
            const auto where = juce::String (percent) + " %" + (magnified ? ", magnified" : "");
            EXPECT_TRUE (key (200));   // F1: the start
            ASSERT_EQ (laidOutOffset(), 0) << where;
            if (magnified)
            {
                panel.groups[4]->sendSynchronousChangeMessage();   // a click on FILTER
                ASSERT_TRUE (state().flashMode) << where;
                pump (400);   // it has reached the middle
            }

            EXPECT_TRUE (key (203));   // F4: the end, where there is one
            pump();
            EXPECT_FALSE (state().flashMode) << where;
            for (auto* shade : panel.shades)
                EXPECT_FALSE (shade->isVisible()) << where;
            EXPECT_FALSE (panel.snapshotOverlay->isVisible()) << where;

            const int offset = overflows ? bar.maximum : 0;
            EXPECT_EQ (laidOutOffset(), offset) << where;
            EXPECT_EQ (bar.position, offset) << where;
            for (int i = 1; i <= 27; ++i)
            {
                const auto& g = EditorRules::groupGeometry (i);
                if (! panel.groups[i]->isVisible())
                    continue;
                const float s = panel.groups[i]->scale;
                EXPECT_NEAR (s, zoom, 0.001f) << where << ", group " << i;
                EXPECT_EQ (panel.groups[i]->getBounds(),
                           juce::Rectangle<int> (EditorRules::scaled (g.x - offset, s), EditorRules::scaled (g.y, s),
                                                 EditorRules::scaled (g.width, s), EditorRules::scaled (g.height, s)))
                    << where << ", group " << i;
            }
            // The strip's right end is in view.
            const auto& effects = EditorRules::groupGeometry (25);
            EXPECT_LE (EditorRules::scaled (effects.x + effects.width - offset, zoom), panel.getWidth()) << where;
            picture ("f4_" + juce::String (percent) + (magnified ? "_magnified" : ""));
        }
    }
}

// At 150 % with the keyboard panel the window was 1217 high, and its keys
// and wheels fell below a screen 1200 or 1080 high. The window now keeps to
// the monitor's height: the zoom is the largest that leaves the keyboard
// panel on the screen, whichever of VIEW and KEYS comes first.
TEST_F (MainWindow, TheKeyboardPanelStaysOnTheScreenAtTheLargestZoom)
{
    start();
    main().hide_About();
    auto view = [this] (int percent)
    {
        menus.choices = { percent };
        main().Action_HvsButton (main().appBar->viewButton.get(), AppBar::viewCommand);
        pump();
    };
    auto keys = [this]
    {
        main().Action_HvsButton (main().appBar->commandButtons[7], AppBar::keysCommand);   // KEYS
        pump();
    };

    for (const int screen : { 1080, 1200 })
    {
        // The editor is not on the desktop here: the monitor noted at the
        // build is the one that counts.
        state().monitorArea = { 0, 0, 1920, screen };
        for (const bool viewFirst : { true, false })
        {
            const auto where = juce::String (screen) + (viewFirst ? ", VIEW then KEYS" : ", KEYS then VIEW");
            ASSERT_FALSE (state().keyboardShown) << where;
            if (viewFirst)
            {
                view (150);
                EXPECT_EQ (main().getHeight(), 1065) << where;   // the keys hidden: 150 % fits
                keys();
            }
            else
            {
                keys();
                view (150);
            }
            ASSERT_TRUE (state().keyboardShown) << where;
            const int panel = screen - 100 - 172;
            EXPECT_NEAR (main().editorPanelHeight(), panel, 1) << where;
            EXPECT_LE (main().getHeight(), screen) << where;
            EXPECT_GE (main().getHeight(), screen - 1) << where;
            EXPECT_EQ (editor->getHeight(), main().getHeight()) << where;
            auto& keyboard = *main().keyboardPanel;
            EXPECT_EQ (keyboard.getY(), main().editorPanel->getBottom()) << where;
            EXPECT_LE (keyboard.getBottom(), main().getHeight()) << where;
            EXPECT_EQ (main().editorPanel->zoomCorner->zoomPercent, (int) (panel / 630.0f * 100.0f)) << where;
            picture ("keys_at_150_on_" + juce::String (screen));

            keys();   // hidden again; the zoom it had to take stays
            EXPECT_FALSE (state().keyboardShown) << where;
            EXPECT_NEAR (main().getHeight(), main().editorPanelHeight() + 120, 1) << where;
            view (100);
        }
    }
}

// Closing the window stops a bank transfer (its ticks and its progress are
// the window's, and a new window does not resume it). It used to stop
// without a word: the reopened window showed nothing, while the
// instrument's bank (or the editor's copy) was part new and part old. The
// next window now says how far it got, once.
TEST_F (MainWindow, ATransferStoppedByClosingTheWindowIsToldByTheNextOne)
{
    start();
    for (const int command : { 100, 1003 })
    {
        const bool receive = command == 1003;
        main().hide_About();
        sim->setAnswering (true);
        sim->clearReceived();
        main().StartTransfer (command);
        ASSERT_NE (main().progressBar, nullptr) << command;
        const uint8_t function = receive ? 0x1C : 0x4C;
        ASSERT_TRUE (pumpUntil ([&] { return sentWith (function).size() >= 20; }, 20000)) << command;

        // A receive waits for an answer that does not come, so that what it
        // has is known; a transmit's program in the port still goes out.
        if (receive)
            sim->setAnswering (false);
        pump (300);
        close();
        pump (500);
        const int done = (int) sentWith (function).size() - (receive ? 1 : 0);
        ASSERT_GT (done, 0);
        EXPECT_FALSE (state().dumpContinue.load()) << command;
        EXPECT_FALSE (state().bankTransmitRunning.load()) << command;
        pump (300);
        EXPECT_EQ ((int) sentWith (function).size(), done + (receive ? 1 : 0)) << "nothing more after the close: " << command;

        open();
        ASSERT_NE (main().messageBox, nullptr) << command;
        const juce::String expected = "Window closed during the transfer: " + juce::String (done) + " of " + (receive ? "300 received" : "100 sent")
                                      + " (001-" + MidiCntrState::FormatProg (done) + ")";
        EXPECT_EQ (main().messageBox->messageLabel->getText(), expected);
        EXPECT_EQ (main().messageBox->getBounds(), main().getLocalBounds());
        EXPECT_EQ (main().progressBar, nullptr);
        picture (receive ? "transfer_stopped_receive" : "transfer_stopped_transmit");
        EXPECT_TRUE (key (KeyCommands::returnKey));   // answered as OK
        EXPECT_EQ (main().messageBox, nullptr);

        // Said once: the window after that one opens quiet.
        close();
        open();
        EXPECT_EQ (main().messageBox, nullptr) << command;
    }
}
