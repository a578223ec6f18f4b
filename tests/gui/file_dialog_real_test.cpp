// The product's own file dialog (JUCE's asynchronous chooser) on the
// display, answered as a person would: a path typed into the name box and
// "Open" clicked gives the file to the same callback a scripted answer
// reaches, and "Cancel" answers "nothing chosen".

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "library/FileMan.h"
#include "support/HostXErrorHandler.h"
#include "support/LibraryFixtures.h"
#include "support/ScratchSettingsFolder.h"

namespace
{
// The chooser answers through the message loop, so its window, its reaction to input and its
// callback all depend on this being called.
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Sends input through the X server on a connection of its own, so key presses reach whichever
// window has the focus and clicks whatever lies under the pointer, as with real devices.
struct Typist
{
    // A null name means the display in the environment. The result is null if it cannot be opened,
    // and key and click must not be used then.
    Display* display = XOpenDisplay (nullptr);
    ~Typist() { if (display != nullptr) XCloseDisplay (display); }

    void key (KeySym sym, bool shift = false)
    {
        // Key codes depend on the keyboard layout, so they are looked up each time. Shift goes
        // down before the key and up after it, or the wrong character would be typed.
        const auto shiftCode = XKeysymToKeycode (display, XK_Shift_L);
        if (shift)
            XTestFakeKeyEvent (display, shiftCode, True, CurrentTime);
        const auto code = XKeysymToKeycode (display, sym);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent (display, shiftCode, False, CurrentTime);
        // XSync waits until the server has handled the events; the pump then lets the dialog take
        // this key before the next one is sent.
        XSync (display, False);
        pump (20);
    }

    void click (juce::Point<int> screen)
    {
        // The pointer moves first because a button event carries no position of its own. The -1
        // means the screen the pointer is on.
        XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        pump (100);
    }

    // Plain path characters: letters, digits, "/", "-", "_" and ".".
    void type (const juce::String& text)
    {
        // For plain letters and digits the key symbol equals the character code. A capital is sent
        // as its small letter with shift, so "B" becomes key ('b', true).
        for (auto c : text)
        {
            if (c == '/')      key (XK_slash);
            else if (c == '-') key (XK_minus);
            else if (c == '_') key (XK_underscore, true);
            else if (c == '.') key (XK_period);
            else if (juce::CharacterFunctions::isUpperCase (c)) key ((KeySym) juce::CharacterFunctions::toLowerCase (c), true);
            else               key ((KeySym) c);
        }
    }
};

// Searches depth first: each child is tested before its own children, and the first one showing
// wins. The component passed in is not tested itself; null means none was found.
template <typename Type>
Type* findChild (juce::Component& in)
{
    for (auto* child : in.getChildren())
    {
        if (auto* t = dynamic_cast<Type*> (child); t != nullptr && t->isShowing())
            return t;
        if (auto* found = findChild<Type> (*child))
            return found;
    }
    return nullptr;
}

// The same search by the button's exact text, without asking whether it is showing.
juce::Button* findButton (juce::Component& in, const juce::String& text)
{
    for (auto* child : in.getChildren())
    {
        if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
            return b;
        if (auto* found = findButton (*child, text))
            return found;
    }
    return nullptr;
}

// The dialog JUCE opened, once it is on the screen.
juce::Component* openDialog()
{
    // The dialog opens some time after the request, so up to 50 rounds of 50 ms are given to it,
    // about 2.5 seconds, before null is returned.
    for (int i = 0; i < 50; ++i)
    {
        pump (50);
        for (int w = juce::Desktop::getInstance().getNumComponents(); --w >= 0;)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Desktop::getInstance().getComponent (w)))
                if (box->isShowing())
                    return box;
    }
    return nullptr;
}
} // namespace

TEST (RealFileDialog, TypedPathIsTheAnswerAndCancelIsNothingChosen)
{
    ScratchSettingsFolder settings ("real-file-dialog");
    ASSERT_TRUE (HostXErrorHandler::install());
    Typist typist;
    ASSERT_NE (typist.display, nullptr);

    // A folder whose path types on any keyboard layout.
    const auto folder = juce::File ("/tmp").getChildFile ("quorel-dialog-" + juce::String (juce::Time::currentTimeMillis() % 100000));
    folder.createDirectory();
    // The arguments 100, 5 are repeated in the comparison below, which rebuilds the expected
    // records; change both together.
    const auto bank = fixtures::write (folder.getChildFile ("bank.kkubn"), fixtures::records (100, 5));

    FileMan files;
    bool answered = false;
    FileMan::LoadResult result;
    // Returns before there is an answer. The callback writes to locals by reference, so they must
    // live until it has run.
    files.Load_Program_Bank ([&] (const FileMan::LoadResult& r) { answered = true; result = r; });

    auto* dialog = openDialog();
    if (dialog == nullptr)
    {
        // A desktop file-dialog program answered instead of JUCE's own
        // dialog box; nothing to type into here.
        folder.deleteRecursively();
        GTEST_SKIP() << "the system's file dialog is not JUCE's own";
    }

    // Into the file-name box, as a person clicks into it before typing.
    pump (300);
    auto* nameBox = findChild<juce::TextEditor> (*dialog);
    ASSERT_NE (nameBox, nullptr);
    // The click gives the box the keyboard focus; without it the typed path could go elsewhere.
    typist.click (nameBox->getScreenBounds().getCentre());
    typist.type (bank.getFullPathName());
    pump (100);
    auto* open = findButton (*dialog, "Open");
    ASSERT_NE (open, nullptr);
    typist.click (open->getScreenBounds().getCentre());
    // Waits up to 40 rounds of 50 ms, 2 seconds, and stops as soon as the callback has run.
    for (int i = 0; i < 40 && ! answered; ++i)
        pump (50);

    ASSERT_TRUE (answered);
    EXPECT_FALSE (result.cancelled);
    EXPECT_EQ (result.file, bank);
    EXPECT_TRUE (result.records == fixtures::records (100, 5));

    // Cleared, or the second wait would end at once on the first answer. The old result still says
    // not cancelled, so only a new callback can turn that to true.
    answered = false;
    files.Load_Program_Bank ([&] (const FileMan::LoadResult& r) { answered = true; result = r; });
    auto* second = openDialog();
    // No skip this time: the first round has already shown that the dialog is JUCE's own.
    ASSERT_NE (second, nullptr);
    auto* cancel = findButton (*second, "Cancel");
    ASSERT_NE (cancel, nullptr);
    pump (300);
    typist.click (cancel->getScreenBounds().getCentre());
    for (int i = 0; i < 40 && ! answered; ++i)
        pump (50);
    EXPECT_TRUE (answered);
    EXPECT_TRUE (result.cancelled);

    folder.deleteRecursively();
}
