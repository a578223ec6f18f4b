// The banks panel's FILE, MIDI and PRESETS menus, and the bank transfers
// with their progress overlay.

#include "window/MainComp.h"

#include "controls/BankComp.h"
#include "controls/ProgBar.h"
#include "editor/AsyncMenu.h"
#include "engine/PluginProcessor.h"
#include "window/KeyCommands.h"

namespace
{
// Indexed by block number, 0 to 2, in the order the blocks follow each other in the bank.
// SaveBankFile hands the same text to the file manager, so a change here reaches more than the
// menus.
const char* const bankTexts[] = { "FACTORY 001-100", "FACTORY 101-200", "USER 201-300" };

// The ids run from firstId to firstId + 2, and the callbacks get the block back by subtracting
// firstId: with 1000, item 1002 is block 2. Single items of the same menus therefore start at 1003
// and 103, just past these ranges.
juce::PopupMenu bankSubMenu (int firstId)
{
    juce::PopupMenu sub;
    for (int b = 0; b < 3; ++b)
        sub.addItem (firstId + b, bankTexts[b]);
    return sub;
}
} // namespace

void MainComp::ComAction_BANK (int code)
{
    // 206 flips a switch on the spot, and Action_Grid reads it at the next selection. The other
    // codes open a menu and return before anything has been chosen. Unknown codes are ignored.
    switch (code)
    {
        case 206: state.useLoadedData = ! state.useLoadedData; break;
        case 890: BankFileMenu(); break;
        case 891: BankMidiMenu(); break;
        case 201: BankPresetsMenu(); break;
        default: break;
    }
}

// ---- FILE ------------------------------------------------------------------------------------------

void MainComp::BankFileMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1003, "Load RavuZIDU Data");
    menu.addItem (103, "Save RavuZIDU Data");
    menu.addSeparator();
    menu.addSubMenu ("Load Program Bank to ", bankSubMenu (1000));
    menu.addSubMenu ("Save Program Bank", bankSubMenu (100));

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, banksPanel->fileButton.get(), menuLook(), [self] (int id)
    {
        // The choice arrives after BankFileMenu has returned, and the window may have been closed
        // in between; self is null then.
        if (self == nullptr)
            return;
        if (id == 1003)
            self->LoadDataFile();
        else if (id == 103)
            self->SaveDataFile();
        else if (id >= 1000 && id <= 1002)
            self->LoadBankFile (id - 1000);
        else if (id >= 100 && id <= 102)
            self->SaveBankFile (id - 100);
    });
}

void MainComp::LoadDataFile()
{
    juce::Component::SafePointer<MainComp> self (this);
    fileManager.Load_Program_All ([self] (const FileMan::LoadResult& r)
    {
        if (self == nullptr)
            return;
        // The bank is replaced whole or not at all: the data must have exactly the size of all
        // three blocks. A cancelled load stays silent.
        if (r.accepted() && r.records.getSize() == (size_t) kBankDataSize)
        {
            // Made before the lock: the MIDI and audio threads wait for it.
            auto records = toByteArray (r.records);
            {
                const juce::ScopedLock sl (self->state.stateLock);
                // The swap leaves the old bank in records, which is released after the inner scope
                // has given up the lock, so the waiting threads don't pay for that either.
                self->state.instrumentBank->data.swapWith (records);
            }
            self->RefillGrid();
        }
        else if (! r.cancelled && r.message().isNotEmpty())
        {
            self->showMSG (true, false, 0, r.message());
        }
    });
}

void MainComp::LoadBankFile (int block)
{
    juce::Component::SafePointer<MainComp> self (this);
    fileManager.Load_Program_Bank ([self, block] (const FileMan::LoadResult& r)
    {
        if (self == nullptr)
            return;
        // One block is exactly a third of the bank data, so a whole bank is turned down here, as a
        // single block is in LoadDataFile.
        if (r.accepted() && r.records.getSize() == (size_t) (kBankDataSize / 3))
        {
            const auto records = toByteArray (r.records);
            {
                const juce::ScopedLock sl (self->state.stateLock);
                self->state.instrumentBank->setBankData (block, records);
            }
            self->RefillGrid();
        }
        else if (! r.cancelled && r.message().isNotEmpty())
        {
            self->showMSG (true, false, 0, r.message());
        }
    });
}

void MainComp::SaveBankFile (int block)
{
    juce::MemoryBlock records ((size_t) kBankBlockSize);
    int channel = 1;
    {
        const juce::ScopedLock sl (state.stateLock);
        // Block 2 starts at record 2 * kBankBlockProgramCount. The copy is taken under the lock
        // into memory allocated beforehand, so the file is written from a fixed state while the
        // bank can go on changing.
        state.instrumentBank->copyRecords (kBankBlockProgramCount * block, kBankBlockProgramCount,
                                           static_cast<unsigned char*> (records.getData()));
        channel = state.midiChannel;
    }
    juce::Component::SafePointer<MainComp> self (this);
    fileManager.Save_Program_Bank (records, 100 * block, channel, bankTexts[block], [self] (const FileMan::SaveResult& r)
    {
        if (self != nullptr && r.outcome == FileMan::SaveOutcome::failed)
            self->showMSG (true, false, 0, r.message());
    });
}

void MainComp::SaveDataFile()
{
    juce::MemoryBlock records ((size_t) kBankDataSize);
    {
        // Reading all records under one lock keeps a half-replaced bank out of the file.
        const juce::ScopedLock sl (state.stateLock);
        state.instrumentBank->copyRecords (0, kBankProgramCount, static_cast<unsigned char*> (records.getData()));
    }
    juce::Component::SafePointer<MainComp> self (this);
    fileManager.Save_Program_All (records, "RavuZIDU Data", [self] (const FileMan::SaveResult& r)
    {
        if (self != nullptr && r.outcome == FileMan::SaveOutcome::failed)
            self->showMSG (true, false, 0, r.message());
    });
}

// ---- PRESETS ----------------------------------------------------------------------------------------

void MainComp::BankPresetsMenu()
{
    const bool neo = state.editBuffer.neoModel != 0;
    juce::PopupMenu menu;
    menu.addSubMenu (neo ? "Restore DediROVE ZOV Factory Presets from Bank: "
                         : "Restore RavuZIDU Factory Presets from Bank: ",
                     bankSubMenu (1000));

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, banksPanel->presetsButton.get(), menuLook(), [self] (int id)
    {
        if (self != nullptr && id >= 1000 && id <= 1002)
            self->RestoreFactoryBank (id - 1000);
    });
}

void MainComp::RestoreFactoryBank (int block)
{
    // The factory data is built in a temporary bank of the running model, without holding the
    // lock. One block is then cut out of it: for block 1, the records from kBankBlockProgramCount
    // on. The other two blocks of the instrument bank keep their contents.
    Bank_Program factory ("Program Bank", state.editBuffer.neoModel != 0);
    factory.PreloadFactoryData_ToBank();
    ByteArray records;
    records.resize (kBankBlockSize);
    factory.copyRecords (kBankBlockProgramCount * block, kBankBlockProgramCount, records.getRawDataPointer());
    {
        const juce::ScopedLock sl (state.stateLock);
        state.instrumentBank->setBankData (block, records);
    }
    RefillGrid();
}

// ---- MIDI: transfers ------------------------------------------------------------------------------------

void MainComp::BankMidiMenu()
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", bankSubMenu (1000));
    menu.addItem (1003, "Receive All Banks");
    menu.addSeparator();
    menu.addSubMenu ("Transmit Bank to:", bankSubMenu (100));
    menu.addItem (103, "Transmit All Programs");

    juce::Component::SafePointer<MainComp> self (this);
    AsyncMenu::show (menu, banksPanel->midiButton.get(), menuLook(), [self] (int id)
    {
        // The menu id is itself the transfer command, so the ids given out above must stay within
        // the ranges BankTransfer recognises. Anything else starts nothing.
        if (self != nullptr && (BankTransfer::isReceive (id) || BankTransfer::isTransmit (id)))
            self->StartTransfer (id);
    });
}

void MainComp::StartTransfer (int command)
{
    // One transfer at a time: a second start would replace the overlay and the timer of the one
    // still running.
    if (transfer.running())
        return;

    // A transfer that cannot reach the instrument says so and starts
    // nothing: a transmit would count programs that never left, a receive
    // would wait for answers that never come.
    const juce::String unreachable = transfer.unreachableBecause (command);
    if (unreachable.isNotEmpty())
    {
        showMSG (true, false, 0, unreachable);
        return;
    }

    progressBar = std::make_unique<ProgBar> (BankTransfer::sizeOf (command), getWidth(), getHeight());
    addAndMakeVisible (*progressBar);
    progressBar->setBounds (0, 0, getWidth(), getHeight());
    progressBar->setAlwaysOnTop (true);
    // A click on cancel arrives in Action_HvsButton, which ends the transfer through EndTransfer.
    progressBar->cancelButton->addListener (this);

    // The result is the delay in milliseconds before the first step. A negative one starts no
    // timer, and the overlay then stays up until EndTransfer is called.
    const int firstTick = transfer.start (command);
    if (firstTick >= 0)
        startTimer (firstTick);
}

void MainComp::timerCallback()
{
    // A JUCE timer repeats by itself, so it is stopped first and started again with the delay each
    // step asks for. A negative delay means there is no further step. Progress comes back through
    // showTransferProgress while the step runs.
    stopTimer();
    const int next = transfer.transmit_PROGRAM (*this);
    if (next >= 0)
        startTimer (next);
    else
        EndTransfer();
}

void MainComp::showTransferProgress (int value, const juce::String& text)
{
    // Progress can be reported when no overlay exists, so the pointer is checked.
    if (progressBar != nullptr)
        progressBar->ValuePBChanged (value, text);
}

void MainComp::EndTransfer()
{
    // The order matters: the timer stops first so that no further step runs, and the note is
    // fetched before finish() ends the transfer and before retire clears the progressBar pointer
    // it depends on.
    stopTimer();
    // Only a transfer the window showed running has an end to tell.
    const auto gone = progressBar != nullptr ? transfer.deviceGoneNote() : juce::String();
    transfer.finish();
    // Often called from the overlay's own cancel button.
    retire (progressBar);
    // Transfers start from the banks panel, which stays open through them:
    // the keys act on it again (Esc and Return close it, the arrows step
    // through its list), not on the window as if nothing were open.
    setKeyContext (state.banksShown ? KeyCommands::banksContext : KeyCommands::mainContext);

    // Raised last, after the key context has been set for the panel below, so that setting it does
    // not come on top of the message box.
    if (gone.isNotEmpty())
        showMSG (true, false, 0, gone);
}
