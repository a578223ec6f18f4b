// The application bar's buttons and menus, the write dialog's buttons, the
// banks grid, the clipboard and the category menu.

#include "window/MainComp.h"

#include "controls/BankComp.h"
#include "controls/KeyBrd.h"
#include "controls/LCD_Comp.h"
#include "controls/ProgBar.h"
#include "controls/WriteSnd.h"
#include "editor/AsyncMenu.h"
#include "editor/EditorPanel.h"
#include "engine/IniBlockLayout.h"
#include "engine/PluginProcessor.h"
#include "model/NameTables.h"
#include "window/AppBar.h"
#include "window/WindowLayout.h"
#include "window/WriteProgram.h"

// Buttons are told apart by identity, not by the id passed in, which is ignored. The groups are
// tried in turn: command buttons, navigation buttons, the view button, the write dialog, then the
// overlay's cancel. A bar button returns before the dialogs are looked at.
void MainComp::Action_HvsButton (HvsBut* button, int)
{
    if (appBar != nullptr && appBar->commandButtons.contains (button))
    {
        switch (button->commandId)
        {
            case AppBar::receiveCommand:
                // The tag is set before the request goes out, so it is already in place when the
                // answer arrives. RECEIVE and EDIT send the same request and differ in this tag.
                state.programRequestTag = 0;
                state.Send_REQUEST (0x10, 0);
                break;
            case AppBar::editCommand:
                state.programRequestTag = 4;
                state.Send_REQUEST (0x10, 0);
                // The menu opens without waiting for the answer, so it shows the name the edit
                // buffer holds at this moment.
                EditMenu();
                break;
            case AppBar::fileCommand:  FileMenu(); break;
            case AppBar::midiCommand:  show_MIDI(); break;
            case AppBar::banksCommand: show_Banks(); break;
            case AppBar::sendCommand:  SendMenu(); break;
            case AppBar::keysCommand:  ToggleKeyboard(); break;
            case AppBar::writeCommand: show_Write(); break;
            case AppBar::modelCommand: ModelMenu(); break;
            default: break;
        }
        return;
    }

    if (appBar != nullptr && appBar->navigationButtons.contains (button))
    {
        if (editorPanel != nullptr)
            editorPanel->SetGroup_Left (AppBar::groupLeftOf (button->commandId));
        return;
    }

    if (appBar != nullptr && button == appBar->viewButton.get())
    {
        ViewCommand();
        return;
    }

    // The shown flag is tested as well as the pointer, because the two are kept separately and a
    // dialog that exists need not be on show.
    if (writeDialogShown && writeDialog != nullptr)
    {
        if (button == writeDialog->writeButton.get())
        {
            WriteToInstrument();
            return;
        }
        if (button == writeDialog->cancelButton.get())
        {
            hide_Write();
            return;
        }
    }

    // Cancel works whatever panel is shown: a stalled receive can always be
    // ended.
    if (progressBar != nullptr && button == progressBar->cancelButton.get())
        EndTransfer();
}

// ---- Write ----------------------------------------------------------------------------------------

void MainComp::WriteToInstrument()
{
    if (writeDialog == nullptr)
        return;

    // The target is taken out of the dialog before hide_Write closes it. Whether an output is open
    // is also noted before the write, so the message below describes the state the program was
    // sent in.
    const auto target = writeDialog->GetWriteTarget();
    const bool sent = transfer.outputOpen();
    WriteProgram::Write (state, target.slot, target.name, target.category);
    if (state.banksShown)
        RefillGrid();
    hide_Write();

    // Says what happened: with an output open the program went out to the
    // instrument even when it has not answered the last poll. While an
    // answer is still awaited, the verdict comes when it comes or not.
    writeAwaitsAnswer = false;
    // Three outcomes: no output open, an output open but the instrument off-line, or on-line. The
    // first two are reported at once. In the third nothing is said here; the flag and the count
    // are left for sayIfWriteWentUnanswered.
    if (! sent)
        showMSG (true, false, 0, "No MIDI output open: stored in the bank here only");
    else if (! instrumentOnline)
        showMSG (true, false, 0, notAnsweringText);
    else
    {
        // Counted first: an answer between the two looks leaves nothing to say.
        answersAtWrite = state.AnswersHeard();
        writeAwaitsAnswer = state.AwaitsAnswer();
    }
}

// ---- Menus of the bar -----------------------------------------------------------------------------

void MainComp::EditMenu()
{
    juce::String editName, clipName;
    {
        // The name is copied under the lock because other threads use the edit buffer too; the
        // menu is then built from the copy with the lock released.
        const juce::ScopedLock sl (state.stateLock);
        editName = state.editBuffer.PatchGetName();
    }
    // With an empty clipboard the item reads just "Paste " and can still be chosen; PasteProgram
    // then returns without doing anything.
    if (clipboardFull && clipboardProgram != nullptr)
        clipName = clipboardProgram->GetName();

    juce::PopupMenu menu;
    menu.addItem (1, "Copy Program: " + editName);
    menu.addItem (2, "Paste " + clipName);
    menu.addSeparator();
    menu.addItem (1059, "Select Program by Name  (Cmd+ F)");

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, appBar->commandButtons[appBar->editIndex], menuLook(), [self] (int id)
    {
        if (self == nullptr)
            return;
        if (id == 1)
            self->CopyProgram (false, 0);
        else if (id == 2)
            self->PasteProgram (false, 0);
        else if (id == 1059)
            self->show_Banks();
    });
}

void MainComp::FileMenu()
{
    juce::String editName;
    {
        const juce::ScopedLock sl (state.stateLock);
        editName = state.editBuffer.PatchGetName();
    }

    juce::PopupMenu menu;
    menu.addItem (1, "Load Single Program");
    menu.addItem (2, "Save " + editName);
    menu.addSeparator();
    menu.addItem (3, "About");

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, appBar->commandButtons[appBar->fileIndex], menuLook(), [self] (int id)
    {
        if (self == nullptr)
            return;
        if (id == 1)
        {
            // The file dialog answers later still, after the menu callback has ended, so self is
            // captured again and checked a second time.
            self->fileManager.Load_Program_Single ([self] (const FileMan::LoadResult& r)
            {
                if (self == nullptr)
                    return;
                // Exactly one program record is accepted. The arguments false and 0 mean that it
                // is not meant for a bank slot; GridMenu passes true and a slot number instead.
                if (r.accepted() && r.records.getSize() == (size_t) kProgramRecordSize)
                    self->state.SEND_PROGRAM (false, 0, toByteArray (r.records));
                else if (! r.cancelled && r.message().isNotEmpty())
                    self->showMSG (true, false, 0, r.message());
            });
        }
        else if (id == 2)
        {
            self->SaveCurrentProgram();
        }
        else if (id == 3)
        {
            self->show_About (0);
        }
    });
}

void MainComp::SaveCurrentProgram()
{
    juce::MemoryBlock record;
    juce::String name;
    int channel = 1;
    {
        // Record, name and channel are read under one lock so that they belong to the same moment.
        // Blanks at the end of the name are dropped before it goes to the file manager.
        const juce::ScopedLock sl (state.stateLock);
        record = state.editBuffer.PatchCollectMem();
        name = state.editBuffer.PatchGetName().trimEnd();
        channel = state.midiChannel;
    }
    juce::Component::SafePointer<MainComp> self (this);
    fileManager.Save_Program_Single (record, channel, name, [self] (const FileMan::SaveResult& r)
    {
        if (self != nullptr && r.outcome == FileMan::SaveOutcome::failed)
            self->showMSG (true, false, 0, r.message());
    });
}

void MainComp::SendMenu()
{
    juce::String editName, bankName;
    {
        const juce::ScopedLock sl (state.stateLock);
        editName = state.editBuffer.PatchGetName();
        // A negative number means no usable host program; it is corrected in the state itself, not
        // just for the lookup, so the name shown and a later send both start from program 0.
        if (state.currentHostProgram < 0)
            state.currentHostProgram = 0;
        bankName = state.pluginBank->get_ProgramName (state.currentHostProgram);
    }

    juce::PopupMenu menu;
    menu.addItem (1, "Current Preset: " + editName);
    menu.addItem (2, "FX Bank Preset: " + bankName);

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, appBar->commandButtons[appBar->sendIndex], menuLook(), [self] (int id)
    {
        if (self == nullptr)
            return;
        auto& st = self->state;
        if (id == 1)
        {
            // The record is encoded when the item is chosen, not when the menu opens, so it holds
            // any edit made in between, even if the label shows an older name.
            ByteArray record;
            {
                const juce::ScopedLock sl (st.stateLock);
                record = st.editBuffer.KK_Encode();
            }
            st.SEND_PROGRAM (false, 0, record);
        }
        else if (id == 2)
        {
            ByteArray record;
            {
                const juce::ScopedLock sl (st.stateLock);
                // The number is read again here and may have changed since the menu opened, hence
                // the second guard against a negative value.
                record = toByteArray (st.pluginBank->GetDataM (juce::jmax (0, st.currentHostProgram)));
            }
            st.SEND_HOST_DISPLAY (record);
        }
    });
}

void MainComp::ModelMenu()
{
    // The model this run was started with: its banks, its data file, the
    // host's parameter ranges, the dumps sent and the editor's names all
    // follow it, and none of them can change under a running editor. A
    // choice is the model of the next start only: until then everything
    // shown stays with the running one (a DediROVE program's type 138 keeps
    // its name), and the menu ticks it.
    const bool neo = state.editBuffer.neoModel != 0;
    juce::PopupMenu menu;
    menu.addItem (100, "RavuZIDU", true, ! neo);
    menu.addItem (200, "DediROVE ZOV", true, neo);

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, appBar->commandButtons[appBar->modelIndex], menuLook(), [self, neo] (int id)
    {
        // Id 0 is a dismissed menu. Without this test it would count as "not 200" and store the
        // first model as the choice.
        if (self == nullptr || id == 0)
            return;
        const bool chosen = id == 200;
        auto& st = self->state;
        {
            // The running model chosen again takes back an earlier choice.
            const juce::ScopedLock sl (st.stateLock);
            // Only the stored setting changes; editBuffer.neoModel keeps the running model. With
            // the second model running, item 100 stores 0 and asks for a restart, while item 200
            // stores 1 and says nothing.
            IniBlockLayout::writeByte (st.IniBlock, IniBlockLayout::model, chosen ? 1 : 0);
        }
        if (chosen != neo)
            self->showMSG (true, false, 0, "Please restart the Quorel");
    });
}

void MainComp::ToggleKeyboard()
{
    // The keyboard stays as it is while the write dialog, the banks panel or the MIDI window is
    // open.
    if (writeDialogShown || state.banksShown || midiWindowShown || keyboardPanel == nullptr)
        return;

    state.keyboardShown = ! state.keyboardShown;
    // A hidden keyboard still leaves a strip at the bottom, so k is never taken as zero by this
    // method.
    const int k = state.keyboardShown ? keyboardPanel->getHeight() : WindowLayout::keyboardStrip;
    const int room = roomHeight();
    // With the editor's bottom at 700, a keyboard of 120 and a room of 800, the window would need
    // 820, so the first branch is taken. A room of 0 means the height is unknown, and the window
    // is then resized without a limit.
    if (room > 0 && editorPanel->getBottom() + k > room)
    {
        // The keys would fall below the screen: the editor takes the zoom
        // that leaves them room.
        CornerActH (324, (float) editorPanelHeight());
    }
    else
    {
        setBounds (getX(), getY(), getWidth(), editorPanel->getBottom() + k);
        // Tells the change listeners about the new size.
        sendChangeMessage();
    }

    // The host grows its own window after the shell has followed; the area
    // it gains shows the keyboard panel only once drawn again then.
    juce::Component::SafePointer<juce::Component> panel (keyboardPanel.get());
    juce::Timer::callAfterDelay (150, [panel] { if (panel != nullptr) panel->repaint(); });
}

void MainComp::ViewCommand()
{
    hide_Banks();
    juce::Component::SafePointer<MainComp> self (this);
    PopupVIEW (appBar->viewButton.get(), [self] (float h)
    {
        // A dismissed menu gives -1, which this lower limit turns away together with any other
        // height too small to use.
        if (self != nullptr && h >= 10.0f)
            self->CornerActH (324, h);
    });
}

// ---- Banks grid -----------------------------------------------------------------------------------

void MainComp::Action_Grid (HvsGrid* grid)
{
    const int n = grid->selectedProgram;
    switch (grid->code)
    {
        case HvsGrid::categoryMenuCode:
            // Code 88 marks a category chosen for a bank program; CategoryPopup uses it to tell
            // the grid's call from the write dialog's 89.
            CategoryPopup (88, n);
            break;
        case HvsGrid::otherMenuCode:
            GridMenu (n);
            break;
        case HvsGrid::selectionCode:
        {
            if (! isProgramNumber (n))
                break;
            // A selection takes one of three ways. With useLoadedData on, the record stored here
            // is sent, so the sound comes from this bank. Otherwise just the number n goes out, as
            // a parameter when pcAutomation is set and as a program change when it is not.
            if (state.useLoadedData)
            {
                ByteArray record;
                {
                    const juce::ScopedLock sl (state.stateLock);
                    record = toByteArray (state.instrumentBank->GetDataM (n));
                }
                state.SEND_PROGRAM (false, 0, record);
            }
            else if (state.pcAutomation != 0)
            {
                state.Send_ParamInt (kParamProgram, n);
            }
            else
            {
                state.CHANGE_PROGRAM (n);
            }
            break;
        }
        default:
            break;
    }
}

void MainComp::GridMenu (int n)
{
    // An invalid number opens no menu, so the lambdas below can use n as an index without testing
    // it again.
    if (! isProgramNumber (n))
        return;

    juce::String name, clipName;
    {
        const juce::ScopedLock sl (state.stateLock);
        name = state.instrumentBank->get_ProgramName (n);
    }
    if (clipboardFull && clipboardProgram != nullptr)
        clipName = clipboardProgram->GetName();

    juce::PopupMenu menu;
    menu.addItem (1, "Copy Program: " + name);
    menu.addItem (2, "Paste " + clipName);
    menu.addSeparator();
    menu.addItem (3, "Save " + name);
    menu.addItem (4, "Load Program ");

    juce::Component::SafePointer<MainComp> self (this);
    // The menu has no button to hang from, so no anchor is given. n is captured by value, and the
    // actions keep to the program that was clicked even if the selection moves on.
    AsyncMenu::show (menu, nullptr, menuLook(), [self, n] (int id)
    {
        if (self == nullptr)
            return;
        switch (id)
        {
            case 1: self->CopyProgram (true, n); break;
            case 2: self->PasteProgram (true, n); break;
            case 3: self->SaveBankProgram (n); break;
            case 4:
                self->fileManager.Load_Program_Single ([self, n] (const FileMan::LoadResult& r)
                {
                    if (self == nullptr)
                        return;
                    // Failures leave first: a wrong size is handled like a refused file, and the
                    // slot keeps its program.
                    if (! r.accepted() || r.records.getSize() != (size_t) kProgramRecordSize)
                    {
                        if (! r.cancelled && r.message().isNotEmpty())
                            self->showMSG (true, false, 0, r.message());
                        return;
                    }
                    // Stored, shown and sent to the instrument's slot n.
                    self->state.SEND_PROGRAM (true, n, toByteArray (r.records));
                    // The slot may now hold another name or category, so the list is built again.
                    self->RefillGrid();
                });
                break;
            default: break;
        }
    });
}

void MainComp::SaveBankProgram (int n)
{
    juce::MemoryBlock record;
    juce::String name;
    int channel = 1;
    {
        // Record and name come from the same slot under one lock, so a bank load on the way cannot
        // pair one program's data with another's name.
        const juce::ScopedLock sl (state.stateLock);
        record = state.instrumentBank->GetDataM (n);
        name = state.instrumentBank->get_ProgramName (n);
        channel = state.midiChannel;
    }
    juce::Component::SafePointer<MainComp> self (this);
    fileManager.Save_Program_Single (record, channel, name, [self] (const FileMan::SaveResult& r)
    {
        if (self != nullptr && r.outcome == FileMan::SaveOutcome::failed)
            self->showMSG (true, false, 0, r.message());
    });
}

// ---- Clipboard ------------------------------------------------------------------------------------

void MainComp::CopyProgram (bool fromBank, int slot)
{
    // The copy is completed before it replaces the clipboard, and the edit buffer is encoded under
    // the same lock. What is sent at the end is the edit program, not the copied one: after
    // copying bank slot 5, the clipboard holds slot 5 and the edit buffer's own record goes out.
    // slot is ignored when fromBank is false.
    auto copy = std::make_unique<QMX_Program>();
    ByteArray edit;
    {
        const juce::ScopedLock sl (state.stateLock);
        if (fromBank)
        {
            auto block = state.instrumentBank->GetDataM (slot);
            copy->CopyFromM (block);
        }
        else
        {
            copy->data = state.editBuffer.KK_Encode();
        }
        edit = state.editBuffer.KK_Encode();
    }
    clipboardProgram = std::move (copy);
    clipboardFull = true;
    state.SEND_PROGRAM (false, 0, edit);
}

void MainComp::PasteProgram (bool toBank, int slot)
{
    // The clipboard is not emptied by a paste, so the same program can be pasted into several
    // places. slot matters when toBank is true; the menus pass 0 otherwise.
    if (! clipboardFull || clipboardProgram == nullptr)
        return;
    state.SEND_PROGRAM (toBank, slot, clipboardProgram->data);
}

// ---- Categories -----------------------------------------------------------------------------------

void MainComp::CategoryPopup (int code, int slot)
{
    const bool neo = state.editBuffer.neoModel != 0;
    juce::PopupMenu menu;
    // Items are numbered from 1 because 0 is what a dismissed menu returns; the category is
    // therefore item - 1 wherever it is used below. The names follow the running model.
    for (int k = 0; k < kCategoryCount; ++k)
        menu.addItem (k + 1, neo ? categoryNamesNeo[k] : categoryNamesOrg[k]);

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, nullptr, menuLook(), [self, code, slot, neo] (int item)
    {
        if (self == nullptr || item < 1)
            return;
        auto& st = self->state;
        if (code == 88 && isProgramNumber (slot))
        {
            {
                const juce::ScopedLock sl (st.stateLock);
                // The category is byte 12 of a program record. For slot 2 and item 5, the value 4
                // goes to offset 2 * kProgramRecordSize + 12. The size test keeps the write inside
                // the data if the bank is shorter than expected.
                if (st.instrumentBank->data.size() > slot * kProgramRecordSize + 12)
                    st.instrumentBank->data.set (slot * kProgramRecordSize + 12, (juce::uint8) (item - 1));
            }
            // The grid keeps its filter: a program that no longer matches
            // leaves the list.
            if (st.banksShown)
                self->RefillGrid();
        }
        else if (code == 89 && self->writeDialog != nullptr)
        {
            // The choice is just shown in the dialog and takes effect when WRITE reads it back
            // through GetWriteTarget. The dialog may have gone while the menu was open, hence the
            // pointer test.
            self->writeDialog->chooseCategory (item - 1, categoryText (item - 1, neo));
        }
    });
}
