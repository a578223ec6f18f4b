// The children's change messages, the MIDI settings window's commands and
// the message box's answer.

#include "window/MainComp.h"

#include "controls/BankComp.h"
#include "controls/CorButton.h"
#include "controls/HvsLabel.h"
#include "controls/KeyBrd.h"
#include "controls/LCD_Comp.h"
#include "controls/WriteSnd.h"
#include "editor/AsyncMenu.h"
#include "editor/EditorPanel.h"
#include "editor/OscSelect.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/PluginProcessor.h"
#include "window/AboutPanel.h"
#include "window/AppBar.h"
#include "window/AppSetBarBut.h"
#include "window/MIDI_Setup.h"
#include "window/MIDI_Sync.h"
#include "window/SettingsCommands.h"

// Turns the change messages of the window's children into window actions and applies the choices
// made in the MIDI settings window. changeListenerCallback finds the sender by comparing pointers,
// after testing that the parts it reaches through exist. Panels that can be closed also have their
// shown flag checked, so a message that outlives its panel does nothing. Changed settings go
// through SettingsCommands into the shared state, and the labels and rows are then updated to
// match.
void MainComp::changeListenerCallback (juce::ChangeBroadcaster* sender)
{
    // A null sender would compare equal to a child pointer that is itself null, such as
    // zoomCorner, and enter that branch.
    if (sender == nullptr)
        return;

    if (appBar != nullptr && sender == appBar->channelLabel.get())
    {
        ChannelMenu();
    }
    else if (appBar != nullptr && sender == appBar->menuButton.get())
    {
        show_LIB_window();
    }
    else if (appBar != nullptr && sender == appBar->programDisplay.get())
    {
        // Its press reaches the window as an update code.
    }
    else if (editorPanel != nullptr && sender == editorPanel->zoomCorner)
    {
        auto& corner = *editorPanel->zoomCorner;
        CornerActH (corner.code, (float) corner.newHeight);
    }
    else if (aboutPanel != nullptr && sender == aboutPanel.get())
    {
        if (aboutShown)
            hide_About();
    }
    else if (midiWindow != nullptr && midiWindow->latencyPanel != nullptr && sender == midiWindow->latencyPanel.get())
    {
        if (midiWindowShown)
            LatencyChanged();
    }
    else if (writeDialog != nullptr && sender == writeDialog->display.get())
    {
        if (writeDialogShown)
        {
            if (writeDialog->display->code == LCD_Comp::categoryCode)
                CategoryPopup (89, 0);
            else if (writeDialog->display->code == LCD_Comp::renameCode)
                writeDialog->ChangeName (writeDialog->display->name);
        }
    }
    else if (banksPanel != nullptr && sender == banksPanel.get())
    {
        if (state.banksShown)
            ComAction_BANK (banksPanel->code);
    }
    else if (keyboardPanel != nullptr && sender == keyboardPanel.get())
    {
        Action_Piano();
    }
    else if (oscSelect != nullptr && sender == oscSelect.get())
    {
        if (oscSelectShown)
            hide_OscSelect();
    }
}

void MainComp::ChannelMenu()
{
    // Item ids are the channel numbers themselves, starting at 1 because PopupMenu keeps id 0 for
    // "nothing chosen".
    juce::PopupMenu menu;
    for (int k = 1; k <= 16; ++k)
        menu.addItem (k, "Channel " + juce::String (k));

    // The menu answers later, when the window may already be gone; the SafePointer is null by
    // then.
    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, appBar->channelLabel.get(), menuLook(), [self] (int k)
    {
        if (self == nullptr)
            return;
        // The label is redrawn from the state, not from k, so it shows the channel the state
        // really holds.
        SettingsCommands::SetChannel (self->state, k);
        self->showChannel();
    });
}

void MainComp::showChannel()
{
    if (appBar == nullptr || appBar->channelLabel == nullptr)
        return;
    int channel = 1;
    {
        // The lock covers only the copy; the text is built and the label repainted after it is
        // released.
        const juce::ScopedLock sl (state.stateLock);
        channel = state.midiChannel;
    }
    const juce::String text = "Channel: " + juce::String (channel);
    auto& label = *appBar->channelLabel;
    if (label.text != text)
    {
        label.text = text;
        label.repaint();
    }
}

void MainComp::LatencyChanged()
{
    // Needs midiWindow and its latencyPanel to exist; changeListenerCallback tests both before
    // calling.
    auto& panel = *midiWindow->latencyPanel;
    SettingsCommands::SetLatency (state, panel.presetId, panel.delays);
}

void MainComp::Config_MIDI (int what, int value)
{
    // A case that breaks goes on to the PollAndSave at the end; one that returns skips it. Code
    // 203 saves by itself before closing the window, so it returns.
    switch (what)
    {
        case 203:
            SettingsCommands::PollAndSave (state);
            hide_MIDI();
            return;

        case 206:
            SettingsCommands::SetClock (state, value == 1);
            break;

        case 212:
            SettingsCommands::SetProgramChangeAutomation (state, value == 1);
            break;

        case 300:
        case 302:
        {
            if (midiWindow == nullptr)
                break;
            // 300 chooses an input and 302 an output; value is the row in the matching list, where
            // row 0 is "NONE".
            const bool isInput = what == 300;
            const auto& list = isInput ? midiWindow->inputList : midiWindow->outputList;
            // The port is the one named on the row the user chose, looked up
            // among the devices present now.
            if (juce::isPositiveAndBelow (value, list.size()))
            {
                const bool open = SettingsCommands::ChoosePort (state, isInput, list[value]);
                (isInput ? midiWindow->inputSelection : midiWindow->outputSelection) = value;
                (isInput ? midiWindow->inputOpen : midiWindow->outputOpen) = open;
                midiWindow->repaint();
            }
            break;
        }

        case 301:
            break;

        // An unknown code changes nothing, so nothing is polled or saved.
        default:
            return;
    }

    SettingsCommands::PollAndSave (state);
}

void MainComp::Action_msg (int, int)
{
    // From inside the box's own button: taken out now, deleted afterwards.
    retire (messageBox);
}
