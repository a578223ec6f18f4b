#pragma once

// A processor on a scratch settings folder with the library's pages driven
// headless: file dialogs answered by a script, popup menus answered by the
// next scripted item, dialog buttons pressed as a user would.

#include "controls/TextInputCont.h"
#include "library/CloseWrites.h"
#include "library/LibClass.h"
#include "library/PageMenus.h"
#include "processor_fixture.h"
#include "support/LibraryFixtures.h"
#include "support/ScriptedFileDialogs.h"

#include <deque>

struct LibraryPagesFixture : ProcessorFixture
{
    ScriptedFileDialogs dialogs;
    std::deque<int> menuChoices;
    std::vector<juce::StringArray> menusShown;

    // A menu shower that records the items and answers with the next choice
    // (0, dismissed, when none is scripted).
    PageMenus::Shower scriptedMenus()
    {
        return [this] (const juce::PopupMenu& menu, juce::Component*, std::function<void (int)> chosen)
        {
            juce::StringArray items;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                items.add (it.getItem().isSeparator ? "-" : it.getItem().text);
            menusShown.push_back (items);

            int choice = 0;
            if (! menuChoices.empty())
            {
                choice = menuChoices.front();
                menuChoices.pop_front();
            }
            chosen (choice);
        };
    }

    static juce::String dialogTitle (const TextInputCont& d) { return d.titleLabel->getText(); }
    static void press (LibBut& button) { button.pointerDown(); }

    // The default library's writes as pages close, of every instance: they
    // run in the background of the module, one after the other.
    static void landCloseWrites() { DefaultLibrary::closeWrites().waitUntilDone(); }
    static bool closeWritesBusy() { return DefaultLibrary::closeWrites().busy(); }

    juce::MemoryBlock pluginBankBytes()
    {
        const juce::ScopedLock sl (processor->midiState.stateLock);
        const auto& data = processor->midiState.pluginBank->data;
        return juce::MemoryBlock (data.begin(), (size_t) data.size());
    }

    juce::MemoryBlock editBufferRecord()
    {
        const juce::ScopedLock sl (processor->midiState.stateLock);
        return processor->midiState.editBuffer.PatchCollectMem();
    }

    // A record whose encoding is stable: decode it and take what the edit
    // buffer encodes back.
    juce::MemoryBlock stableRecord (int seed, const char* name, int category)
    {
        auto source = fixtures::record (seed, name, category);
        const juce::ScopedLock sl (processor->midiState.stateLock);
        processor->midiState.editBuffer.Patch_Set (source);
        return processor->midiState.editBuffer.PatchCollectMem();
    }
};

// The library page on its own, at the size the preset manager gives it.
struct LibraryPage : LibraryPagesFixture
{
    std::unique_ptr<LibClass> page;

    void SetUp() override
    {
        make();
        page = std::make_unique<LibClass> (processor.get());
        page->showMenu = scriptedMenus();
        page->setBounds (0, 50, 1000, 528);
    }
    void TearDown() override
    {
        page.reset();
        LibraryPagesFixture::TearDown();
    }

    // Closes the page as its window does, and lets the default library's
    // write, which the page hands over as it goes, land.
    void closePage()
    {
        page.reset();
        landCloseWrites();
    }

    void load (int item) { menuChoices.push_back (item); press (*page->buttons[LibClass::loadButton]); }
    juce::String question() const { return page->dialog != nullptr && page->dialog->isVisible() ? dialogTitle (*page->dialog) : juce::String(); }
    void answerYes() { press (*page->dialog->okButton); }
    void answerNo() { press (*page->dialog->noButton); }
    void answerCancel() { press (*page->dialog->cancelButton); }
    int libraryCount() const { return page->list->LIB.count(); }
    bool shown (int button) const { return page->buttons[button]->isVisible(); }
    bool busy() const { return BusyShade::isBusy (page->busyShade); }
    // Lets the page finish what it shows the busy shade for.
    bool settle() { return pumpUntil ([this] { return ! busy(); }, 60000); }
};
