// The computer-keyboard router on a real window, fed real key events
// through the X server (XTest): what Linux delivers for Ctrl+letter,
// Shift+letter, the F-keys and the arrows is what the windows receive as
// the router's codes, and a letter's release is seen through the window
// system's key state; and the text fields that open in front of it take the
// keys from it.

#include <gtest/gtest.h>

#include "controls/KeyPlayClass.h"
#include "controls/TextInputCont.h"
#include "controls/WriteSnd.h"
#include "engine/IniBlockLayout.h"
#include "engine/MidiCntrState.h"
#include "engine/PluginProcessor.h"
#include "support/ScratchSettingsFolder.h"

// Named before X11's headers define KeyPress as a number.
using JuceKeyPress = juce::KeyPress;

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// A second connection to the same X server, sending key events as a
// keyboard would.
class FakeKeyboard
{
public:
    FakeKeyboard() : display (XOpenDisplay (nullptr))
    {
        int a = 0, b = 0, c = 0, d = 0;
        ready = display != nullptr && XTestQueryExtension (display, &a, &b, &c, &d);
    }
    ~FakeKeyboard()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // The pointer into the window and a click, as a person gives a window
    // the keys.
    void clickAt (int x, int y)
    {
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }

    void key (KeySym sym, bool down)
    {
        XTestFakeKeyEvent (display, XKeysymToKeycode (display, sym), down ? True : False, CurrentTime);
        XSync (display, False);
    }

    // Modifiers down, the key down and up, modifiers up.
    void combo (std::initializer_list<KeySym> modifiers, KeySym sym)
    {
        for (auto m : modifiers)
            key (m, true);
        key (sym, true);
        key (sym, false);
        for (auto m : modifiers)
            key (m, false);
    }

    Display* display;
    bool ready = false;
};

// JUCE installs its own X error handler only in a standalone application;
// in a test program Xlib's default would end the process at the first
// property the bare X server of the test has no atom for (there is no
// window manager). Errors are ignored while the test's window lives.
class IgnoreXErrors
{
public:
    IgnoreXErrors() : previous (XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; })) {}
    ~IgnoreXErrors() { XSetErrorHandler (previous); }

private:
    XErrorHandler previous;
};

// Shows the content in a window of its own on the screen and gives the
// router the keys as a person does: the pointer into it, a click.
bool showWithTheKeys (juce::DocumentWindow& top, juce::Component& content, KeyPlayClass& router, FakeKeyboard& keyboard)
{
    top.setUsingNativeTitleBar (true);
    top.setContentNonOwned (&content, true);
    top.setTopLeftPosition (100, 100);
    top.setVisible (true);
    pump (200);
    if (top.getPeer() == nullptr)
        return false;
    const auto centre = router.getScreenBounds().getCentre();
    keyboard.clickAt (centre.x, centre.y);
    pump (100);
    router.grabKeyboardFocus();
    pump (200);
    return router.hasKeyboardFocus (false);
}

struct Heard
{
    int code;
    bool shift, alt, command, ctrl;
};

struct ListeningWindow : KeyPlayListener
{
    bool KeyPlayCommand (int, unsigned char code, bool shift, bool alt, bool command, bool ctrl) override
    {
        heard.push_back ({ code, shift, alt, command, ctrl });
        return code == 'R' && (command || ctrl);
    }
    std::vector<Heard> heard;
};
} // namespace

TEST (RouterRealKeys, LinuxKeysReachTheWindowsAsTheRoutersCodes)
{
    FakeKeyboard keyboard;
    if (! keyboard.ready)
        GTEST_SKIP() << "no X display with XTest";

    ScratchSettingsFolder settings ("kit2-real-keys");
    MidiCntrState state;
    {
        const juce::ScopedLock sl (state.stateLock);
        IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::computerKeysPlay, 1);
        IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::octaveBase, 48);
        IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::velocity, 100);
    }

    IgnoreXErrors ignoreXErrors;
    KeyPlayClass router (state, 0);
    ListeningWindow window;
    router.addListener (&window);
    router.setSize (400, 120);
    juce::DocumentWindow top ("Key router", juce::Colours::black, 0);
    ASSERT_TRUE (showWithTheKeys (top, router, router, keyboard));

    keyboard.combo ({ XK_Control_L }, XK_r);
    pump (200);
    ASSERT_EQ (window.heard.size(), 1u);
    EXPECT_EQ (window.heard[0].code, 82) << "Ctrl+R arrives upper-cased, as Cmd+R would";
    EXPECT_TRUE (window.heard[0].command);
    EXPECT_TRUE (window.heard[0].ctrl);
    EXPECT_FALSE (window.heard[0].shift);

    window.heard.clear();
    keyboard.combo ({}, XK_F2);
    keyboard.combo ({}, XK_F12);
    keyboard.combo ({}, XK_Left);
    keyboard.combo ({}, XK_Down);
    keyboard.combo ({}, XK_Escape);
    pump (300);
    std::vector<int> codes;
    for (const auto& h : window.heard)
        codes.push_back (h.code);
    EXPECT_EQ (codes, (std::vector<int> { 201, 211, 28, 31, 27 }));

    // Shift+Z: the window hears 'Z' with shift, nobody acts, and the letter
    // plays; letting Z go ends the note, seen through the real key state.
    window.heard.clear();
    keyboard.key (XK_Shift_L, true);
    keyboard.key (XK_z, true);
    pump (200);
    ASSERT_FALSE (window.heard.empty());
    EXPECT_EQ (window.heard[0].code, 'Z');
    EXPECT_TRUE (window.heard[0].shift);
    EXPECT_TRUE (router.holdsNotes());
    EXPECT_EQ (router.shownText, "Play Chn: 1 Key: C4 Vel: 100");
    keyboard.key (XK_Shift_L, false);
    pump (100);
    EXPECT_TRUE (router.holdsNotes()) << "letting Shift go is not letting Z go";
    keyboard.key (XK_z, false);
    pump (300);
    EXPECT_FALSE (router.holdsNotes());

    top.clearContentComponent();
}

// The window's own keys: what a field leaves unused goes on to the window,
// which offers it to its router, as the main window does.
struct WindowContent : juce::Component
{
    KeyPlayClass* router = nullptr;
    bool keyPressed (const JuceKeyPress& key) override
    {
        return router != nullptr && ! router->hasKeyboardFocus (false) && router->keyPressed (key);
    }
};

// A text field that opens takes the keys with its text selected: real
// typing replaces the old name and goes nowhere else (not to the
// computer-keyboard router behind it, where Shift with a letter plays a
// note, nor as a command to the window), Return accepts, Escape cancels the
// field alone, and when it closes the router has the keys again. The write
// dialog's rename field and the library's text-input dialog alike.
TEST (RouterRealKeys, TextFieldsTakeTheKeysAsTheyOpenAndGiveThemBack)
{
    FakeKeyboard keyboard;
    if (! keyboard.ready)
        GTEST_SKIP() << "no X display with XTest";

    ScratchSettingsFolder settings ("kit2-text-fields-take-keys");
    QuorelAudioProcessor processor (QuorelEdition::instrument);
    auto& state = processor.midiState;
    {
        const juce::ScopedLock sl (state.stateLock);
        IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::computerKeysPlay, 1);
    }

    IgnoreXErrors ignoreXErrors;
    WindowContent content;
    content.setSize (900, 600);
    KeyPlayClass router (state, 0);
    content.router = &router;
    ListeningWindow window;
    router.addListener (&window);
    router.setBounds (0, 0, 200, 20);
    content.addAndMakeVisible (router);
    WriteSnd dialog (&processor);
    content.addAndMakeVisible (dialog);
    dialog.SetPosition (900, 500);
    dialog.setTopLeftPosition (0, 20);
    TextInputCont question (&processor);
    content.addChildComponent (question);
    question.setBounds (0, 0, 600, 400);
    std::vector<std::string> answers;
    struct Answers : textmsgListener
    {
        std::vector<std::string>& log;
        explicit Answers (std::vector<std::string>& l) : log (l) {}
        void Msg_Action_OK (int, int) override { log.push_back ("OK"); }
        void Msg_Action_NO (int, int) override { log.push_back ("NO"); }
        void Msg_Action_CANCEL (int, int) override { log.push_back ("CANCEL"); }
    } answerLog (answers);
    question.addListener (&answerLog);

    juce::DocumentWindow top ("Text fields", juce::Colours::black, 0);
    ASSERT_TRUE (showWithTheKeys (top, content, router, keyboard));

    auto typeCapitalA = [&]
    {
        window.heard.clear();
        keyboard.combo ({ XK_Shift_L }, XK_a);
        pump (200);
    };
    auto press = [&] (std::initializer_list<KeySym> modifiers, KeySym sym)
    {
        keyboard.combo (modifiers, sym);
        pump (200);
    };

    // The write dialog's field: typing replaces the old name; Ctrl+W (the
    // window's WRITE toggle) stays in the field; Return accepts.
    dialog.ChangeName ("Pad");
    pump (100);
    ASSERT_NE (dialog.renamePanel, nullptr);
    EXPECT_TRUE (dialog.renamePanel->editor->hasKeyboardFocus (false));
    typeCapitalA();
    EXPECT_EQ (dialog.renamePanel->editor->getText(), "A");
    press ({ XK_Control_L }, XK_w);
    EXPECT_TRUE (window.heard.empty()) << "the router heard a key typed into the name";
    EXPECT_FALSE (router.holdsNotes());
    press ({}, XK_Return);
    EXPECT_FALSE (dialog.renameOpen);
    EXPECT_EQ (dialog.display->name, "A           ");
    EXPECT_TRUE (router.hasKeyboardFocus (false)) << "the keys are back where they were";

    // Escape closes the field and keeps the name; it does not reach the window.
    dialog.ChangeName ("Bass");
    pump (100);
    typeCapitalA();
    window.heard.clear();
    press ({}, XK_Escape);
    EXPECT_FALSE (dialog.renameOpen);
    EXPECT_EQ (dialog.display->name, "A           ");
    EXPECT_TRUE (window.heard.empty());
    EXPECT_TRUE (router.hasKeyboardFocus (false));

    // The library's name dialog: the same, and no more than a name holds.
    question.setVisible (true);
    question.showTextInp ("Name:", "Lib", "CANCEL", "OK", {}, 0, 1, 0);
    pump (100);
    EXPECT_TRUE (question.textEditor->hasKeyboardFocus (false));
    typeCapitalA();
    EXPECT_EQ (question.textEditor->getText(), "A");
    for (int i = 0; i < 14; ++i)
        keyboard.combo ({}, XK_b);
    pump (200);
    EXPECT_EQ (question.textEditor->getText(), "Abbbbbbbbbbb");
    EXPECT_TRUE (window.heard.empty());
    press ({}, XK_Return);
    press ({}, XK_Escape);
    EXPECT_EQ (answers, (std::vector<std::string> { "OK", "CANCEL" }));
    EXPECT_TRUE (window.heard.empty()) << "Escape reached the window behind the dialog";

    // A question without a field holds the keys too: Return answers it.
    answers.clear();
    question.setVisible (false);
    pump (100);
    question.textEditor->setVisible (false);
    question.setVisible (true);
    question.showTextInp ("Delete Lib ?", {}, "CANCEL", "OK", {}, -1, 2, 0);
    pump (100);
    press ({}, XK_Return);
    press ({ XK_Control_L }, XK_w);
    EXPECT_EQ (answers, (std::vector<std::string> { "OK" }));
    EXPECT_TRUE (window.heard.empty());
    question.setVisible (false);
    pump (100);
    EXPECT_TRUE (router.hasKeyboardFocus (false));

    top.clearContentComponent();
}
