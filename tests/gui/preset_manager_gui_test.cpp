// The preset manager as its own window on the display: built as the main
// window builds it, both tabs, closing by Esc, DONE and the close strip, and
// moving by the title band. Pictures for a person to look at:
//   <build>/gui-output/preset_manager_bank.png
//   <build>/gui-output/preset_manager_library.png
//   <build>/gui-output/preset_manager_clicked_library.png   (real clicks on the tabs)
//   <build>/gui-output/preset_manager_loaded_bank.png       (an .fxb loaded through LOAD)

#include <gtest/gtest.h>

#include "controls/QuorelFonts.h"
#include "engine/PluginProcessor.h"
#include "library/Lib_Manager_Win.h"
#include "support/HostXErrorHandler.h"
#include "support/LibraryFixtures.h"
#include "support/ScratchSettingsFolder.h"

namespace
{
// Stands in for the main window: hides the manager on the close request.
struct ClosingWindow : winToolListener
{
    Lib_Manager_Win* win = nullptr;
    int requests = 0;
    void WIN_Action (WinMovCan*, int code) override
    {
        if (code == WinMovCan::closeCode)
        {
            ++requests;
            win->setVisible (false);
        }
    }
};

void save (juce::Component& c, const char* name)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
    }
    const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

struct PresetManagerWindow : ::testing::Test
{
    ScratchSettingsFolder settings { "preset-manager-gui" };
    ScopedFontMapping fonts;
    std::unique_ptr<QuorelAudioProcessor> processor = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
    ClosingWindow mainWindow;
    std::unique_ptr<Lib_Manager_Win> win;

    void open()
    {
        ASSERT_TRUE (HostXErrorHandler::install());
        win = Lib_Manager_Win::create (processor.get(), &mainWindow, nullptr);
        mainWindow.win = win.get();
        win->setVisible (true);
        win->content()->Show_FXB();
    }

    void TearDown() override
    {
        win.reset();
        processor.reset();
    }
};
} // namespace

TEST_F (PresetManagerWindow, OpensOnTheBankPageWithTheCurrentProgram)
{
    processor->midiState.currentHostProgram = -1;
    open();
    auto& m = *win->content();

    EXPECT_EQ (win->getWidth(), 1000);
    EXPECT_EQ (win->getHeight(), 620);
    EXPECT_EQ (m.getBounds(), juce::Rectangle<int> (0, 0, 1000, 620));
    EXPECT_EQ (m.pageTitle, "PRESET BANK");
    EXPECT_EQ (processor->midiState.currentHostProgram, 0);
    EXPECT_EQ (m.bankPage->bankList->selectedRow, 0);
    EXPECT_EQ (m.bankPage->getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_TRUE (m.pageTabs[1]->isVisible());
    EXPECT_EQ (m.keyRouter->keyContext, 111);
    save (m, "preset_manager_bank.png");

    m.LibBut_Enter (m.pageTabs[0], Lib_Manager_Comp::bankTabId);
    EXPECT_TRUE (m.hintLabel->getText().isEmpty());
    m.LibBut_Enter (m.bankPage->pageButtons[Plugin_Bank::saveButton], Plugin_Bank::saveId);
    EXPECT_EQ (m.hintLabel->getText(), "Save the current preset or preset bank.");
}

TEST_F (PresetManagerWindow, LibraryTabReadsTheDefaultLibraryOnce)
{
    fixtures::write (FileMan::DefaultObjectLib(),
                     fixtures::join ({ fixtures::text ("ZN______Libr>"), fixtures::records (20, 10), fixtures::text ("<ZN______Libr") }));
    open();
    auto& m = *win->content();
    m.bankPage->bankList->Value_Changed (40);

    m.pageTabs[1]->pointerDown();
    EXPECT_EQ (m.pageTitle, "LIBRARY");
    ASSERT_NE (m.libraryPage, nullptr);
    EXPECT_EQ (m.libraryPage->list->LIB.count(), 20);
    EXPECT_FALSE (m.bankPage->isVisible());
    EXPECT_EQ (m.keyRouter->keyContext, 110);
    m.libraryPage->list->Value_Changed (3);
    save (m, "preset_manager_library.png");

    m.pageTabs[0]->pointerDown();
    EXPECT_EQ (m.bankPage->bankList->selectedRow, 40);   // kept across the switch
    m.pageTabs[1]->pointerDown();
    EXPECT_EQ (m.libraryPage->list->LIB.count(), 20);     // not read twice
}

TEST_F (PresetManagerWindow, EscDoneAndTheStripCloseIt)
{
    open();
    auto& m = *win->content();

    EXPECT_FALSE (m.keyRouter->Key_PlayCommand ('a', false, false, false, false));
    EXPECT_TRUE (win->isVisible());
    EXPECT_TRUE (m.keyRouter->Key_PlayCommand (27, true, false, true, false));
    EXPECT_FALSE (win->isVisible());

    win->setVisible (true);
    m.bankPage->pageButtons[Plugin_Bank::doneButton]->pointerDown();
    EXPECT_FALSE (win->isVisible());

    win->setVisible (true);
    m.Show_LIB();
    m.libraryPage->list->doubleClick();
    EXPECT_FALSE (win->isVisible());

    win->setVisible (true);
    m.windowStrip->press();
    m.windowStrip->release();
    EXPECT_FALSE (win->isVisible());
    EXPECT_EQ (mainWindow.requests, 4);
}

TEST_F (PresetManagerWindow, TheTitleBandMovesTheWindow)
{
    open();
    auto& m = *win->content();
    const auto start = win->getPosition();

    m.pressAt (300, 30);
    m.dragTo (340, 60);
    EXPECT_EQ (win->getPosition(), start);

    m.pressAt (500, 10);
    m.dragTo (530, 25);
    EXPECT_EQ (win->getPosition(), start + juce::Point<int> (30, 15));

    m.KPMouseDown (150, 10);
    m.KPMouseDrag (140, 10);
    EXPECT_EQ (win->getPosition(), start + juce::Point<int> (20, 15));
}

// ---- Real input through the X server --------------------------------------------------------

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "support/ScriptedFileDialogs.h"

namespace
{
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// A second connection to the display that moves the pointer, clicks and
// types as a person would.
struct RealInput
{
    Display* display = XOpenDisplay (nullptr);
    ~RealInput() { if (display != nullptr) XCloseDisplay (display); }

    void click (juce::Point<int> screen)
    {
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        pump (150);
    }

    // A click as a hand makes it: the button held while the window answers
    // the press; twice for a double click.
    void heldClick (juce::Point<int> screen, int times = 1)
    {
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
        XSync (display, False);
        pump (40);
        for (int n = 0; n < times; ++n)
        {
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XSync (display, False);
            pump (40);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
            XSync (display, False);
            pump (40);
        }
        pump (150);
    }

    void key (KeySym sym)
    {
        const auto code = XKeysymToKeycode (display, sym);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XSync (display, False);
        pump (150);
    }
};
} // namespace

TEST_F (PresetManagerWindow, ClickedTabsAPresetBankLoadAndEscapeOnTheDisplay)
{
    ScriptedFileDialogs dialogs;
    RealInput input;
    ASSERT_NE (input.display, nullptr);

    // A preset bank saved earlier, with program 1 renamed, to load back.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    std::memcpy (static_cast<char*> (state.getData()) + 24, "Loaded Back ", 12);
    const auto fxb = fixtures::write (settings.folder().getChildFile ("loaded.fxb"), state);

    open();
    auto& m = *win->content();
    pump (300);
    const auto origin = win->getScreenPosition();

    input.click (origin + juce::Point<int> (180, 37));         // LIBRARY
    EXPECT_EQ (m.pageTitle, "LIBRARY");
    save (m, "preset_manager_clicked_library.png");

    input.click (origin + juce::Point<int> (70, 37));          // PRESET BANK
    EXPECT_EQ (m.pageTitle, "PRESET BANK");

    m.bankPage->showMenu = [] (const juce::PopupMenu&, juce::Component*, std::function<void (int)> chosen)
    {
        chosen (Plugin_Bank::loadPresetBankItem);
    };
    dialogs.willChoose (fxb);
    input.click (origin + juce::Point<int> (930, 50 + 27));    // LOAD
    EXPECT_EQ (processor->getProgramName (0), "Loaded Back");
    pump (100);
    save (m, "preset_manager_loaded_bank.png");

    // The clicks gave the keys to the bank list, which passes Esc on.
    input.key (XK_Escape);
    EXPECT_FALSE (win->isVisible());
    EXPECT_EQ (mainWindow.requests, 1);
}

TEST_F (PresetManagerWindow, EscapeWhileTypingTheStoredNameCancelsTheDialogOnly)
{
    // Opened as F5 opens it: the store dialog of the current program shows,
    // its name box holding the keys, and the user thinks better of it. Esc
    // cancels the dialog; the window behind it stays until the next Esc.
    RealInput input;
    ASSERT_NE (input.display, nullptr);
    open();
    auto& m = *win->content();
    m.bankPage->Function_SetCurrent();
    pump (300);
    auto& chooser = *m.bankPage->slotChooser;
    auto& nameBox = *chooser.nameEditor;
    ASSERT_TRUE (nameBox.isShowing());
    input.click (nameBox.getScreenBounds().getCentre());
    ASSERT_TRUE (nameBox.hasKeyboardFocus (false));

    input.key (XK_Escape);
    EXPECT_FALSE (chooser.isVisible());
    EXPECT_TRUE (win->isVisible());
    EXPECT_EQ (mainWindow.requests, 0);

    input.key (XK_Escape);
    EXPECT_FALSE (win->isVisible());
    EXPECT_EQ (mainWindow.requests, 1);
}

// The editor beside the preset manager, reduced to what the test looks at:
// the clicks it gets.
struct ClickCounter : juce::Component
{
    int presses = 0, releases = 0;
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

// DONE acts on its press and a double click in a page's list on its second
// press; the window used to hide at once, while the button was still held,
// so that the release went with it and the next click in the editor was
// lost. Every road that closes the window leaves the next click whole.
TEST_F (PresetManagerWindow, TheClickAfterClosingReachesTheEditor)
{
    RealInput input;
    ASSERT_NE (input.display, nullptr);
    open();
    auto& m = *win->content();
    ClickCounter editorStandIn;
    editorStandIn.setBounds (20, 20, 300, 200);
    editorStandIn.addToDesktop (0);
    editorStandIn.setVisible (true);
    m.Show_LIB();   // built once, so that its DONE is watched
    pump (300);

    struct Road { const char* name; std::function<void()> close; };
    const Road roads[] = {
        { "DONE, preset bank", [&] { m.Show_FXB(); pump (100);
                                     input.heldClick (m.bankPage->pageButtons[Plugin_Bank::doneButton]->getScreenBounds().getCentre()); } },
        { "DONE, library", [&] { m.Show_LIB(); pump (100);
                                 input.heldClick (m.libraryPage->buttons[LibClass::doneButton]->getScreenBounds().getCentre()); } },
        { "double click, preset bank", [&] { m.Show_FXB(); pump (100);
                                             input.heldClick (m.bankPage->bankList->getScreenPosition() + juce::Point<int> (60, 10), 2); } },
        { "the close strip", [&] { input.heldClick (m.windowStrip->getScreenBounds().getCentre()); } },
    };

    for (const auto& road : roads)
    {
        win->setVisible (true);
        pump (200);
        const int requests = mainWindow.requests;
        road.close();
        EXPECT_FALSE (win->isVisible()) << road.name;
        EXPECT_EQ (mainWindow.requests, requests + 1) << road.name;

        const int presses = editorStandIn.presses, releases = editorStandIn.releases;
        input.heldClick (editorStandIn.getScreenBounds().getCentre());
        EXPECT_EQ (editorStandIn.presses, presses + 1) << road.name;
        EXPECT_EQ (editorStandIn.releases, releases + 1) << road.name;
    }
}
