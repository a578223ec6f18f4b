#include "library/LibClass.h"

#include "engine/PluginProcessor.h"
#include "library/CloseWrites.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryFile.h"
#include "library/PageButtons.h"
#include "library/PageDialog.h"
#include "library/ProgramFiles.h"
#include "model/NameTables.h"

namespace
{
const PageButtonSpec libraryPageButtons[] = {
    { "LOAD", LibClass::loadId, "Load Library or Bank Files" },
    { "SAVE", LibClass::saveId, "Save Library File" },
    { "CLEAR ALL", LibClass::clearId, "Remove all items from Library" },
    { "RENAME", LibClass::renameId, "Rename selected program in the Library" },
    { "DELETE", LibClass::deleteId, "Delete selected program from the Library" },
    { "ADD CURRENT", LibClass::addCurrentId, "Add the current program to the Library" },
    { "DONE", LibClass::doneId, "" },
};

// How many programs a file of this size can hold at most, as far as the
// library could take them: the measure of how long reading it may take.
int programsInFileOf (juce::int64 size)
{
    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) LibraryFile::maxRecords, size / kProgramRecordSize);
}

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFileName() + "\"";
}
} // namespace

LibClass::LibClass (QuorelAudioProcessor* p)
    : processor (p)
{
    showMenu = PageMenus::asyncAt (processor->midiState.editBuffer);

    list = std::make_unique<HvsFile> (processor);
    list->addListener (this);
    list->rowHeight = 34;
    list->setVisible (true);
    addAndMakeVisible (list.get());

    titleLine = std::make_unique<SimpleLabel> (backgroundColour, juce::Colours::white, 16.0f, juce::Font::bold,
                                               juce::Justification::centredLeft, juce::String());
    titleLine->setSize (100, 20);
    addChildComponent (titleLine.get());

    addPageButtons (*this, buttons, libraryPageButtons, this);

    setSize (500, 600);
    Keep_Status();

    categoryBox = std::make_unique<CatContainer> (processor);
    for (int k = 0; k < CatContainer::buttonCount; ++k)
    {
        categoryBox->buttons[k]->SetPosition (110 * (k % 4), 46 * (k / 4));
        categoryBox->countLabels[k]->setBounds (110 * (k % 4), 46 * (k / 4) + 22, 100, 22);
    }
    categoryBox->addListener (this);
    addChildComponent (categoryBox.get());
    categoryBox->setBounds (400, 140, 440, 380);

    titleLine->setBounds (400, 16, 200, 20);
    titleLine->setVisible (true);
    categoryBox->setVisible (true);

    hintLine = makeHintLine (*this);

    Action_LibClick (HvsFile::rebuiltCode, 100);
}

LibClass::~LibClass()
{
    // The default library is shared with every other instance: the store
    // writes only this page's own changes to it, keeping what others added
    // or deleted, and never over a file it cannot read. The window is
    // closing: the write is handed to the module's writer rather than done
    // here, where a large library (63 MB at the limit, flushed to disk,
    // perhaps after another instance's write) would hold the host's window
    // with nothing on the screen, and rather than to the instance, whose
    // removal right after would then wait for it. The records move, they are
    // not copied. Nobody is left to tell how it went, so the next page of
    // any instance tells, of a failed write as of what did not fit (kept in
    // a file of its own).
    if (list->store.modified)
    {
        auto store = std::make_shared<LibraryStore> (std::move (list->store));
        const auto file = FileMan::DefaultObjectLib();
        DefaultLibrary::closeWrites().post ([store, file]
        {
            const auto outcome = store->saveDefaultLibrary (file);
            if (outcome.problem.isEmpty())
                return juce::String();
            return quoted (file) + " could not be written when the last window closed (" + outcome.problem
                   + "): the changes made to the library in that window are not in it.";
        });
    }

    for (int i = buttons.size(); --i >= 0;)
        buttons.remove (i);
    removeAllChildren();
}

void LibClass::loadDefaultLibrary()
{
    const auto file = FileMan::DefaultObjectLib();
    juce::Component::SafePointer<LibClass> self (this);

    // A page's write of the library as it closed may still be under way, of
    // any instance of this module, or another process's may: the library is
    // read once every such write has landed (a large one, or one that waits
    // for another instance, under the shade), or what it deleted would come
    // back.
    auto& writes = DefaultLibrary::closeWrites();
    const bool writing = writes.busy()
                      || DefaultLibrary::ChangeLock (file, 0).state() == DefaultLibrary::ChangeLock::State::busy;
    const int programs = writing ? BusyShade::busyFromPrograms : programsInFileOf (file.getSize());

    whileBusy (programs, "Reading the library...", [self, file, &writes]
    {
        writes.waitUntilDone();

        DefaultLibrary::OnDisk onDisk;
        {
            // Under the lock that every write of it holds, so never while
            // another process writes it. A lock given up after the wait (or
            // none to be had) still reads: the file there is whole.
            const DefaultLibrary::ChangeLock lock (file);
            onDisk = DefaultLibrary::read (file);

            if (onDisk.state == DefaultLibrary::OnDisk::State::unreadable)
            {
                // Never written over: set aside now, so this session's
                // library can be kept in its place; left alone (and not
                // written) when it cannot be moved or is a link, and when
                // the lock was not had: another instance may be replacing
                // it, or setting it aside itself, this moment.
                const auto keptAs = lock.mayChange() ? DefaultLibrary::setAside (file, DefaultLibrary::setAsideLabel())
                                                     : juce::File();
                if (keptAs != juce::File())
                    self->showMessage (quoted (file) + " could not be read (" + onDisk.problem + "): it is kept as "
                                       + quoted (keptAs) + ".");
                else
                    self->showMessage (quoted (file) + " could not be read (" + onDisk.problem
                                       + "): it is left as it is and this library is not saved into it.");
            }
        }

        if (onDisk.state == DefaultLibrary::OnDisk::State::library)
            self->list->loadDefaultLibrary (onDisk.bytes, onDisk.stamp);

        for (const auto& note : writes.takeNotes())
            self->showMessage (note);

        for (const auto& kept : DefaultLibrary::notAddedFiles (file))
            self->showMessage (LibraryFile::programsText (programsInFileOf (kept.getSize() - 2 * (juce::int64) LibraryFile::tagSize))
                               + " that did not fit into the library are kept in " + quoted (kept) + ".");

        self->Keep_Status();
    });
}

// ---- Dialog -----------------------------------------------------------------------------

void LibClass::getMessBox (juce::String title, juce::String cancelCaption, juce::String okCaption, juce::String noCaption,
                           int id1, int id2)
{
    auto& d = PageDialog::ensure (dialog, *this, processor, this);
    PageDialog::showOver (d, *this, false);
    d.showTextInp (title.trimEnd(), {}, cancelCaption, okCaption, noCaption, -1, id1, id2);
}

void LibClass::getRenameInput (juce::String title, juce::String text, int category, juce::String cancelCaption,
                               juce::String okCaption, int id1)
{
    auto& d = PageDialog::ensure (dialog, *this, processor, this);
    PageDialog::showOver (d, *this, true);
    d.showTextInp (title.trimEnd(), text, cancelCaption, okCaption, {}, category, id1, 0);
}

void LibClass::showMessage (const juce::String& text)
{
    if (dialog != nullptr && dialog->isVisible())
    {
        waitingMessages.add (text);
        return;
    }
    getMessBox (text, {}, "OK", {}, 0, 0);
}

void LibClass::showNextMessage()
{
    if (waitingMessages.isEmpty() || (dialog != nullptr && dialog->isVisible()))
        return;

    const auto text = waitingMessages[0];
    waitingMessages.remove (0);
    getMessBox (text, {}, "OK", {}, 0, 0);
}

void LibClass::whileBusy (int programs, const juce::String& what, std::function<void()> job)
{
    BusyShade::run (*this, busyShade, programs, what, std::move (job));
}

juce::String LibClass::selectedName() const
{
    return list->LIB.NAME (list->selectedRecord).trimEnd();
}

// ---- Commands ---------------------------------------------------------------------------

void LibClass::LibBut_Clicked (LibBut* button, int id)
{
    if (! buttons.contains (button))
        return;

    switch (id)
    {
        case loadId:
        {
            const auto menu = PageMenus::build (processor->midiState.editBuffer,
                                                { { fromLibraryItem, "From Library File" },
                                                  { fromBankFileItem, "From Program Bank File" },
                                                  { -1, {} },
                                                  { factoryFirstItem, "Load From FACTORY 001-100" },
                                                  { factorySecondItem, "Load From FACTORY 101-200" },
                                                  { userItem, "Load From USER 201-300" },
                                                  { -1, {} },
                                                  { fromPresetBankItem, "Import from FX Preset Bank" } });
            juce::Component::SafePointer<LibClass> self (this);
            showMenu (menu, button, [self] (int item) { if (self != nullptr) self->loadMenuChosen (item); });
            break;
        }

        case saveId:
            saveThen ({});
            Keep_Status();
            break;

        case clearId:
            if (! list->LIB.isEmpty())
                getMessBox ("Save Current Library?", "CANCEL", "YES", "NO", clearQuestion, replaceAsk);
            else
                list->Populate_Lib (0);
            Keep_Status();
            break;

        case deleteId:
            rememberAskedRecord();
            if (list->hasValidSelection())
                getMessBox ("Delete " + selectedName() + " ?", "CANCEL", "OK", {}, deleteQuestion, 0);
            break;

        case renameId:
            rememberAskedRecord();
            if (list->hasValidSelection())
                getRenameInput ("Rename " + selectedName() + ":", selectedName(),
                                list->LIB.category (list->selectedRecord), "CANCEL", "OK", renameQuestion);
            break;

        case addCurrentId:
        {
            juce::String name;
            int category = 0;
            juce::MemoryBlock record;
            {
                const juce::ScopedLock sl (processor->midiState.stateLock);
                name = processor->midiState.editBuffer.PatchGetName().trimEnd();
                category = processor->midiState.editBuffer.value[kParamCategory];
                record = processor->midiState.editBuffer.PatchCollectMem();
            }

            if (list->LIB.contains (record.getData()))
                getMessBox (name + " Program already exists in the library.", {}, "OK", {}, 0, 0);
            else if (list->store.isFull())
                showMessage ("The library is full (" + LibraryFile::programsText (LibraryFile::maxRecords)
                             + "): delete programs to add this one.");
            else
                getRenameInput ("Program name:", name, category, "CANCEL", "OK", addQuestion);
            break;
        }

        default:
            break;
    }
}

void LibClass::LibBut_Enter (LibBut* button, int)
{
    showHint (hintLine.get(), button);
}

void LibClass::LibBut_Exit (LibBut*, int)
{
    clearHint (hintLine.get());
}

void LibClass::loadMenuChosen (int item)
{
    switch (item)
    {
        case factoryFirstItem:
        case factorySecondItem:
        case userItem:
            list->Add_From_File_Bank (processor->midiState.instrumentBank.get(), 100 * (item - factoryFirstItem), 100);
            commitOrAsk();
            break;

        case fromPresetBankItem:
        {
            juce::MemoryBlock all ((size_t) kBankDataSize);
            {
                const juce::ScopedLock sl (processor->midiState.stateLock);
                processor->midiState.pluginBank->copyRecords (0, kBankProgramCount, static_cast<unsigned char*> (all.getData()));
            }
            list->m_DistributeData (all, 0);
            commitOrAsk();
            break;
        }

        case fromBankFileItem:
        {
            list->m_Lib.clear();
            juce::Component::SafePointer<LibClass> self (this);
            fileDialogs.Load_Program_Bank ([self] (const FileMan::LoadResult& result)
            {
                if (self == nullptr || result.cancelled)
                    return;
                if (! result.accepted())
                {
                    self->showMessage (result.message());
                    return;
                }

                Bank_Program loaded ({}, self->processor->midiState.editBuffer.neoModel != 0);
                loaded.setBankData (0, ByteArray (static_cast<const unsigned char*> (result.records.getData()),
                                                  (int) result.records.getSize()));
                self->list->store.Add_From_File_Bank (loaded, 0, 100);
                self->commitOrAsk();
            });
            break;
        }

        case fromLibraryItem:
        {
            juce::Component::SafePointer<LibClass> self (this);
            fileDialogs.ShowMeOpen (FileDialogs::openKind, 4, {}, [self] (bool accepted)
            {
                if (self == nullptr)
                    return;
                if (! accepted)
                {
                    self->list->m_Lib.clear();
                    return;
                }
                self->stageFromChosenFile (self->fileDialogs.getChosenFile());
            });
            break;
        }

        default:
            break;
    }

    Keep_Status();
}

void LibClass::stageFromChosenFile (const juce::File& file)
{
    juce::Component::SafePointer<LibClass> self (this);
    whileBusy (programsInFileOf (file.getSize()), "Reading " + quoted (file) + "...", [self, file]
    {
        const auto read = LibraryFile::readFile (file);
        if (! read.ok())
        {
            self->list->m_Lib.clear();
            self->showMessage ("Could not load " + quoted (file) + ": " + read.problem + ".");
            return;
        }
        self->stageLibraryFile (file, read.bytes);
    });
}

void LibClass::stageLibraryFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // A bank file goes to the bank reader, never through the library
    // reader, which would refuse it or shift every record.
    const auto size = bytes.getSize();
    const bool bankFile = file.hasFileExtension ("kkubn")
                       || (! LibraryFile::startsWithHead (bytes) && (size == (size_t) kBankBlockSize || size == ProgramFiles::bankSysexSize));

    // Otherwise only a whole library: noise, another kind of file or a
    // library cut short would come in as programs of garbage.
    juce::MemoryBlock records;
    juce::String problem;
    if (bankFile)
    {
        auto bank = ProgramFiles::readBank (bytes);
        records = std::move (bank.records);
        problem = bank.problem;
    }
    else
    {
        auto library = LibraryFile::readLibrary (bytes);
        records = std::move (library.records);
        problem = library.problem;
    }

    if (problem.isNotEmpty())
    {
        list->m_Lib.clear();
        showMessage ("Could not load " + quoted (file) + ": " + problem + ".");
        return;
    }

    list->m_DistributeData (records, 0);

    if (list->m_Lib.isEmpty())
    {
        showMessage ("Could not load " + quoted (file) + ": it holds no program.");
        return;
    }

    commitOrAsk();
    Keep_Status();
}

void LibClass::commitOrAsk()
{
    if (list->m_Lib.isEmpty())
        return;

    if (list->LIB.isEmpty())
        commit (false);
    else
        getMessBox ("Append Programs?", "CANCEL", "YES", "NO", appendQuestion, appendAsk);
}

void LibClass::commit (bool append)
{
    juce::Component::SafePointer<LibClass> self (this);
    const int programs = list->m_Lib.count() + (append ? list->LIB.count() : 0);

    whileBusy (programs, append ? "Adding the programs..." : "Loading the programs...", [self, append]
    {
        self->list->from_m_Lib_to_LIB (append);
        self->Keep_Status();

        if (const int refused = self->list->store.refusedAtLimit; refused > 0)
            self->showMessage (LibraryFile::programsText (refused) + (refused == 1 ? " was" : " were") + " not added: a library holds at most "
                               + LibraryFile::programsText (LibraryFile::maxRecords) + ".");
    });
}

void LibClass::saveThen (std::function<void()> afterSaving)
{
    juce::Component::SafePointer<LibClass> self (this);
    list->Save_As_Library_File ([self, afterSaving] (const FileMan::SaveResult& result)
    {
        if (self == nullptr)
            return;
        self->Keep_Status();

        // A cancelled or failed save leaves the library as it was; a failed
        // one says why.
        if (result.saved())
        {
            if (afterSaving)
                afterSaving();
        }
        else if (result.outcome == FileMan::SaveOutcome::failed)
        {
            self->showMessage (result.message());
        }
    },
    [self] (FileMan::Job write)
    {
        if (self != nullptr)
            self->whileBusy (self->list->LIB.count(), "Saving the library...", std::move (write));
    });
}

// ---- Answers ------------------------------------------------------------------------------

void LibClass::Msg_Action_OK (int id1, int id2)
{
    if (id1 != addQuestion)
        PageDialog::hide (dialog.get());

    juce::Component::SafePointer<LibClass> self (this);

    if (id1 == appendQuestion && id2 == appendAsk)
    {
        commit (true);
    }
    else if (id1 == appendQuestion && id2 == replaceAsk)
    {
        saveThen ([self] { self->commit (false); });
    }
    else if (id1 == clearQuestion && id2 == replaceAsk)
    {
        saveThen ([self]
        {
            self->list->clearLibrary();
            self->Keep_Status();
        });
    }
    else if (id1 == deleteQuestion)
    {
        const int asked = askedRecordIfUnchanged();
        if (asked >= 0)
            list->removeRecord (asked);
        Keep_Status();
    }
    else if (id1 == renameQuestion)
    {
        const auto text = dialog->textEditor->getText();
        if (text.isEmpty())
        {
            Keep_Status();
            return;
        }
        const int asked = askedRecordIfUnchanged();
        if (asked >= 0)
            list->renameRecord (asked, text, dialog->category);
        // The rows are rebuilt for the view (a new category may take the
        // entry out of it), and the entry stays selected where it still
        // shows, the list where it was: RENAME and DELETE stay for it. (Gone,
        // a click meant for RENAME lands on the page, and the name typed
        // after it on the keys that play notes.)
        const int selected = list->hasValidSelection() ? list->selectedRecord : -1;
        const int firstRow = list->topRow;
        showCurrentView();
        list->keepSelected (selected, firstRow);
        list->repaint();
        Keep_Status();
    }
    else if (id1 == addQuestion)
    {
        auto text = dialog->textEditor->getText();
        if (text.isEmpty())
            text = "Untitled";

        juce::MemoryBlock record;
        {
            const juce::ScopedLock sl (processor->midiState.stateLock);
            record = processor->midiState.editBuffer.PatchCollectMem();
        }
        static_cast<unsigned char*> (record.getData())[kRecordCategoryByte] = (unsigned char) (dialog->category & 0xFF);
        list->addItem (text, record);
        Keep_Status();
        PageDialog::hide (dialog.get());
        if (list->store.refusedAtLimit > 0)
            showMessage ("The library is full (" + LibraryFile::programsText (LibraryFile::maxRecords) + "): the program was not added.");
    }

    showNextMessage();
}

void LibClass::Msg_Action_NO (int id1, int id2)
{
    PageDialog::hide (dialog.get());

    if (id1 == appendQuestion && id2 == appendAsk)
    {
        getMessBox ("Save the Current Library?", "CANCEL", "YES", "NO", appendQuestion, replaceAsk);
    }
    else if (id1 == appendQuestion && id2 == replaceAsk)
    {
        commit (false);
    }
    else if (id1 == clearQuestion && id2 == replaceAsk)
    {
        list->clearLibrary();
        Keep_Status();
    }

    showNextMessage();
}

void LibClass::Msg_Action_CANCEL (int, int)
{
    PageDialog::hide (dialog.get());
    showNextMessage();
}

// ---- List and categories ---------------------------------------------------------------------

void LibClass::Action_LibClick (int code, int)
{
    if (code == HvsFile::rebuiltCode)
    {
        const auto& counts = list->store.categoryCounts();
        for (int k = 0; k < 8; ++k)
        {
            categoryBox->countLabels[k]->text = counts[(size_t) k] > 0 ? juce::String (counts[(size_t) k]) : juce::String();
            categoryBox->countLabels[k]->repaint();
        }
        categoryBox->countLabels[8]->text = "Size: " + juce::String (list->LIB.count());
        categoryBox->countLabels[8]->repaint();
        categoryBox->repaint();
        return;
    }

    Keep_Status();
    Function_Apply();
}

void LibClass::Action_LibDblClick (int, int)
{
    auto* done = buttons[doneButton];
    done->listeners.callLastFirst (done, [done] (LibButListener& l) { l.LibBut_Clicked (done, doneId); });
}

void LibClass::Action_CatCon (int category)
{
    if (category == CatContainer::allPrograms)
    {
        titleLine->text = {};
        titleLine->repaint();
        list->Populate_Lib (0);
    }
    else if (category >= 0 && category < 8)
    {
        titleLine->text = categoryText (category, processor->midiState.editBuffer.neoModel != 0);
        titleLine->repaint();
        list->viewCategory = category;
        list->Populate_Lib (1);
    }
    Keep_Status();
}

void LibClass::rememberAskedRecord()
{
    askedIndex = list->hasValidSelection() ? list->selectedRecord : -1;
    askedBytes = list->LIB.recordBlock (askedIndex);
}

int LibClass::askedRecordIfUnchanged() const
{
    const auto* now = list->LIB.record (askedIndex);
    if (now == nullptr || askedBytes.getSize() != (size_t) kProgramRecordSize
        || std::memcmp (now, askedBytes.getData(), (size_t) kProgramRecordSize) != 0)
        return -1;
    return askedIndex;
}

void LibClass::Keep_Status()
{
    const bool hasRows = list->rowCount > 0;
    const bool valid = list->hasValidSelection();
    setShown (*buttons[loadButton], true);
    setShown (*buttons[addButton], true);
    setShown (*buttons[doneButton], true);
    setShown (*buttons[saveButton], hasRows);
    setShown (*buttons[clearButton], hasRows);
    setShown (*buttons[renameButton], valid);
    setShown (*buttons[deleteButton], valid);
}

void LibClass::Function_Apply()
{
    if (list->hasValidSelection())
    {
        juce::MemoryBlock state;
        QuorelAudioProcessor::addHeader (QuorelAudioProcessor::Header_Patch(), state);
        state.append (list->LIB.record (list->selectedRecord), (size_t) kProgramRecordSize);
        processor->setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
    }
    Keep_Status();
}

// ---- Component -------------------------------------------------------------------------------

void LibClass::resized()
{
    const int w = getWidth(), h = getHeight();
    list->setBounds (20, 10, 334, 15 * list->rowHeight);
    list->rowWidth = 302;

    const int x = w - 120;
    buttons[loadButton]->setBounds (x, 10, 100, 34);
    buttons[saveButton]->setBounds (x, 50, 100, 34);
    buttons[clearButton]->setBounds (x, 90, 100, 34);
    buttons[addButton]->setBounds (x, h - 210, 100, 34);
    buttons[deleteButton]->setBounds (x, h - 170, 100, 34);
    buttons[renameButton]->setBounds (x, h - 130, 100, 34);
    buttons[doneButton]->setBounds (x, h - 40, 100, 34);

    Keep_Status();
    if (hintLine != nullptr)   // the page is sized before its hint line exists
        hintLine->setBounds (400, h - 30, 400, 24);

    if (dialog != nullptr && dialog->isVisible())
        dialog->setBounds (getLocalBounds());
    if (BusyShade::isBusy (busyShade))
        busyShade->setBounds (getLocalBounds());
}

void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (juce::Colour (0xFF0A0A0A));
    g.fillRect (0, 4, getWidth(), 2);
}

void LibClass::mouseDown (const juce::MouseEvent&)
{
    showCurrentView();
}

void LibClass::showCurrentView()
{
    // The view the user chose: its category, or all programs. (The category
    // is kept while all programs show, so re-showing by it alone would
    // switch an "All" view to one category.)
    Action_CatCon (list->viewMode == 1 ? list->viewCategory : CatContainer::allPrograms);
}
