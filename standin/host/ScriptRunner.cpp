/*
 * Turns script lines into handler calls: a line loses its comment, has its variables filled in, is
 * split into words and matched against the action map, and the handler found gets it both as words
 * and as raw text. An action or variable has to be registered before the line that uses it runs. A
 * script error ends the run at that line, while a failed expectation only changes the final
 * result.
 */
#include "ScriptRunner.h"

#include <iostream>

namespace HostKit
{
// A name registered twice keeps the later action. Names longer than three words would not be
// found, since `run` tries no more than three.
void ScriptRunner::add (const juce::String& name, const juce::String& usage, int minArgs, Handler handler)
{
    actions[name] = Action { usage, minArgs, std::move (handler) };
}

void ScriptRunner::define (const juce::String& name, const juce::String& value)
{
    variables[name] = value;
}

juce::String ScriptRunner::actionList() const
{
    juce::String list;
    for (const auto& [name, action] : actions)
        list << "  " << name << " " << action.usage << "\n";
    return list;
}

namespace
{
// The line without its comment: a # at the start or after a blank, outside
// double quotes, starts one.
juce::String withoutComment (const juce::String& line)
{
    bool quoted = false;
    // "wait 5 # pause" becomes "wait 5 ", while "key a#b" stays whole because no blank stands
    // before the #.
    for (int i = 0; i < line.length(); ++i)
    {
        const auto c = line[i];
        if (c == '"')
            quoted = ! quoted;
        else if (c == '#' && ! quoted && (i == 0 || juce::CharacterFunctions::isWhitespace (line[i - 1])))
            return line.substring (0, i);
    }
    return line;
}
} // namespace

int ScriptRunner::run (const juce::StringArray& lines, const juce::String& source)
{
    int result = 0;
    for (int i = 0; i < lines.size(); ++i)
    {
        auto text = withoutComment (lines[i]).trim();
        // Comments are already cut, so a # that comes in with a value stays part of the text.
        for (const auto& [name, value] : variables)
            text = text.replace ("$" + name, value);
        if (text.isEmpty())
            continue;

        auto words = juce::StringArray::fromTokens (text, " \t", "\"");
        words.removeEmptyStrings();

        // The longest action name that the line starts with.
        const Action* action = nullptr;
        int nameWords = 0;
        // Going from long to short lets "shot screen a.png" reach "shot screen" before the shorter
        // "shot" is tried.
        for (int n = juce::jmin (3, words.size()); n >= 1 && action == nullptr; --n)
        {
            juce::StringArray head;
            for (int w = 0; w < n; ++w)
                head.add (words[w]);
            const auto found = actions.find (head.joinIntoString (" "));
            if (found != actions.end())
            {
                action = &found->second;
                nameWords = n;
            }
        }

        const auto where = source + ":" + juce::String (i + 1) + ": ";
        if (action == nullptr)
        {
            std::cerr << where << "unknown action '" << words[0] << "'; the actions are:\n" << actionList() << std::flush;
            return 2;
        }

        ScriptLine line;
        line.number = i + 1;
        line.text = text;
        for (int w = nameWords; w < words.size(); ++w)
            line.args.add (words[w].unquoted());
        // The text after the name, spaces kept: skip the name's words.
        auto rest = text;
        // Cutting the name off the text, not joining the args, keeps inner spacing: "type a   b"
        // gives the rest "a   b" but the args "a" and "b".
        for (int w = 0; w < nameWords; ++w)
            rest = rest.trimStart().fromFirstOccurrenceOf (words[w], false, false);
        line.rest = rest.trim().unquoted();

        if (line.args.size() < action->minArgs)
        {
            std::cerr << where << "'" << text << "': expected " << words[0] << " " << action->usage << std::endl;
            return 2;
        }

        std::cout << "> " << text << std::endl;
        juce::String message;
        const auto step = action->handler (line, message);
        if (step == StepResult::error)
        {
            std::cerr << where << "'" << text << "': " << message << std::endl;
            return 2;
        }
        // The 1 set here outlasts later steps that pass, but a later script error still returns 2.
        if (step == StepResult::failed)
        {
            std::cerr << where << "FAILED '" << text << "'\n" << message << std::endl;
            result = 1;
        }
        else if (message.isNotEmpty())
            std::cout << "  " << message << std::endl;
    }
    return result;
}
} // namespace HostKit
