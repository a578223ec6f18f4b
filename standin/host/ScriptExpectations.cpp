/*
 * Adds the script commands that check a running session: MIDI traffic, the simulated instrument's
 * memory, host parameters, files and links, and the editor window. A typical check parses its
 * words, polls a condition through waitUntil for up to s.expectTimeoutMs, and on failure reports
 * what was expected beside what was seen. Words that cannot be parsed give StepResult::error,
 * while a condition that did not come true gives StepResult::failed. The MIDI checks share one
 * helper built on byte patterns and a stream function. MIDI and gesture checks look back to the
 * last mark, so a script marks, acts, then expects.
 */
#include "ScriptActions.h"

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace HostKit
{
namespace
{
using Bytes = std::vector<uint8_t>;

// A message pattern: hex bytes, "??" for any byte, and a last "..." for
// any further bytes.
struct Pattern
{
    std::vector<int> bytes;   // -1: any byte
    // Set by the closing "...": the message may then be longer than bytes, but not shorter.
    bool prefix = false;

    bool matches (const Bytes& m) const
    {
        // The length test has to come before the loop, which reads m[i] for each pattern byte and
        // would run past the end of a shorter message.
        if (prefix ? m.size() < bytes.size() : m.size() != bytes.size())
            return false;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] >= 0 && bytes[i] != m[i])
                return false;
        return true;
    }

    // Writes the pattern back in one fixed form for failure messages, whatever case the script
    // used: f0 7 is refused by readPattern, but f0 07 comes out as F0 07.
    juce::String text() const
    {
        juce::StringArray words;
        for (auto b : bytes)
            words.add (b < 0 ? juce::String ("??") : juce::String::toHexString (b).paddedLeft ('0', 2).toUpperCase());
        if (prefix)
            words.add ("...");
        return words.joinIntoString (" ");
    }
};

// Reads the words from index `from` on, so a command can keep its own leading words, such as a
// count. On nullopt the reason is in message, and the callers turn that into StepResult::error.
std::optional<Pattern> readPattern (const juce::StringArray& words, int from, juce::String& message)
{
    Pattern p;
    for (int i = from; i < words.size(); ++i)
    {
        const auto w = words[i];
        // Only the last word may be "...". Anywhere earlier it falls through to the error below,
        // because matches compares bytes at fixed positions and could not skip a gap of unknown
        // length.
        if (w == "..." && i == words.size() - 1)
            p.prefix = true;
        else if (w == "??")
            p.bytes.push_back (-1);
        else if (w.length() == 2 && w.containsOnly ("0123456789abcdefABCDEF"))
            p.bytes.push_back (w.getHexValue32());
        else
        {
            message = "'" + w + "' is not a hex byte, ?? or a last ...";
            return std::nullopt;
        }
    }
    // A lone "..." gets here with prefix set and no bytes. It is refused, since such a pattern
    // would match any message at all.
    if (p.bytes.empty())
    {
        message = "no bytes given";
        return std::nullopt;
    }
    return p;
}

// Where two pictures of the same size differ: how many pixels, and the
// rectangle around them.
struct Difference
{
    // While this is 0, bounds stays an empty rectangle.
    int pixels = 0;
    juce::Rectangle<int> bounds;
};

// Both pictures must be valid and of equal size: the loops run over a's width and height and read
// b at the same coordinates. The callers test this first.
Difference staleArea (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
            {
                ++d.pixels;
                // The first differing pixel starts the rectangle and later ones stretch it.
                // Differences at (2,3) and (5,7) give a rectangle at (2,3), 4 wide and 5 high,
                // though only two pixels are counted.
                d.bounds = d.pixels == 1 ? juce::Rectangle<int> (x, y, 1, 1)
                                         : d.bounds.getUnion (juce::Rectangle<int> (x, y, 1, 1));
            }
    return d;
}

// What was seen, for the failure message: the last few messages.
juce::String describeSeen (const std::vector<Bytes>& seen)
{
    // An empty list is said in words, so a failure where no MIDI came at all stands out from one
    // where the wrong MIDI came.
    if (seen.empty())
        return "  seen: nothing";
    juce::String text;
    // With 15 messages the listing starts at index 3 and shows the last 12. With 12 or fewer it
    // starts at 0, and the test keeps the unsigned subtraction from wrapping.
    const size_t first = seen.size() > 12 ? seen.size() - 12 : 0;
    text << "  seen (" << (int) seen.size() << " message" << (seen.size() == 1 ? "" : "s")
         << (first > 0 ? ", the last 12" : "") << "):";
    for (size_t i = first; i < seen.size(); ++i)
    {
        auto hex = TrafficLog::hex (seen[i]);
        // Long messages are cut to 60 characters of hex text, not 60 bytes, and the full byte
        // count is added so that their real length is still known.
        if (hex.size() > 60)
            hex = hex.substr (0, 60) + " ... (" + std::to_string (seen[i].size()) + " bytes)";
        text << "\n    " << hex;
    }
    return text;
}

// After an exact count is reached, how long a count expectation still
// watches for messages beyond it.
constexpr int overrunWatchMs = 300;

// A MIDI stream the expectations can look into.
using Stream = std::function<std::vector<Bytes>()>;

// Registers three commands for one stream: "expect NAME", "expect not NAME" and "expect
// NAME-count". The handlers run long after this function has returned, so they hold their own
// copies of stream and what, but only a reference to the session, which must outlive them.
void addMidiExpectation (ScriptRunner& runner, HostSession& s, const juce::String& name,
                         const juce::String& what, Stream stream)
{
    // The common body of the plain and the "not" form; wanted tells them apart.
    auto check = [&s, stream, what] (const ScriptLine& line, int from, bool wanted, juce::String& message)
    {
        // The pattern is read before any waiting, so a typing error in the script is reported at
        // once and not after a full timeout.
        const auto pattern = readPattern (line.args, from, message);
        if (! pattern)
            return StepResult::error;
        // Calls stream() afresh on each look, so messages that arrive during the wait are found
        // too.
        auto anyMatch = [&] {
            for (const auto& m : stream())
                if (pattern->matches (m))
                    return true;
            return false;
        };
        // "not" waits the whole time: nothing may come.
        const bool found = wanted ? waitUntil (s.expectTimeoutMs, anyMatch) : (pumpFor (s.expectTimeoutMs), anyMatch());
        // For "expect not" both values are false when nothing matched, which is the passing case.
        // A match that was already there before the wait fails it as well, if it came after the
        // mark.
        if (found == wanted)
            return StepResult::ok;
        message = juce::String ("  expected: ") + (wanted ? "a message " : "no message ") + what + " matching " + pattern->text()
                  + " within " + juce::String (s.expectTimeoutMs) + " ms\n" + describeSeen (stream());
        return StepResult::failed;
    };

    runner.add ("expect " + name, "HEX... [??] [...]", 1, [check] (const ScriptLine& line, juce::String& message)
    {
        return check (line, 0, true, message);
    });
    runner.add ("expect not " + name, "HEX...", 1, [check] (const ScriptLine& line, juce::String& message)
    {
        return check (line, 0, false, message);
    });

    // How many matching messages came since the last mark. "N" is exactly N:
    // it waits until N have come, then watches a little longer, since a
    // transfer that overran would send its extra messages right after. "N+"
    // is at least N.
    runner.add ("expect " + name + "-count", "N|N+ HEX... [??] [...]  (exactly N, or at least N, since the last mark)", 2,
                [&s, stream, what] (const ScriptLine& line, juce::String& message)
    {
        // "3" means exactly three and "3+" three or more. The plus sign is taken off before the
        // digits are checked.
        const auto countWord = line.args[0];
        const bool atLeast = countWord.endsWithChar ('+');
        const auto digits = atLeast ? countWord.dropLastCharacters (1) : countWord;
        // The empty test catches a lone "+", which leaves no digits; containsOnly is true for an
        // empty string and would let it through.
        if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
        {
            message = "'" + countWord + "' is not a count (N or N+)";
            return StepResult::error;
        }
        const int wanted = digits.getIntValue();
        // Starts at word 1, because word 0 is the count.
        const auto pattern = readPattern (line.args, 1, message);
        if (! pattern)
            return StepResult::error;

        auto count = [&] {
            int n = 0;
            for (const auto& m : stream())
                n += pattern->matches (m) ? 1 : 0;
            return n;
        };
        // Both forms first wait for N to be reached. With N at 0 this is true from the start, so
        // an exact 0 rests on the short watch below and not on the full timeout that "expect not"
        // waits.
        bool holds = waitUntil (s.expectTimeoutMs, [&] { return count() >= wanted; });
        if (holds && ! atLeast)
        {
            // Exactly 2 with a third message 100 ms later: the wait above ends at two, this pump
            // lets the third in, and the recount gives 3, so the check fails.
            pumpFor (overrunWatchMs);
            holds = count() == wanted;
        }
        if (holds)
            return StepResult::ok;
        // Counted again for the report, so the number agrees with the messages listed under it.
        const int seen = count();
        message = "  expected: " + juce::String (atLeast ? "at least " : "exactly ") + juce::String (wanted) + " message"
                  + (wanted == 1 ? " " : "s ") + what + " matching " + pattern->text() + " within "
                  + juce::String (s.expectTimeoutMs) + " ms\n  seen: " + juce::String (seen) + " matching\n"
                  + describeSeen (stream());
        return StepResult::failed;
    });
}

// A program record's name as the instrument shows it: its 12 name bytes,
// trailing blanks dropped.
juce::String recordName (const Bytes& record)
{
    // Bytes outside 0x20 to 0x7E are shown as "?", so a damaged name stays printable and keeps its
    // length. A record shorter than 12 bytes gives a shorter name, and an empty one gives an empty
    // name.
    juce::String name;
    for (size_t i = 0; i < 12 && i < record.size(); ++i)
        name += (juce::juce_wchar) (record[i] >= 0x20 && record[i] < 0x7F ? record[i] : '?');
    return name.trimEnd();
}

// The category is the byte right after the 12 name bytes. A record too short to hold it gives -1,
// which equals none of the categories 0-7 a script can ask for.
int recordCategory (const Bytes& record)
{
    return record.size() > 12 ? record[12] : -1;
}

// A program number as the user sees it, 1-300.
bool readProgramNumber (const juce::String& word, int& n, juce::String& message)
{
    // An empty word passes containsOnly but reads as 0, so n < 1 refuses it; "-3" fails on the
    // minus sign. n is written even when the result is false, so callers must not use it then.
    n = word.getIntValue();
    if (! word.containsOnly ("0123456789") || n < 1 || n > instrument_sim::kPrograms)
    {
        message = "'" + word + "' is not a program number (1-300)";
        return false;
    }
    return true;
}

// A program number of the simulated instrument; false (with the reason)
// when none is attached or the number is not one.
bool readInstrumentSlot (HostSession& s, const juce::String& text, int& slot, juce::String& message)
{
    // This test lets the callers use s.rig straight after a true result. The slot they get counts
    // from 1, and they subtract 1 when asking the simulator.
    if (s.rig == nullptr)
    {
        message = "no simulated instrument is attached";
        return false;
    }
    return readProgramNumber (text, slot, message);
}

std::vector<Bytes> routeStream (HostSession& s, Route route)
{
    std::vector<Bytes> result;
    for (auto& e : s.log.since (route))
        result.push_back (std::move (e.bytes));
    return result;
}
} // namespace

// The handlers that use the session keep a reference to s, so it must stay alive for as long as
// the runner can run these commands.
void addExpectations (ScriptRunner& runner, HostSession& s)
{
    // This stream is the simulator's own list of received messages and not the traffic log, which
    // is why "mark" has to clear it separately. With no instrument attached the list is empty:
    // "expect" then times out and "expect not" passes.
    addMidiExpectation (runner, s, "instrument-received", "at the instrument", [&s]
    {
        return s.rig != nullptr ? s.rig->instrument().received() : std::vector<Bytes> {};
    });
    // Taken from the log, so unlike the stream above it needs no attached instrument to be read.
    addMidiExpectation (runner, s, "instrument-sent", "from the instrument",
                        [&s] { return routeStream (s, Route::instrumentToPlugin); });
    addMidiExpectation (runner, s, "host-midi-out", "in the plug-in's MIDI out",
                        [&s] { return routeStream (s, Route::pluginToHost); });

    // The instrument's own memory: what a person would find when they step
    // through its programs.
    runner.add ("expect instrument-program", "SLOT \"NAME\" [CATEGORY]  (the instrument's program SLOT, 1-300, holds it)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int slot = 0;
        if (! readInstrumentSlot (s, line.args[0], slot, message))
            return StepResult::error;
        // recordName drops trailing blanks, so the wanted name must lose them too, or "Pad " could
        // not match a stored "Pad".
        const auto wantedName = line.args[1].trimEnd();
        const bool withCategory = line.args.size() > 2;
        const int wantedCategory = withCategory ? line.args[2].getIntValue() : -1;
        // Digits only, which also rules out a minus sign, so the upper limit is the one range test
        // needed.
        if (withCategory && (! line.args[2].containsOnly ("0123456789") || wantedCategory > 7))
        {
            message = "'" + line.args[2] + "' is not a category (0-7)";
            return StepResult::error;
        }

        auto& sim = s.rig->instrument();
        // Fetches the record anew on each look, since a transfer still under way may fill the slot
        // during the wait. Program 1 is index 0 in the simulator.
        auto holds = [&] {
            const auto record = sim.program (slot - 1);
            return recordName (record) == wantedName && (! withCategory || recordCategory (record) == wantedCategory);
        };
        if (waitUntil (s.expectTimeoutMs, holds))
            return StepResult::ok;
        // Read once more after the timeout, so the report shows the slot's latest content.
        const auto record = sim.program (slot - 1);
        message = "  expected: the instrument's program " + line.args[0] + " named \"" + wantedName + "\""
                  + (withCategory ? ", category " + juce::String (wantedCategory) : juce::String())
                  + "\n  seen: \"" + recordName (record) + "\", category " + juce::String (recordCategory (record));
        return StepResult::failed;
    });

    runner.add ("expect instrument-current", "SLOT [\"NAME\"]  (the instrument plays program SLOT, 1-300, named NAME)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int slot = 0;
        if (! readInstrumentSlot (s, line.args[0], slot, message))
            return StepResult::error;
        const bool withName = line.args.size() > 1;
        const auto wantedName = withName ? line.args[1].trimEnd() : juce::String();

        auto& sim = s.rig->instrument();
        auto holds = [&] {
            // The name is compared with the edit buffer, the sound being played, and not with the
            // stored program. A sound sent to the edit buffer but not stored therefore counts
            // here, while "expect instrument-program" looks at memory.
            return sim.selectedProgram() == slot - 1 && (! withName || recordName (sim.editBuffer()) == wantedName);
        };
        if (waitUntil (s.expectTimeoutMs, holds))
            return StepResult::ok;
        message = "  expected: the instrument on program " + line.args[0]
                  + (withName ? " named \"" + wantedName + "\"" : juce::String())
                  + "\n  seen: program " + juce::String (sim.selectedProgram() + 1) + " named \""
                  + recordName (sim.editBuffer()) + "\"";
        return StepResult::failed;
    });

    runner.add ("expect host-param", "INDEX VALUE  (normalised, within 0.001)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        auto* param = s.lane->parameter (line.args[0].getIntValue());
        if (param == nullptr)
        {
            message = "the plug-in has no host parameter " + line.args[0];
            return StepResult::error;
        }
        const float wanted = line.args[1].getFloatValue();
        // The small margin absorbs float rounding between the script's decimal text and the
        // parameter: for 0.5, a value of 0.5004 passes and 0.502 does not.
        if (waitUntil (s.expectTimeoutMs, [&] { return std::abs (param->getValue() - wanted) < 0.001f; }))
            return StepResult::ok;
        message = "  expected: host parameter " + line.args[0] + " (" + param->getName (64) + ") at "
                  + juce::String (wanted, 4) + "\n  seen: " + juce::String (param->getValue(), 4) + " \""
                  + param->getCurrentValueAsText() + "\"";
        return StepResult::failed;
    });

    runner.add ("expect host-param-text", "INDEX TEXT  (the value as the host shows it)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        auto* param = s.lane->parameter (line.args[0].getIntValue());
        if (param == nullptr)
        {
            message = "the plug-in has no host parameter " + line.args[0];
            return StepResult::error;
        }
        // Taken from the raw rest of the line and not from args[1], so a text with blanks needs no
        // quotes: from "12 Saw Up" everything after the first "12" is kept, trimmed to "Saw Up".
        // Quotes around the text are removed if given.
        const auto wanted = line.rest.fromFirstOccurrenceOf (line.args[0], false, false).trim().unquoted();
        if (waitUntil (s.expectTimeoutMs, [&] { return param->getCurrentValueAsText() == wanted; }))
            return StepResult::ok;
        message = "  expected: host parameter " + line.args[0] + " (" + param->getName (64) + ") showing \""
                  + wanted + "\"\n  seen: \"" + param->getCurrentValueAsText() + "\"";
        return StepResult::failed;
    });

    runner.add ("expect host-gesture", "INDEX  (the plug-in began a gesture on it since the last mark)", 1,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        const int index = line.args[0].getIntValue();
        // A gesture made before this command still counts if it came after the mark, so the script
        // may act first and check afterwards.
        if (waitUntil (s.expectTimeoutMs, [&] { return s.lane->gesturesSinceMark (index) > 0; }))
            return StepResult::ok;
        message = "  expected: a gesture on host parameter " + line.args[0] + "\n  seen: none since the last mark";
        return StepResult::failed;
    });

    runner.add ("expect file", "PATH SIZE  (SIZE in bytes, or * for any)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        // A relative path starts at the working directory; an absolute one is used as it is.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (line.args[0]);
        const bool anySize = line.args[1] == "*";
        const auto size = line.args[1].getLargeIntValue();
        // Size is polled together with existence, so a file still being written has until the
        // timeout to reach its full length. For "*" the parsed size is not looked at.
        if (waitUntil (s.expectTimeoutMs, [&] { return file.existsAsFile() && (anySize || file.getSize() == size); }))
            return StepResult::ok;
        message = "  expected: " + file.getFullPathName() + (anySize ? juce::String() : " of " + line.args[1] + " bytes")
                  + "\n  seen: " + (file.existsAsFile() ? juce::String (file.getSize()) + " bytes" : juce::String ("no such file"));
        return StepResult::failed;
    });

    // A musician who keeps a file elsewhere links it into place, as ln -s
    // does: TARGET is written into the link as it is given.
    runner.add ("file link", "LINK TARGET  (a symbolic link at LINK naming TARGET)", 2,
                [] (const ScriptLine& line, juce::String& message)
    {
        // Only LINK is made absolute. A relative TARGET is later resolved by the system from the
        // link's own folder, not from the working directory, and it need not exist.
        const auto link = juce::File::getCurrentWorkingDirectory().getChildFile (line.args[0]);
        link.getParentDirectory().createDirectory();
        // symlink does not replace anything: if LINK already exists, the call fails and the step
        // is an error.
        if (::symlink (line.args[1].toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0)
            return StepResult::ok;
        message = "cannot make the link " + link.getFullPathName();
        return StepResult::error;
    });

    runner.add ("expect link", "LINK TARGET  (LINK is still a symbolic link naming TARGET)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        const auto link = juce::File::getCurrentWorkingDirectory().getChildFile (line.args[0]);
        // Describes what is at the path in words that serve both the comparison and the report.
        // The two answers for a missing file and a plain one cannot equal the wanted text, which
        // begins with "a link naming".
        const auto named = [&link]() -> juce::String
        {
            struct stat info {};
            // lstat looks at the link itself. stat would follow it and report the target, so a
            // link could not be told from a plain file, and a link to nothing would seem missing.
            if (::lstat (link.getFullPathName().toRawUTF8(), &info) != 0)
                return "no such file";
            if (! S_ISLNK (info.st_mode))
                return "a plain file or folder, no link";
            char text[4096];
            // readlink adds no closing zero, so its returned length sets the end of the text. On
            // failure it returns -1, which jmax turns into 0 and so into an empty name.
            const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
            return "a link naming " + juce::String::fromUTF8 (text, (int) juce::jmax ((ssize_t) 0, length));
        };
        const auto wanted = "a link naming " + line.args[1];
        if (waitUntil (s.expectTimeoutMs, [&] { return named() == wanted; }))
            return StepResult::ok;
        message = "  expected: " + link.getFullPathName() + " " + wanted + "\n  seen: " + named();
        return StepResult::failed;
    });

    runner.add ("expect editor-size", "W H  (the editor's size as the host's window holds it)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        auto* editor = s.window != nullptr ? s.window->getEditor() : nullptr;
        if (editor == nullptr)
        {
            message = "the editor is not open";
            return StepResult::error;
        }
        // Placed at the origin because getLocalBounds also starts at (0,0); comparing the two
        // rectangles then compares width and height only.
        const juce::Rectangle<int> wanted (line.args[0].getIntValue(), line.args[1].getIntValue());
        if (waitUntil (s.expectTimeoutMs, [&] { return editor->getLocalBounds() == wanted; }))
            return StepResult::ok;
        message = "  expected: editor " + juce::String (wanted.getWidth()) + " x " + juce::String (wanted.getHeight())
                  + "\n  seen: " + juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight());
        return StepResult::failed;
    });

    // A picture of the window is only worth something if it shows what the
    // plug-in draws now: no leftover of a closed menu, no undrawn area of a
    // window that grew.
    runner.add ("expect window-drawn", "(the window's picture is what the plug-in draws now)", 0,
                [&s] (const ScriptLine&, juce::String& message)
    {
        if (s.window == nullptr)
        {
            message = "the editor is not open";
            return StepResult::error;
        }
        // What the plug-in paints on its own comes first: a grown window
        // takes a while under load, so the picture is taken once it holds
        // still (a caret or tooltip that keeps changing ends the wait).
        auto shown = grabWindow (*s.window);
        // The result is ignored on purpose: after a timeout the check goes on with the last
        // picture taken, and the allowance below decides.
        waitUntil (s.expectTimeoutMs, [&]
        {
            pumpFor (200);
            auto next = grabWindow (*s.window);
            // Validity and equal bounds come first in the chain, since staleArea may only be given
            // pictures of one size.
            const bool still = shown.isValid() && next.isValid() && shown.getBounds() == next.getBounds()
                               && staleArea (shown, next).pixels == 0;
            // Each look is compared with the one just before it, not with the first, so a window
            // that changes for a while and then settles ends the wait.
            shown = next;
            return still;
        });
        // The order matters: shown must be taken before this call and drawn after it, so that what
        // differs is what was missing or left over until the window was drawn anew.
        exposeScreen();
        pumpFor (300);
        const auto drawn = grabWindow (*s.window);
        if (! shown.isValid() || ! drawn.isValid() || shown.getBounds() != drawn.getBounds())
        {
            message = "  expected: two pictures of the window\n  seen: none, or of different sizes";
            return StepResult::failed;
        }

        const auto stale = staleArea (shown, drawn);
        // A tooltip or a caret may come and go between the two pictures.
        const int allowed = shown.getWidth() * shown.getHeight() / 200;
        if (stale.pixels <= allowed)
            return StepResult::ok;
        message = "  expected: the window as the plug-in draws it\n  seen: " + juce::String (stale.pixels)
                  + " pixels that differ once the window is drawn anew, within " + stale.bounds.toString();
        return StepResult::failed;
    });

    runner.add ("mark", "(expectations look only at what comes after this)", 0,
                [&s] (const ScriptLine&, juce::String&)
    {
        // The three records of what has happened are reset together: the log, the parameter
        // gestures and the instrument's received list. If one were left out, an old message or
        // gesture could satisfy a later expectation.
        s.log.mark();
        s.lane->mark();
        if (s.rig != nullptr)
            s.rig->instrument().clearReceived();
        return StepResult::ok;
    });

    runner.add ("timeout", "MS  (how long an expectation waits, 5000 by default)", 1,
                [&s] (const ScriptLine& line, juce::String&)
    {
        // Kept in the session, so it holds for later expectations until changed. Negative values
        // become 0. The extra watch after an exact count has its own fixed length and is not
        // affected.
        s.expectTimeoutMs = juce::jmax (0, line.args[0].getIntValue());
        return StepResult::ok;
    });
}
} // namespace HostKit
