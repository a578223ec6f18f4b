// Opening and closing what lies over the editor: the about panel, the banks
// panel, the write dialog, the MIDI settings window, the oscillator-type
// chooser, the message box and the preset manager; the keyboard panel's
// snap and the zoom menu.

#include "window/MainComp.h"

#include "controls/BankComp.h"
#include "controls/Check_But.h"
#include "controls/KeyBrd.h"
#include "controls/SwitchLED.h"
#include "controls/WriteSnd.h"
#include "editor/AsyncMenu.h"
#include "editor/EditorPanel.h"
#include "editor/OscSelect.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/PluginProcessor.h"
#include "window/AboutPanel.h"
#include "window/KeyCommands.h"
#include "window/MIDI_Setup.h"
#include "window/MIDI_Sync.h"
#include "window/WindowLayout.h"
#include "window/WindowPictures.h"

// ---- About panel ------------------------------------------------------------------------------

void MainComp::show_About (int milliseconds)
{
    if (state.dumpContinue)
        return;

    // A second call while the panel is open closes it, so one command serves both ways.
    if (aboutShown)
    {
        hide_About();
        return;
    }

    aboutShown = true;
    aboutPanel = std::make_unique<AboutPanel> (versionText, WindowPictures::splash());
    // With 0 or less no timer runs and the panel stays until something closes it.
    if (milliseconds >= 1)
    {
        aboutPanel->timerFlag = true;
        aboutPanel->startTimer (milliseconds);
    }
    addAndMakeVisible (*aboutPanel);
    // The panel itself covers the whole window; only the card drawn inside it is placed by
    // aboutCard.
    const auto card = WindowLayout::aboutCard (getWidth(), getHeight(), aboutPanel->cardWidth, aboutPanel->cardHeight);
    aboutPanel->cardX = card.x;
    aboutPanel->cardY = card.y;
    aboutPanel->setBounds (0, 0, getWidth(), getHeight());
    aboutPanel->setAlwaysOnTop (false);
    aboutPanel->setAlwaysOnTop (true);
    setKeyContext (KeyCommands::aboutContext);
    aboutPanel->addChangeListener (this);
}

void MainComp::hide_About()
{
    if (! aboutShown)
        return;

    setKeyContext (0);
    aboutShown = false;
    if (aboutPanel != nullptr)
    {
        // The panel is deleted later than it is retired, so its timer and listener are stopped
        // first; otherwise a late tick could still report to this window.
        aboutPanel->stopTimer();
        aboutPanel->timerFlag = false;
        aboutPanel->removeChangeListener (this);
    }
    // Closing may come from the panel's own click or timer.
    retire (aboutPanel);
}

// ---- Banks panel ------------------------------------------------------------------------------

void MainComp::show_Banks()
{
    if (state.dumpContinue || banksPanel == nullptr)
        return;

    // The others are closed before this panel sets its key context, because hide_About, hide_MIDI
    // and hide_Write put the context back to 0. Each returns at once if its panel is not open.
    hide_About();
    hide_MIDI();
    hide_Write();
    hide_OscSelect();

    if (state.banksShown)
    {
        setKeyContext (0);
        state.banksShown = false;
        // The banks panel is kept for the next opening, unlike the about panel and the write
        // dialog, so it is moved out of view and hidden instead of retired.
        banksPanel->setBounds (-2000, 100, 10, 10);
        banksPanel->setVisible (false);
    }
    else
    {
        state.banksShown = true;
        banksPanel->useLoadedDataSwitch->on = state.useLoadedData;
        banksPanel->useLoadedDataSwitch->repaint();

        auto& grid = *banksPanel->grid;
        grid.Populate (0, 0);
        int program = 0;
        {
            const juce::ScopedLock sl (state.stateLock);
            program = state.editBuffer.value[kParamProgram];
        }
        // Laid out first, so that the grid has its height when it scrolls.
        banksPanel->ApplyLayout (editorPanel->getHeight());
        // indexOf gives -1 when the list does not hold the program. Then no row is selected,
        // selectedProgram is -1 as well and the list keeps its scroll position.
        const int row = grid.rows.indexOf (program);
        grid.selectedRow = row;
        grid.selectedProgram = row >= 0 ? program : -1;
        if (program >= 0 && row >= 0)
            grid.firstVisibleRow = WindowLayout::firstVisibleRow (row, grid.rowCount, grid.getHeight(), grid.rowHeight);
        grid.repaint();
        banksPanel->setVisible (true);
        setKeyContext (KeyCommands::banksContext);
    }
    ResizePanels();
}

void MainComp::hide_Banks()
{
    // Returning when the panel is already hidden keeps the key context of whatever else is open:
    // every show method for another panel calls this.
    if (! state.banksShown || banksPanel == nullptr)
        return;

    setKeyContext (0);
    state.banksShown = false;
    banksPanel->setBounds (-2000, 100, 10, 10);
    banksPanel->setVisible (false);
    ResizePanels();
}

// ---- Write dialog -----------------------------------------------------------------------------

void MainComp::show_Write()
{
    if (state.dumpContinue)
        return;

    // Every call asks for the instrument's program, so that the dialog shows
    // its name and category when it arrives.
    state.programRequestTag = 2;
    state.Send_REQUEST (0x10, 0);

    hide_About();
    hide_MIDI();
    hide_Banks();
    hide_OscSelect();

    // Tested only after the request and the hide calls, so a call that closes the dialog has also
    // asked for the program.
    if (writeDialogShown)
    {
        hide_Write();
        return;
    }

    writeDialogShown = true;
    writeDialog = std::make_unique<WriteSnd> (&owner);
    // Added invisible, then filled and positioned; it is shown only once it is complete.
    addChildComponent (*writeDialog);
    auto& grid = *writeDialog->grid;
    grid.Populate (0, 0);
    setKeyContext (KeyCommands::writeContext);
    writeDialog->addChangeListener (this);
    writeDialog->writeButton->addListener (this);
    writeDialog->cancelButton->addListener (this);
    writeDialog->display->addChangeListener (this);

    int program = 0;
    {
        const juce::ScopedLock sl (state.stateLock);
        program = state.editBuffer.value[kParamProgram];
    }
    const int row = grid.rows.indexOf (program);
    // A program that is not in the list leaves the grid and the display number as the new dialog
    // set them.
    if (row >= 0)
    {
        grid.selectedRow = row;
        grid.selectedProgram = program;
        grid.firstVisibleRow = WindowLayout::firstVisibleRow (row, grid.rowCount, 0, grid.rowHeight);
        writeDialog->display->Set_Num (program);
    }

    writeDialog->SetPosition (getWidth(), getHeight() - WindowLayout::barHeight);
    writeDialog->setVisible (true);

    // A window too low for the dialog is made higher, and the change message lets the window's
    // listeners follow the new size. A window that is high enough keeps its height.
    if (getHeight() < WindowLayout::minWriteWindowHeight)
    {
        setBounds (getX(), getY(), getWidth(), WindowLayout::minWriteWindowHeight);
        sendChangeMessage();
    }
    ResizePanels();
}

void MainComp::hide_Write()
{
    if (! writeDialogShown)
        return;

    // Cleared first, so that a further call made while the dialog is closing returns at the top.
    writeDialogShown = false;
    setKeyContext (0);
    // Often called from the dialog's own WRITE or CANCEL button.
    retire (writeDialog);
    // The editor panel's height, never its bottom edge: closing the dialog
    // must not grow the panel.
    CornerActH (322, (float) editorPanelHeight());
}

// ---- MIDI settings window ----------------------------------------------------------------------

void MainComp::show_MIDI()
{
    if (state.dumpContinue)
        return;

    hide_About();
    hide_Banks();
    hide_Write();
    hide_OscSelect();

    if (midiWindowShown)
    {
        hide_MIDI();
        return;
    }

    midiWindowShown = true;
    midiWindow = std::make_unique<MIDI_Setup> (state, owner.isInstrumentEdition());
    addChildComponent (*midiWindow);
    midiWindow->addListener (this);

    // Both device lists are read anew at each opening, so ports plugged in or removed since the
    // last time are shown correctly.
    auto& ports = *state.portManager;
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);
    midiWindow->inputList = { "NONE" };
    midiWindow->inputList.addArray (ports.inDeviceNames);
    midiWindow->outputList = { "NONE" };
    midiWindow->outputList.addArray (ports.outDeviceNames);
    // "NONE" takes row 0, which moves each device down by one: an open port with index 2 selects
    // row 3, and a closed port selects row 0. Config_MIDI reads the same rows.
    midiWindow->inputSelection = ports.inOpen ? ports.inIndex + 1 : 0;
    midiWindow->outputSelection = ports.outOpen ? ports.outIndex + 1 : 0;
    midiWindow->inputOpen = ports.inOpen;
    midiWindow->outputOpen = ports.outOpen;
    if (midiWindow->clockBox != nullptr)
        midiWindow->clockBox->on = state.clockOn != 0;
    midiWindow->programChangeBox->on = state.pcAutomation != 0;

    setKeyContext (KeyCommands::midiContext);
    midiWindow->setBounds (0, 0, getWidth(), getHeight());
    midiWindow->toFront (false);
    midiWindow->setVisible (true);

    // Filled before the listener is added, so a change message sent during Fill finds no listener
    // and is not taken for a choice by the user.
    if (midiWindow->latencyPanel != nullptr)
    {
        midiWindow->latencyPanel->Fill (state.latencyMode, state.rateIndex, state.userDelays);
        midiWindow->latencyPanel->addChangeListener (this);
    }

    state.getPOLL();
}

void MainComp::hide_MIDI()
{
    if (! midiWindowShown)
        return;

    setKeyContext (0);
    midiWindowShown = false;
    // Done here and not with the OK command, so it also runs when the window is closed by opening
    // another panel.
    state.ReadWritePorts (1);
    // Often called from the window's own OK button.
    retire (midiWindow);
}

// ---- Oscillator-type chooser ---------------------------------------------------------------------

void MainComp::show_OscSelect (int parameter)
{
    // Unlike the other panels this one does not toggle: a request that comes while the chooser is
    // open is ignored, and its first parameter stays.
    if (oscSelectShown || state.dumpContinue)
        return;

    hide_About();
    hide_MIDI();
    hide_Write();
    hide_Banks();

    // No key context is set for the chooser; the one left by the hide calls above stays in force.
    oscSelectShown = true;
    oscSelect = std::make_unique<OscSelect> (&owner, parameter);
    addChildComponent (*oscSelect);
    oscSelect->setBounds (0, 0, getWidth(), getHeight());
    oscSelect->SetPosition (0, 0, getWidth(), getHeight());
    oscSelect->toFront (false);
    oscSelect->setVisible (true);
    oscSelect->addChangeListener (this);
}

void MainComp::hide_OscSelect()
{
    if (! oscSelectShown)
        return;

    oscSelectShown = false;
    retire (oscSelect);
}

// ---- Message box ---------------------------------------------------------------------------------

void MainComp::showMSG (bool modal, bool, int code, const juce::String& text)
{
    // Any earlier box goes first, so there is one box at a time and the newest text is the one
    // shown.
    retire (messageBox);

    messageBox = std::make_unique<MsgCont> (text, getWidth(), getHeight());
    messageBox->boxCode = code;
    messageBox->modal = modal;
    messageBox->setBounds (0, 0, getWidth(), getHeight());
    messageBox->setAlwaysOnTop (false);
    messageBox->setAlwaysOnTop (true);
    addAndMakeVisible (*messageBox);
    messageBox->addListener (this);
}

// ---- Preset manager -------------------------------------------------------------------------------

void MainComp::show_LIB_window (bool)
{
    if (state.dumpContinue)
        return;

    // Tag 1 makes UPDATE_GUI call Function_SetCurrent on the bank page when the program arrives.
    state.programRequestTag = 1;
    state.Send_REQUEST (0x10, 0);

    // Built at the first opening only. Closing just hides the window, so its pages are still there
    // the next time.
    if (presetManagerWindow == nullptr)
        presetManagerWindow = Lib_Manager_Win::create (&owner, this, this);

    // JUCE acts on setAlwaysOnTop only when the flag changes. Going through false makes the second
    // call bring a reused window to the front again.
    presetManagerWindow->setAlwaysOnTop (false);
    presetManagerWindow->setAlwaysOnTop (true);
    presetManagerWindow->setVisible (true);

    auto* manager = presetManagerWindow->content();
    // A bank page already in view is brought up to date now, without waiting for the instrument's
    // answer.
    if (manager != nullptr && manager->bankPage != nullptr && manager->bankPage->isVisible())
    {
        manager->Show_FXB();
        manager->bankPage->Function_SetCurrent();
    }
}

void MainComp::WIN_Action (WinMovCan* strip, int code)
{
    // The strip is compared too, so code 122 from any other strip does not hide the preset
    // manager.
    if (presetManagerWindow != nullptr && code == 122 && presetManagerWindow->content() != nullptr
        && strip == presetManagerWindow->content()->windowStrip.get())
        presetManagerWindow->setVisible (false);
}

// ---- Keyboard panel ---------------------------------------------------------------------------------

void MainComp::Action_Piano()
{
    if (keyboardPanel == nullptr)
        return;

    // The keyboard sits under whichever panel is in view: the banks panel while it is shown,
    // otherwise the editor panel.
    juce::Component* above = state.banksShown && banksPanel != nullptr ? static_cast<juce::Component*> (banksPanel.get())
                                                                        : editorPanel.get();
    const int bottom = above->getBottom();
    const int y = WindowLayout::keyboardDropY (keyboardPanel->getY(), bottom, keyboardPanel->scale);
    // Moved only when the snapped position differs. The left edge then goes to 0, while width and
    // height stay.
    if (y != keyboardPanel->getY())
        keyboardPanel->setBounds (0, y, keyboardPanel->getWidth(), keyboardPanel->getHeight());
    keyboardPanel->setAlwaysOnTop (false);
    keyboardPanel->setAlwaysOnTop (true);
}

// ---- Zoom menu ----------------------------------------------------------------------------------------

void MainComp::PopupVIEW (juce::Component* anchor, std::function<void (float)> done)
{
    juce::PopupMenu menu;
    // Each id is the zoom percentage itself, so the answer needs no table: 75 shows as "75%" and
    // goes straight to zoomMenuHeight.
    for (int id : { 33, 50, 75, 100, 125, 150 })
        menu.addItem (id, juce::String (id) + "%");

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, anchor, menuLook(), [self, done = std::move (done)] (int id)
    {
        // The window may be gone when the menu answers, and calling an empty std::function would
        // throw, so both are tested.
        if (self != nullptr && done)
            done (WindowLayout::zoomMenuHeight (id));
    });
}
