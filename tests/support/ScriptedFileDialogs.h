#pragma once

// A file-dialog provider that answers as a script says, for driving the
// library's dialogs headless. Installed for its lifetime; every FileMan uses
// it instead of JUCE's dialogs. Answers are given at once, in order; an
// empty script answers "cancelled" and "do not replace".

#include <deque>
#include <vector>

#include "library/FileMan.h"

class ScriptedFileDialogs final : public FileDialogs::Provider
{
public:
    ScriptedFileDialogs() { FileMan::useDialogProvider (this); }
    ~ScriptedFileDialogs() override { FileMan::useDialogProvider (nullptr); }

    // The next dialog's answer; juce::File() cancels.
    void willChoose (const juce::File& file) { answers.push_back (file); }
    void willCancel() { answers.push_back ({}); }
    // The next replace question's answer.
    void willReplace (bool replace) { replaceAnswers.push_back (replace); }

    void chooseFile (const FileDialogs::Request& request, std::function<void (juce::File)> done) override
    {
        requests.push_back (request);
        juce::File answer;
        if (! answers.empty())
        {
            answer = answers.front();
            answers.pop_front();
        }
        done (answer);
    }

    void confirmReplace (const juce::File& file, std::function<void (bool)> done) override
    {
        questions.push_back (file);
        bool replace = false;
        if (! replaceAnswers.empty())
        {
            replace = replaceAnswers.front();
            replaceAnswers.pop_front();
        }
        done (replace);
    }

    // False: the save dialog itself asks nothing before a file is replaced
    // (as JUCE's dialog in the product), so FileMan must ask.
    bool dialogAsks = true;
    bool asksBeforeReplacing() const override { return dialogAsks; }

    std::vector<FileDialogs::Request> requests;
    std::vector<juce::File> questions;

private:
    std::deque<juce::File> answers;
    std::deque<bool> replaceAnswers;
};
