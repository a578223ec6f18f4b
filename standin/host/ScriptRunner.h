#pragma once

// Runs a script of user actions, one per line. Each action is a named
// handler; its name may be one to three words ("click", "host param",
// "expect not host-midi-out"), and
// the longest name that matches a line wins. New actions are added with
// `add` (see ScriptActions.cpp for the host's own): a handler reads its
// arguments from the line and answers ok, failed (an expectation that did
// not hold: the run goes on and ends non-zero) or error (the script is
// wrong or cannot go on: the run stops).

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace HostKit
{
struct ScriptLine
{
    int number = 0;
    juce::String text;
    juce::StringArray args;     // the words after the action's name
    juce::String rest;          // the text after the action's name, as written
};

enum class StepResult
{
    ok,
    failed,
    error
};

class ScriptRunner
{
public:
    using Handler = std::function<StepResult (const ScriptLine& line, juce::String& message)>;

    void add (const juce::String& name, const juce::String& usage, int minArgs, Handler handler);

    // $NAME in a line is replaced by the value before the line runs.
    void define (const juce::String& name, const juce::String& value);

    // Runs every line; comments (#) and blank lines are skipped. Returns
    // 0 when all held, 1 when an expectation failed, 2 on a script error.
    int run (const juce::StringArray& lines, const juce::String& source);

    // "name usage" of every action, one per line.
    juce::String actionList() const;

private:
    struct Action
    {
        juce::String usage;
        int minArgs;
        Handler handler;
    };
    std::map<juce::String, Action> actions;
    std::map<juce::String, juce::String> variables;
};
} // namespace HostKit
