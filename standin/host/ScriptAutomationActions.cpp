// The host in quick succession: programs chosen and automation points
// played a fixed number of milliseconds apart, as a host's program list or
// automation lane sends them, faster than a script's one action a line.

#include "ScriptActions.h"

namespace HostKit
{
namespace
{
// "EVERY_MS V1 V2 ...": the spacing and the values, from argument `first` on.
bool readRun (const ScriptLine& line, int first, int& everyMs, juce::StringArray& values, juce::String& message)
{
    everyMs = line.args[first].getIntValue();
    // The digit test is needed because getIntValue reads "20ms" as 20; it also turns away signs
    // and decimals.
    if (! line.args[first].containsOnly ("0123456789") || everyMs < 1 || everyMs > 60000)
    {
        message = "'" + line.args[first] + "' is no spacing in milliseconds (1-60000)";
        return false;
    }
    // Values stay as text here, since one caller reads them as program numbers and the others as
    // fractions.
    for (int i = first + 1; i < line.args.size(); ++i)
        values.add (line.args[i]);
    return true;
}
} // namespace

// The handlers hold the session by reference, so it must outlive the runner's use of them. Each
// sends one value, then runs the message loop for the spacing, so the plug-in can react between
// values. The time a call itself takes adds to the spacing.
void addAutomationActions (ScriptRunner& runner, HostSession& s)
{
    runner.add ("host programs", "EVERY_MS N...  (the host selects programs N, 0-299, one after another, EVERY_MS apart)", 2,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        int everyMs = 0;
        juce::StringArray programs;
        if (! readRun (line, 0, everyMs, programs, message))
            return StepResult::error;
        auto& plugin = *s.plugin.instance;
        for (const auto& p : programs)
        {
            const int n = p.getIntValue();
            // Digits only rules out negatives, so the upper bound is the one range check left.
            // Each entry is checked just before its use: with 300 programs, "50 0 5 300" selects 0
            // and 5, then ends in an error.
            if (! p.containsOnly ("0123456789") || n >= plugin.getNumPrograms())
            {
                message = "'" + p + "' is no program of the plug-in";
                return StepResult::error;
            }
            // Logged before the call, so whatever the plug-in reports during the change comes
            // after it in the log.
            s.log.event (Route::hostToPlugin, "program " + std::to_string (n));
            plugin.setCurrentProgram (n);
            // Waits after the last program as well, before the script moves on.
            pumpFor (everyMs);
        }
        return StepResult::ok;
    });

    runner.add ("host automate", "INDEX EVERY_MS VALUE...  (automation moves parameter INDEX through the values, 0-1, EVERY_MS apart)", 3,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        const int index = line.args[0].getIntValue();
        int everyMs = 0;
        juce::StringArray values;
        if (! readRun (line, 1, everyMs, values, message))
            return StepResult::error;
        for (const auto& v : values)
        {
            // The lane logs the change, limits it to 0-1 and wraps it in a gesture, so 1.5 arrives
            // as 1. A missing parameter shows up at the first value, before anything is sent.
            if (! s.lane->set (index, v.getFloatValue()))
            {
                message = "the plug-in has no host parameter " + line.args[0];
                return StepResult::error;
            }
            pumpFor (everyMs);
        }
        return StepResult::ok;
    });

    runner.add ("host playback", "INDEX EVERY_MS VALUE...  (a recorded lane plays parameter INDEX through the values, 0-1, EVERY_MS apart, from the audio thread)", 3,
                [&s] (const ScriptLine& line, juce::String& message)
    {
        const int index = line.args[0].getIntValue();
        int everyMs = 0;
        juce::StringArray values;
        if (! readRun (line, 1, everyMs, values, message))
            return StepResult::error;
        // Looked up before the loop because its name goes into each log entry, and so that a bad
        // index or an absent audio thread ends the action before any value is played.
        auto* parameter = s.lane->parameter (index);
        if (parameter == nullptr || s.audio == nullptr)
        {
            message = parameter == nullptr ? "the plug-in has no host parameter " + line.args[0] : juce::String ("no audio thread runs");
            return StepResult::error;
        }
        for (const auto& v : values)
        {
            // This route doesn't go through the lane's set, so the entry is written here, with
            // "played" to tell it from a change made by "host automate". The value is logged as
            // the script gave it, not limited to 0-1.
            s.log.event (Route::hostToPlugin, "param " + std::to_string (index) + " " + juce::String (v.getFloatValue(), 4).toStdString()
                                                  + " (" + parameter->getName (64).toStdString() + ", played)");
            // Handed to the audio side instead of being set here; the message loop then runs for
            // the spacing before the next value.
            s.audio->automate (index, v.getFloatValue());
            pumpFor (everyMs);
        }
        return StepResult::ok;
    });
}
} // namespace HostKit
