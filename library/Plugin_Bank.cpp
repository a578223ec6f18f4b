/*
 * Runs the page that lists the plugin's preset bank and loads, saves, renames and stores presets.
 * Button clicks arrive in LibBut_Clicked, which acts at once or opens a menu or dialog; answers
 * come back through the menu callbacks and the Msg_Action and SetCur_Action methods. Bank records
 * and the current program number are accessed here under `stateLock`, in short blocks that end
 * before any dialog or processor call. Renaming, storing and bank loading finish in bankChanged,
 * which refreshes host, list and buttons.
 */
#include "library/Plugin_Bank.h"

#include "engine/PluginProcessor.h"
#include "engine/SafeFileWriter.h"
#include "library/BoundedFileRead.h"
#include "library/FxPresetFiles.h"
#include "library/PageButtons.h"
#include "library/PageDialog.h"

namespace
{
// Keep_Status and resized reach the buttons by their index in `pageButtons`, which follows this
// order, so a row moved or inserted here needs the index constants changed to match.
const PageButtonSpec bankPageButtons[] = {
    { "LOAD", Plugin_Bank::loadId, "Load Preset or preset bank from files." },
    { "SAVE", Plugin_Bank::saveId, "Save the current preset or preset bank." },
    { "APPLY", Plugin_Bank::applyId, "Apply the current preset from the preset bank." },
    { "RENAME", Plugin_Bank::renameId, "Rename the current preset." },
    { "SET CURRENT", Plugin_Bank::setCurrentId, "Import current preset to the preset bank." },
    { "DONE", Plugin_Bank::doneId, "" },
};
} // namespace

Plugin_Bank::Plugin_Bank (QuorelAudioProcessor* p)
    : processor (p)
{
    showMenu = PageMenus::asyncAt (processor->midiState.editBuffer);

    bankList = std::make_unique<Plugin_File> (processor);
    addAndMakeVisible (bankList.get());
    bankList->addListener (this);

    addPageButtons (*this, pageButtons, bankPageButtons, this);

    pageButtons[applyButton]->setVisible (false);
    // setSize calls resized at once, so the list and buttons must exist by now; resized tests the
    // hint label for null because it is made later.
    setSize (500, 600);
    Keep_Status();

    hintLabel = makeHintLine (*this);
}

Plugin_Bank::~Plugin_Bank()
{
    // Deletes the buttons while the page is still whole; the other children are only detached here
    // and are freed by the members that own them.
    pageButtons.clear();
    removeAllChildren();
}

// ---- Buttons -------------------------------------------------------------------------

void Plugin_Bank::LibBut_Clicked (LibBut* button, int id)
{
    if (! pageButtons.contains (button))
        return;

    switch (id)
    {
        case loadId:
        {
            const auto menu = PageMenus::build (processor->midiState.editBuffer,
                                                { { loadPresetItem, "Load Single Preset File" },
                                                  { loadPresetBankItem, "Load Preset Bank File" },
                                                  { -1, {} },
                                                  { loadDataItem, "Load Program Bank from File" },
                                                  { -1, {} },
                                                  { loadInstrumentItem, "Load All RavuZIDU Data" } });
            // The menu answers after this method has returned. If the page is deleted first, the
            // safe pointer reads null and the choice is dropped.
            juce::Component::SafePointer<Plugin_Bank> self (this);
            showMenu (menu, button, [self] (int item) { if (self != nullptr) self->loadMenuChosen (item); });
            break;
        }

        case saveId:
        {
            const auto name = currentProgramName();
            const auto menu = PageMenus::build (processor->midiState.editBuffer,
                                                { { savePresetItem, "Save " + name + " Preset as" },
                                                  { savePresetBankItem, "Save Preset Bank as" } });
            juce::Component::SafePointer<Plugin_Bank> self (this);
            showMenu (menu, button, [self] (int item) { if (self != nullptr) self->saveMenuChosen (item); });
            break;
        }

        case applyId:
            if (bankList->rowCount > 0 && bankList->selectedRecord >= 0)
                processor->setCurrentProgram (bankList->selectedRecord);
            break;

        case renameId:
        {
            const int r = bankList->selectedRecord;
            if (bankList->rowCount <= 0 || r < 0)
                break;

            juce::String name;
            int category = 0;
            {
                const juce::ScopedLock sl (processor->midiState.stateLock);
                const auto& bank = *processor->midiState.pluginBank;
                name = bank.get_ProgramName (r);
                category = bank.recordByte (r, kRecordCategoryByte);
            }

            auto& d = PageDialog::ensure (nameDialog, *this, processor, this);
            PageDialog::showOver (d, *this, true);
            // The question id and record number come back as id1 and id2 of Msg_Action_OK, so the
            // rename goes to this record even if the selection moves meanwhile.
            d.showTextInp ("Rename " + name.trimEnd() + ":", name.trimEnd(), "CANCEL", "OK", "", category, renameQuestion, r);
            break;
        }

        case setCurrentId:
            Function_SetCurrent();
            break;

        case doneId:
            // A change message carries no data, so the code is set first for the listener to read.
            changeCode = doneChangeCode;
            sendChangeMessage();
            break;

        default:
            break;
    }
}

void Plugin_Bank::LibBut_Enter (LibBut* button, int)
{
    showHint (hintLabel.get(), button);
}

void Plugin_Bank::LibBut_Exit (LibBut*, int)
{
    clearHint (hintLabel.get());
}

// Gives the current program's name without trailing spaces, for the menu and the proposed file
// name. It can also write: a negative program number is set to 0 in the shared state first.
juce::String Plugin_Bank::currentProgramName()
{
    const juce::ScopedLock sl (processor->midiState.stateLock);
    if (processor->midiState.currentHostProgram < 0)
        processor->midiState.currentHostProgram = 0;
    return processor->midiState.pluginBank->get_ProgramName (processor->midiState.currentHostProgram).trimEnd();
}

// ---- LOAD and SAVE ----------------------------------------------------------------------

void Plugin_Bank::loadMenuChosen (int item)
{
    switch (item)
    {
        case loadPresetItem:     loadFxFile (false); break;
        case loadPresetBankItem: loadFxFile (true); break;

        case loadDataItem:
        {
            juce::Component::SafePointer<Plugin_Bank> self (this);
            fileDialogs.Load_Program_All ([self] (const FileMan::LoadResult& result)
            {
                if (self == nullptr || result.cancelled)
                    return;
                if (! result.accepted())
                {
                    self->showMessage (result.message());
                    return;
                }

                Bank_Program loaded ({}, self->processor->midiState.neoModel);
                loaded.data.addArray (static_cast<const unsigned char*> (result.records.getData()),
                                      (int) result.records.getSize());
                self->bankList->Add_From_Program_Bank (&loaded);
                self->bankChanged();
            });
            break;
        }

        case loadInstrumentItem:
        {
            Bank_Program copy ({}, processor->midiState.neoModel);
            {
                // Only the copying happens under the lock; the list then works from a private copy
                // that cannot change under it.
                const juce::ScopedLock sl (processor->midiState.stateLock);
                copy.data = processor->midiState.instrumentBank->data;
            }
            bankList->Add_From_Program_Bank (&copy);
            bankChanged();
            break;
        }

        default:
            break;
    }

    bankList->repaint();
    Keep_Status();
}

// Loads a preset bank, or a single preset when `bank` is false. The processor gets the data only
// after the dialog was accepted, the size-limited read succeeded and the state was extracted for
// the wanted kind; a failed read or extraction shows its reason and leaves the processor as it
// was.
void Plugin_Bank::loadFxFile (bool bank)
{
    juce::Component::SafePointer<Plugin_Bank> self (this);
    fileDialogs.ShowMeOpen (FileDialogs::openKind, bank ? 10 : 11, {}, [self, bank] (bool accepted)
    {
        if (self == nullptr || ! accepted)
            return;

        const auto file = self->fileDialogs.getChosenFile();
        const auto read = BoundedFileRead::read (file, FxPresetFiles::maxFileSize);
        // A failed read becomes a Blob carrying the read's problem, so the one test below covers
        // both failures.
        const auto blob = read.ok() ? FxPresetFiles::extract (bank ? FxPresetFiles::Kind::bank : FxPresetFiles::Kind::program, read.bytes)
                                    : FxPresetFiles::Blob { {}, read.problem };

        if (! blob.accepted())
        {
            self->showMessage ("Could not load \"" + file.getFileName() + "\": " + blob.problem + ".");
            return;
        }

        if (bank)
        {
            self->processor->setStateInformation (blob.state.getData(), (int) blob.state.getSize());
            self->bankList->ShowCurrentProgram();
            self->bankChanged();
        }
        else
        {
            self->processor->setCurrentProgramStateInformation (blob.state.getData(), (int) blob.state.getSize());
        }
    });
}

// Saves the whole bank or the current preset; any other item, including 0 for a dismissed menu,
// only refreshes the buttons.
void Plugin_Bank::saveMenuChosen (int item)
{
    if (item != savePresetBankItem && item != savePresetItem)
    {
        Keep_Status();
        return;
    }

    const bool bank = item == savePresetBankItem;
    const auto proposed = bank ? juce::String ("RavuZIDU Preset Bank") : currentProgramName();
    // The writer captures the processor, not the page, so it can still run after the page is gone;
    // the processor must still exist. Only the failure message needs the page.
    auto* p = processor;
    juce::Component::SafePointer<Plugin_Bank> self (this);

    fileDialogs.SaveWithDialog (bank ? 110 : 111, proposed, [p, bank] (const juce::File& file)
    {
        // The state is collected once a file is known, not when the menu item was picked, so it
        // holds the sound as it is at writing.
        juce::MemoryBlock state;
        if (bank)
            p->getStateInformation (state);
        else
            p->getCurrentProgramStateInformation (state);
        return SafeFileWriter::tryReplaceWithData (file, state);
    },
    [self] (const FileMan::SaveResult& result)
    {
        if (self != nullptr && result.outcome == FileMan::SaveOutcome::failed)
            self->showMessage (result.message());
    });

    Keep_Status();
}

// ---- Dialogs ----------------------------------------------------------------------------

void Plugin_Bank::showMessage (const juce::String& text)
{
    // Messages share one dialog with the rename question, so a message takes the place of a
    // question still open. With the id messageOnly, OK does nothing but hide the dialog.
    auto& d = PageDialog::ensure (nameDialog, *this, processor, this);
    PageDialog::showOver (d, *this, false);
    d.showTextInp (text, {}, {}, "OK", {}, -1, messageOnly, 0);
}

// Hiding keeps the dialog object and its contents, so Action_Rename can still read the text and
// category afterwards.
void Plugin_Bank::Msg_Action_OK (int id1, int id2)
{
    PageDialog::hide (nameDialog.get());
    if (id1 == renameQuestion)
        Action_Rename (id2);
}

void Plugin_Bank::Msg_Action_NO (int, int)
{
    PageDialog::hide (nameDialog.get());
}

void Plugin_Bank::Msg_Action_CANCEL (int, int)
{
    PageDialog::hide (nameDialog.get());
}

// Stores the dialog's name and category in record `r`. An empty text keeps the old name, while the
// category is still written.
void Plugin_Bank::Action_Rename (int r)
{
    if (r < 0 || nameDialog == nullptr)
        return;

    const auto text = nameDialog->textEditor->getText();
    // The record has one byte for the category, so only the low eight bits are kept: 259 would be
    // stored as 3.
    const auto category = (unsigned char) (nameDialog->category & 0xFF);
    {
        const juce::ScopedLock sl (processor->midiState.stateLock);
        auto& bank = *processor->midiState.pluginBank;
        if (text.isNotEmpty())
            bank.storeProgramName (r, text);

        // Fetched after storeProgramName so that this copy holds the new name; a copy taken
        // earlier would put the old name back when stored.
        auto record = bank.GetDataM (r);
        static_cast<unsigned char*> (record.getData())[kRecordCategoryByte] = category;
        bank.storeRecord (r, record);
    }

    bankChanged();
}

// ---- The slot chooser ------------------------------------------------------------------

void Plugin_Bank::Function_SetCurrent()
{
    PageDialog::ensure (slotChooser, *this, processor, this).nameEditor->setVisible (true);
    PageDialog::cover (*slotChooser, *this);

    juce::String name;
    int slot = 0;
    {
        const juce::ScopedLock sl (processor->midiState.stateLock);
        name = processor->midiState.editBuffer.PatchGetName();
        if (processor->midiState.currentHostProgram < 0)
            processor->midiState.currentHostProgram = 0;
        slot = processor->midiState.currentHostProgram;
    }

    // An empty name, or one such as "---Init" that starts with three dashes, is offered as
    // "Untitled" instead.
    if (name.isEmpty() || name.startsWith ("---"))
        name = "Untitled";

    slotChooser->openName (name.trimEnd());
    slotChooser->targetSlot = slot;
    slotChooser->slotText = slotChooser->slotTextFor (slot);
    slotChooser->resized();
    slotChooser->repaint();
}

// Stores the edited sound in the chosen slot under the entered name, then makes that slot current.
// A slot that isProgramNumber refuses only closes the chooser.
void Plugin_Bank::SetCur_Action_OK (int slot)
{
    const auto name = slotChooser->nameEditor->getText();
    PageDialog::hide (slotChooser.get());

    if (! isProgramNumber (slot))
        return;

    {
        const juce::ScopedLock sl (processor->midiState.stateLock);
        auto record = processor->midiState.editBuffer.PatchCollectMem();
        QMX_Program carrier;
        carrier.CopyFromM (record);
        carrier.Rename (name);
        processor->midiState.pluginBank->storeRecord (slot, carrier.data);
    }

    // Comes after the store, so that selecting the slot finds the new record and not the one it
    // replaced, and after the lock is released.
    processor->setCurrentProgram (slot);
    bankList->ShowCurrentProgram();
    bankChanged();
}

void Plugin_Bank::SetCur_Action_CANCEL()
{
    PageDialog::hide (slotChooser.get());
}

// ---- The list -----------------------------------------------------------------------------

void Plugin_Bank::Action_PlugClick (int, int)
{
    Keep_Status();
    if (bankList->rowCount > 0 && bankList->selectedRecord >= 0)
        processor->setCurrentProgram (bankList->selectedRecord);
}

// A double click counts as pressing DONE. It goes through that button's listeners, this page among
// them, instead of calling LibBut_Clicked directly.
void Plugin_Bank::Action_PlugDblClick (int, int)
{
    auto* done = pageButtons[doneButton];
    done->listeners.callLastFirst (done, [done] (LibButListener& l) { l.LibBut_Clicked (done, doneId); });
}

// Call it without holding `stateLock`, as the callers here do: the host may read the program names
// in answer.
void Plugin_Bank::bankChanged()
{
    // The host lists its programs by these names: let it read them again.
    processor->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    bankList->repaint();
    Keep_Status();
}

// ---- Layout -------------------------------------------------------------------------------

void Plugin_Bank::Keep_Status()
{
    // SAVE needs at least one row and RENAME also a selection: with rows but selectedRecord at -1,
    // SAVE shows and RENAME does not. APPLY stays hidden in every state; clicking a row already
    // applies it.
    const bool hasRows = bankList->rowCount > 0;
    setShown (*pageButtons[loadButton], true);
    setShown (*pageButtons[saveButton], hasRows);
    setShown (*pageButtons[applyButton], false);
    setShown (*pageButtons[renameButton], hasRows && bankList->selectedRecord >= 0);
    setShown (*pageButtons[setCurrentButton], true);
    setShown (*pageButtons[doneButton], true);
}

void Plugin_Bank::resized()
{
    const int w = getWidth(), h = getHeight();
    bankList->setBounds (20, 10, 334, 15 * bankList->rowHeight);
    bankList->contentWidth = 302;

    // The column ends 20 pixels from the right edge. At 500 x 600, x is 380, LOAD and SAVE sit at
    // 10 and 50 from the top, and SET CURRENT, RENAME and DONE follow the bottom edge at 430, 470
    // and 560.
    const int x = w - 120;
    pageButtons[loadButton]->setBounds (x, 10, 100, 34);
    pageButtons[saveButton]->setBounds (x, 50, 100, 34);
    pageButtons[renameButton]->setBounds (x, h - 130, 100, 34);
    pageButtons[setCurrentButton]->setBounds (x, h - 170, 100, 34);
    pageButtons[doneButton]->setBounds (x, h - 40, 100, 34);
    for (auto* b : pageButtons)
        b->repaint();

    Keep_Status();
    if (hintLabel != nullptr)
        hintLabel->setBounds (400, h - 30, 400, 24);

    // Only an open dialog follows the page's size; a hidden one stays parked until
    // PageDialog::cover sizes it.
    if (nameDialog != nullptr && nameDialog->isVisible())
        nameDialog->setBounds (getLocalBounds());
    if (slotChooser != nullptr && slotChooser->isVisible())
        slotChooser->setBounds (getLocalBounds());
}

void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF373535));
    g.setColour (juce::Colour (0xFF0A0A0A));
    g.fillRect (0, 4, getWidth(), 2);
}
