/*
 * Turns command-line words and a script's leading option lines into a HostOptions, and picks the
 * run's settings folder. scriptOptionLines yields the same flat word list that parseOptions reads,
 * so one parser serves both sources. parseOptions writes straight into the options it is given, so
 * lists can be applied in turn, a later one overriding just the fields it names. settingsHomeFor
 * reads the result, so it belongs after the parsing.
 */
#include "HostOptions.h"

#include <unistd.h>

namespace HostKit
{
namespace
{
// juce::File expects an absolute path, so a typed one is resolved against the working directory;
// getChildFile returns an already absolute path as it stands.
juce::File fromCwd (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

juce::String usageText()
{
    // The defaults are typed in by hand: a changed initialiser in HostOptions, such as blockSize
    // 512, must be changed here too.
    return "usage: quorel-host [BUNDLE.vst3] [options]\n"
           "  --edition instrument|control   which built bundle to load (default instrument)\n"
           "  --instrument ravu|neo|none     simulated instrument on the virtual ports (default ravu);\n"
           "                                 none: the system's MIDI ports\n"
           "  --system-midi                  the system's MIDI ports, no simulated instrument\n"
           "  --rate HZ --block SAMPLES      audio thread's sample rate and block size (48000, 512)\n"
           "  --tempo BPM --play             transport tempo (120) and start it playing\n"
           "  --clock on|off                 the plug-in's MIDI clock setting, as set in its MIDI window\n"
           "  --script FILE|-                run a script against the editor (- reads standard input)\n"
           "  --log FILE                     every MIDI message and parameter event, timestamped, in hex\n"
           "  --settings-home DIR            folder that holds the plug-in's QuorelSettings (default: a\n"
           "                                 scratch folder, removed at exit)\n"
           "  --screenshot FILE [--wait-ms N]  photograph the window after N ms (1500) and exit\n"
           "  --no-editor                    do not open the editor\n"
           "  --window WxH                   open the editor at W x H, as a user who resized it left it\n"
           "  --native-dialogs               file dialogs through zenity or kdialog when installed (default:\n"
           "                                 JUCE's own dialog, which scripts answer)\n";
}

juce::File settingsHomeFor (const HostOptions& o, const juce::String& appDataEnv, bool& scratch)
{
    scratch = false;
    if (o.settingsHome != juce::File())
        return o.settingsHome;
    if (appDataEnv.isNotEmpty())
        return {};
    scratch = true;
    // The process id keeps two simultaneous runs out of each other's folder. Just the path is made
    // here, not the folder.
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile ("quorel-host-" + juce::String ((int) ::getpid()));
}

// Fields set before a bad argument keep their new values when this returns false. Rate, block size
// and tempo are clamped, not refused: --block 8 gives 16, and a --rate that is no number reads as
// 0 and gives 8000.
bool parseOptions (const juce::StringArray& args, HostOptions& o, juce::String& problem)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Moves i onto the option's value, so a branch must test hasValue first and call this
        // once.
        auto value = [&] { return args[++i]; };

        if (a == "--edition" && hasValue)
        {
            const auto edition = value();
            if (edition != "instrument" && edition != "control")
            {
                problem = "--edition takes instrument or control";
                return false;
            }
            o.bundle = juce::File (edition == "control" ? QUOREL_CONTROL_BUNDLE : QUOREL_INSTRUMENT_BUNDLE);
        }
        else if (a == "--instrument" && hasValue)
        {
            o.instrument = value().toLowerCase();
            if (o.instrument != "ravu" && o.instrument != "neo" && o.instrument != "none")
            {
                problem = "--instrument takes ravu, neo or none";
                return false;
            }
        }
        else if (a == "--system-midi")
            o.systemMidi = true;
        else if (a == "--rate" && hasValue)
            o.sampleRate = juce::jlimit (8000.0, 384000.0, value().getDoubleValue());
        else if (a == "--block" && hasValue)
            o.blockSize = juce::jlimit (16, 8192, value().getIntValue());
        else if (a == "--tempo" && hasValue)
            o.tempo = juce::jlimit (1.0, 999.0, value().getDoubleValue());
        else if (a == "--play")
            o.play = true;
        else if (a == "--clock" && hasValue)
            o.clock = value() == "on" ? 1 : 0;
        else if (a == "--script" && hasValue)
            o.script = value();
        else if (a == "--log" && hasValue)
            o.log = fromCwd (value());
        else if (a == "--settings-home" && hasValue)
            o.settingsHome = fromCwd (value());
        else if (a == "--screenshot" && hasValue)
            o.screenshot = fromCwd (value());
        else if (a == "--wait-ms" && hasValue)
            o.waitMs = value().getIntValue();
        else if (a == "--no-editor")
            o.editor = false;
        else if (a == "--window" && hasValue)
        {
            const auto size = value();
            const int w = size.upToFirstOccurrenceOf ("x", false, true).getIntValue();
            const int h = size.fromFirstOccurrenceOf ("x", false, true).getIntValue();
            // getIntValue stops at the first non-digit, so 1300x930px would pass as 930 without
            // containsOnly. A size with no x, such as 1300, leaves the height text empty, which
            // reads as 0 and fails the lower limit.
            if (! size.containsOnly ("0123456789xX") || w < 100 || h < 100 || w > 10000 || h > 10000)
            {
                problem = "--window takes WIDTHxHEIGHT, each 100 to 10000 (for example 1300x930)";
                return false;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        }
        else if (a == "--native-dialogs")
            o.nativeDialogs = true;
        else if (! a.startsWith ("--"))
            o.bundle = fromCwd (a);
        else
        {
            // An option that needs a value but comes last also lands here, since hasValue was
            // false. A word with a single dash does not: it was taken as a bundle path.
            problem = "unknown or incomplete option " + a;
            return false;
        }
    }
    return true;
}

juce::StringArray scriptOptionLines (const juce::StringArray& lines)
{
    juce::StringArray args;
    for (const auto& line : lines)
    {
        if (! line.startsWith ("#!"))
            break;
        // Quotes keep a path with spaces in one token but stay part of it until unquoted() below.
        args.addTokens (line.substring (2), " \t", "\"");
    }
    // Done before unquoting: the space after #! leaves an empty token to drop, while a written ""
    // survives as an empty argument.
    args.removeEmptyStrings();
    for (auto& a : args)
        a = a.unquoted();
    return args;
}
} // namespace HostKit
