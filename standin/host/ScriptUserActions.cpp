/*
 * Registers the script actions that act as a user would on the plug-in's editor: pointer, keys,
 * waiting, screenshots, and opening or closing the window. The handlers share one HostSession,
 * which holds the editor window, the log and an XInput made on first need. An input action first
 * checks that window and input are ready, turns editor coordinates into screen ones, then sends
 * events with pauses between them, so that each can be handled before the next arrives. A wrong or
 * impossible step answers error, which stops the script.
 */
#include "ScriptActions.h"
#include "ScriptDialogActions.h"

namespace HostKit
{
namespace
{
// Has to succeed before a handler touches `s.window` or `s.input`, as the code after it
// dereferences both unchecked.
bool ensureInput (HostSession& s, juce::String& message)
{
    if (s.window == nullptr)
    {
        message = "the editor is not open";
        return false;
    }
    // The XInput is kept even when it turns out not to be ready, so later steps get the same
    // reason and no new connection is tried.
    if (s.input == nullptr)
        s.input = std::make_unique<XInput>();
    return s.input->isReady (message);
}

// With no window manager the X server sends keys to the window under the
// pointer, as a focus-follows-mouse desktop does: a person typing into the
// editor has the pointer over it. Moves it onto the editor's corner when it
// is elsewhere.
void pointerOntoEditor (HostSession& s)
{
    auto* editor = s.window->getEditor();
    if (editor == nullptr)
        return;
    const auto area = editor->getScreenBounds();
    // A pointer already over the editor stays where the script put it, so a hover or an earlier
    // click position is not disturbed by typing.
    if (! area.contains (s.input->pointer()))
    {
        s.input->moveTo (area.getX() + 2, area.getY() + 2);
        pumpFor (40);
    }
}

// Splits trailing words into modifiers and a button name.
struct ClickStyle
{
    int button = 1;
    bool isDouble = false;
    juce::StringArray modifiers;
};

// Reads options in any order from index `from` on. The last button named wins, so "right middle"
// gives 2, and no options at all leaves a plain left click. On false the style may be half filled,
// and callers drop it.
bool readStyle (const juce::StringArray& words, int from, ClickStyle& style, juce::String& message)
{
    for (int i = from; i < words.size(); ++i)
    {
        const auto w = words[i].toLowerCase();
        if (w == "left") style.button = 1;
        else if (w == "middle") style.button = 2;
        else if (w == "right") style.button = 3;
        else if (w == "double") style.isDouble = true;
        else if (w == "ctrl" || w == "shift" || w == "alt" || w == "meta") style.modifiers.add (w);
        else
        {
            message = "unknown click option '" + words[i] + "' (left, middle, right, double, ctrl, shift, alt, meta)";
            return false;
        }
    }
    return true;
}

// Writes a picture as PNG, the path taken from the folder the host runs in.
bool writePicture (const juce::Image& image, const juce::String& path, juce::String& message)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    file.getParentDirectory().createDirectory();
    // FileOutputStream opens an existing file at its end, so without this the new PNG would be
    // written after the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! image.isValid() || ! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        message = "could not write " + file.getFullPathName();
        return false;
    }
    message = "screenshot: " + file.getFullPathName();
    return true;
}

// The pause between press and release lets the press be handled as its own event. Two calls in a
// row put the presses about 80 ms apart, which makes the double click.
void clickOnce (XInput& in, int button)
{
    in.button (button, true);
    pumpFor (40);
    in.button (button, false);
    pumpFor (40);
}
} // namespace

void pumpFor (int milliseconds)
{
    pumpMessages (juce::jmax (0, milliseconds));
}

// The condition is asked before any waiting, so one that already holds returns at once even with a
// timeout of 0. It is asked repeatedly, twice in a row at the deadline, so it should have no side
// effects.
bool waitUntil (int timeoutMs, const std::function<bool()>& holds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    while (! holds())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return holds();
        pumpFor (20);
    }
    return true;
}

// The handlers keep a reference to the session, so it must outlive the runner's use of them.
void addUserActions (ScriptRunner& runner, HostSession& s)
{
    runner.add ("click", "X Y [right|middle|double|ctrl|shift|alt|meta...]", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        ClickStyle style;
        // Both checks come before any event is sent, so a bad option cannot leave a modifier or
        // button held down.
        if (! ensureInput (s, message) || ! readStyle (line.args, 2, style, message))
            return StepResult::error;
        const auto at = s.editorToScreen (line.args[0].getIntValue(), line.args[1].getIntValue());
        auto& in = *s.input;
        in.moveTo (at.x, at.y);
        pumpFor (40);
        in.modifiers (style.modifiers, true);
        clickOnce (in, style.button);
        if (style.isDouble)
            clickOnce (in, style.button);
        // The X server keeps keys down until they are released. Without this, later steps would
        // run with the modifiers still held.
        in.modifiers (style.modifiers, false);
        pumpFor (100);
        return StepResult::ok;
    });

    runner.add ("drag", "X1 Y1 X2 Y2 [STEPS] [right|ctrl|shift|alt|meta...]", 4,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int steps = 10, from = 4;
        // A fifth word of digits is the step count, anything else is the first option: "0 0 90 50
        // 5 right" takes 5 steps, "0 0 90 50 right" takes 10.
        if (line.args.size() > 4 && line.args[4].containsOnly ("0123456789"))
        {
            // At least one step is needed, or the button would be released without the pointer
            // reaching the end point.
            steps = juce::jmax (1, line.args[4].getIntValue());
            from = 5;
        }
        ClickStyle style;
        if (! ensureInput (s, message) || ! readStyle (line.args, from, style, message))
            return StepResult::error;
        const auto a = s.editorToScreen (line.args[0].getIntValue(), line.args[1].getIntValue());
        const auto b = s.editorToScreen (line.args[2].getIntValue(), line.args[3].getIntValue());
        auto& in = *s.input;
        in.moveTo (a.x, a.y);
        pumpFor (40);
        in.modifiers (style.modifiers, true);
        in.button (style.button, true);
        pumpFor (40);
        for (int i = 1; i <= steps; ++i)
        {
            // Multiplying before dividing keeps the integer path even and ends it exactly on b:
            // from 10 to 20 in 4 steps gives 12, 15, 17, 20.
            in.moveTo (a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
            pumpFor (20);
        }
        in.button (style.button, false);
        in.modifiers (style.modifiers, false);
        pumpFor (100);
        return StepResult::ok;
    });

    runner.add ("wheel", "X Y N  (N notches, up when positive)", 3,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureInput (s, message))
            return StepResult::error;
        const auto at = s.editorToScreen (line.args[0].getIntValue(), line.args[1].getIntValue());
        const int notches = line.args[2].getIntValue();
        auto& in = *s.input;
        in.moveTo (at.x, at.y);
        pumpFor (40);
        for (int i = 0; i < std::abs (notches); ++i)
        {
            // X reports wheel notches as clicks of buttons 4 and 5, so N = -3 clicks button 5
            // three times. N = 0 only moves the pointer.
            clickOnce (in, notches > 0 ? 4 : 5);
        }
        pumpFor (100);
        return StepResult::ok;
    });

    runner.add ("key", "COMBO  (ctrl+r, shift+Tab, F2, Escape, Return, a ...)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureInput (s, message))
            return StepResult::error;
        // Comes after `ensureInput`, since it uses the window and the input without checking them.
        pointerOntoEditor (s);
        if (! s.input->pressCombo (line.args[0], message))
            return StepResult::error;
        pumpFor (100);
        return StepResult::ok;
    });

    runner.add ("type", "TEXT  (the rest of the line; quotes are removed)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        if (! ensureInput (s, message))
            return StepResult::error;
        pointerOntoEditor (s);
        // Uses the rest of the line, not the args, so that runs of spaces are typed as written.
        // Characters typed before a failure stay in the editor.
        if (! s.input->typeText (line.rest, message))
            return StepResult::error;
        pumpFor (100);
        return StepResult::ok;
    });

    runner.add ("wait", "MS", 1, [] (const ScriptLine& line, juce::String&)
    {
        pumpFor (line.args[0].getIntValue());
        return StepResult::ok;
    });

    // The name is also the first word of "shot screen", and the runner prefers the longer match,
    // so a file named just "screen" cannot be given here.
    runner.add ("shot", "FILE.png  (the editor's window)", 1, [&s] (const ScriptLine& line, juce::String& message)
    {
        if (s.window == nullptr)
        {
            message = "the editor is not open";
            return StepResult::error;
        }
        pumpFor (50);
        return writePicture (grabWindow (*s.window), line.args[0], message) ? StepResult::ok : StepResult::error;
    });

    // Menus that reach outside the editor, file dialogs and the preset
    // manager are windows of their own: this one shows them all.
    runner.add ("shot screen", "FILE.png  (the whole screen)", 1, [] (const ScriptLine& line, juce::String& message)
    {
        exposeScreen();
        pumpFor (150);
        return writePicture (grabScreen(), line.args[0], message) ? StepResult::ok : StepResult::error;
    });

    runner.add ("editor", "open|close", 1, [&s] (const ScriptLine& line, juce::String& message)
    {
        // The words are compared exactly, so "Open" is refused.
        if (line.args[0] == "close")
        {
            s.closeEditor();
            pumpFor (100);
            return StepResult::ok;
        }
        if (line.args[0] == "open")
        {
            if (! s.openEditor())
            {
                message = "the plug-in gave no editor";
                return StepResult::error;
            }
            pumpFor (300);
            return StepResult::ok;
        }
        message = "editor takes open or close";
        return StepResult::error;
    });

    addDialogActions (runner, s);

    // The text goes to the traffic log as well as the console, so it can mark a place among the
    // logged events. With no text it still logs an empty note.
    runner.add ("print", "TEXT", 0, [&s] (const ScriptLine& line, juce::String& message)
    {
        s.log.note (line.rest.toStdString());
        message = line.rest;
        return StepResult::ok;
    });
}
} // namespace HostKit
