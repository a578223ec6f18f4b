#include "ScriptDialogActions.h"
#include "ScriptActions.h"

#include <optional>

namespace HostKit
{
namespace
{
// With no window manager the X server gives the keys to the top-level
// window under the pointer, so a person answering a dialog has the pointer
// over it. The plug-in's dialogs (JUCE's own file chooser and its question
// boxes) are top-level windows with a title; its menus bypass the window
// manager and its preset manager has no title, so neither counts. The
// dialog is the topmost such window other than the host's own.
std::optional<XInput::TopWindow> topDialog (HostSession& s)
{
    unsigned long own = 0;
    if (s.window != nullptr)
        if (auto* peer = s.window->getPeer())
            own = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();

    std::optional<XInput::TopWindow> found;
    for (const auto& w : s.input->topLevelWindows())
        if (w.id != own && w.title.isNotEmpty())
            found = w;
    return found;
}

// JUCE shows each menu (and each open submenu) as a window of its own
// named "menu".
int menusShown (HostSession& s)
{
    int n = 0;
    for (const auto& w : s.input->topLevelWindows (true))
        if (w.title == "menu")
            ++n;
    return n;
}

// Waits for a dialog (with this title, when one is given). Fills `message`
// with what was expected and seen when none comes.
std::optional<XInput::TopWindow> waitForDialog (HostSession& s, const juce::String& title, juce::String& message)
{
    std::optional<XInput::TopWindow> dialog;
    waitUntil (s.expectTimeoutMs, [&]
    {
        dialog = topDialog (s);
        return dialog.has_value() && (title.isEmpty() || dialog->title == title);
    });
    if (dialog.has_value() && (title.isEmpty() || dialog->title == title))
    {
        // A new window paints in its first moments: let it finish before typing.
        pumpFor (150);
        return dialog;
    }
    message = "  expected: a dialog" + (title.isEmpty() ? juce::String() : " \"" + title + "\"") + " within "
              + juce::String (s.expectTimeoutMs) + " ms\n  seen: "
              + (dialog.has_value() ? "\"" + dialog->title + "\"" : juce::String ("no dialog"));
    return std::nullopt;
}

// After an answer the dialog goes, or a question takes its place on top.
void waitUntilAnswered (HostSession& s, unsigned long dialogId)
{
    waitUntil (s.expectTimeoutMs, [&]
    {
        const auto top = topDialog (s);
        return ! top.has_value() || top->id != dialogId;
    });
    pumpFor (100);
}

bool ensureDisplay (HostSession& s, juce::String& message)
{
    if (s.input == nullptr)
        s.input = std::make_unique<XInput>();
    return s.input->isReady (message);
}

void pointAt (HostSession& s, juce::Point<int> at)
{
    s.input->moveTo (at.x, at.y);
    pumpFor (40);
}

void click (HostSession& s)
{
    s.input->button (1, true);
    pumpFor (40);
    s.input->button (1, false);
    pumpFor (60);
}

bool press (HostSession& s, const juce::String& combo, juce::String& message)
{
    if (! s.input->pressCombo (combo, message))
        return false;
    pumpFor (80);
    return true;
}
} // namespace

void addDialogActions (ScriptRunner& runner, HostSession& s)
{
    runner.add ("dialog wait", "[TITLE]  (a dialog is shown, with that title)", 0,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureDisplay (s, message))
            return StepResult::error;
        const auto dialog = waitForDialog (s, line.rest, message);
        if (! dialog.has_value())
            return StepResult::failed;
        message = "dialog \"" + dialog->title + "\"";
        return StepResult::ok;
    });

    // A person clicks into the file-name box, selects what it holds, types
    // the path and presses Return: JUCE's chooser takes a name holding "/"
    // as folder and file, and a second Return accepts. JUCE's own chooser
    // (its version 4 look) keeps the file-name box 63 pixels above the
    // dialog's bottom edge, from 40 pixels in from its left edge.
    runner.add ("dialog answer", "PATH  (types PATH into the file dialog and accepts)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureDisplay (s, message))
            return StepResult::error;
        const auto dialog = waitForDialog (s, {}, message);
        if (! dialog.has_value())
            return StepResult::failed;

        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (line.rest).getFullPathName();
        const auto& area = dialog->area;
        pointAt (s, { area.getX() + 100, area.getBottom() - 63 });
        click (s);
        if (! press (s, "ctrl+a", message) || ! s.input->typeText (path, message))
            return StepResult::error;
        pumpFor (80);
        if (! press (s, "Return", message) || ! press (s, "Return", message))
            return StepResult::error;
        waitUntilAnswered (s, dialog->id);
        message = "answered \"" + dialog->title + "\" with " + path;
        return StepResult::ok;
    });

    runner.add ("dialog cancel", "(Esc in the dialog)", 0, [&s] (const ScriptLine&, juce::String& message)
    {
        if (! ensureDisplay (s, message))
            return StepResult::error;
        const auto dialog = waitForDialog (s, {}, message);
        if (! dialog.has_value())
            return StepResult::failed;
        pointAt (s, dialog->area.getCentre());
        if (! press (s, "Escape", message))
            return StepResult::error;
        waitUntilAnswered (s, dialog->id);
        message = "cancelled \"" + dialog->title + "\"";
        return StepResult::ok;
    });

    runner.add ("dialog closed", "(no dialog is shown any more)", 0, [&s] (const ScriptLine&, juce::String& message)
    {
        if (! ensureDisplay (s, message))
            return StepResult::error;
        std::optional<XInput::TopWindow> open;
        if (waitUntil (s.expectTimeoutMs, [&] { open = topDialog (s); return ! open.has_value(); }))
            return StepResult::ok;
        message = "  expected: no dialog within " + juce::String (s.expectTimeoutMs) + " ms\n  seen: \"" + open->title + "\"";
        return StepResult::failed;
    });

    // Menus take a moment to come up, longer on a busy machine: a script
    // waits for one before it clicks an item. JUCE shows each menu (and
    // each open submenu) as a window of its own that bypasses the window
    // manager and carries the name "menu" (its tooltips are "tooltip").
    runner.add ("menu wait", "[COUNT]  (COUNT menus are shown: 2 once a submenu is open)", 0,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureDisplay (s, message))
            return StepResult::error;
        const int wanted = line.args.isEmpty() ? 1 : juce::jmax (1, line.args[0].getIntValue());
        int shown = 0;
        auto enough = [&]
        {
            shown = menusShown (s);
            return shown >= wanted;
        };
        if (! waitUntil (s.expectTimeoutMs, enough))
        {
            message = "  expected: " + juce::String (wanted) + " menu" + (wanted == 1 ? "" : "s") + " within "
                      + juce::String (s.expectTimeoutMs) + " ms\n  seen: " + juce::String (shown);
            return StepResult::failed;
        }
        // A menu takes no release in its first 250 ms (the release of the
        // press that opened it must not choose an item).
        pumpFor (300);
        return StepResult::ok;
    });

    // A person's choice in an open menu: the pointer rests on the item, the
    // button goes down and up at a human pace (the menu watches the button
    // by polling, and a busy machine must not let a quick click slip
    // through), then the menu closes, or opens the item's submenu.
    runner.add ("menu pick", "X Y  (the item at X Y, in the editor's coordinates)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureDisplay (s, message))
            return StepResult::error;
        if (s.window == nullptr)
        {
            message = "the editor is not open";
            return StepResult::error;
        }
        const int before = menusShown (s);
        if (before == 0)
        {
            message = "  expected: a menu to pick from\n  seen: none";
            return StepResult::failed;
        }
        pointAt (s, s.editorToScreen (line.args[0].getIntValue(), line.args[1].getIntValue()));
        pumpFor (150);
        s.input->button (1, true);
        pumpFor (120);
        s.input->button (1, false);
        if (! waitUntil (s.expectTimeoutMs, [&] { return menusShown (s) != before; }))
        {
            message = "  expected: the menu to take the pick at " + line.args[0] + ", " + line.args[1]
                      + "\n  seen: it stayed open";
            return StepResult::failed;
        }
        pumpFor (100);
        return StepResult::ok;
    });

    // For questions: Return takes the default button, Esc the cancelling one.
    runner.add ("dialog key", "COMBO  (a key pressed in the dialog: Return, Escape ...)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureDisplay (s, message))
            return StepResult::error;
        const auto dialog = waitForDialog (s, {}, message);
        if (! dialog.has_value())
            return StepResult::failed;
        pointAt (s, dialog->area.getCentre());
        if (! press (s, line.args[0], message))
            return StepResult::error;
        pumpFor (100);
        message = "pressed " + line.args[0] + " in \"" + dialog->title + "\"";
        return StepResult::ok;
    });
}
} // namespace HostKit
