#pragma once

// The file dialogs of every file kind: one table of modes (title and file
// patterns), the small provider interface the dialogs go through, and the
// rule that turns a save dialog's answer into the file written.
//
// The provider is JUCE's asynchronous FileChooser in the product; tests give
// a scripted one (FileMan::useDialogProvider). Every size, format and name
// rule lives after the provider's answer, so all of it runs headless.

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace FileDialogs
{
constexpr int openKind = 98;
constexpr int saveKind = 99;

struct Mode
{
    juce::String title;          // empty: the mode has no entry
    juce::StringArray patterns;  // "*.kkprg", ...
};

// The mode table: 1 program, 3 bank, 4 library, 5 sequence templates, 6 data,
// 7 SysEx, 10 preset bank, 11 preset (open); 101, 103, 104, 105, 106, 110,
// 111 the save forms. Any other mode has neither title nor patterns.
Mode modeFor (int mode);

struct Request
{
    bool save = false;
    juce::String title;
    juce::String filter;         // patterns joined with ";"
    juce::File initialFile;      // save dialogs: the proposed name
    int mode = 0;
};

class Provider
{
public:
    virtual ~Provider() = default;

    // Shows the dialog; `done` is called once, later, with the chosen file
    // or with juce::File() when the user cancelled.
    virtual void chooseFile (const Request& request, std::function<void (juce::File)> done) = 0;

    // Asks whether an existing file may be replaced; `done` gets the answer.
    virtual void confirmReplace (const juce::File& file, std::function<void (bool)> done) = 0;

    // Whether a save dialog itself asks before the name it returns replaces
    // a file. When it does not, the caller asks through confirmReplace.
    virtual bool asksBeforeReplacing() const { return true; }
};

// JUCE's own dialogs, asynchronous.
class JuceProvider final : public Provider
{
public:
    JuceProvider();
    ~JuceProvider() override;
    void chooseFile (const Request& request, std::function<void (juce::File)> done) override;
    void confirmReplace (const juce::File& file, std::function<void (bool)> done) override;
    // JUCE's own overwrite question would be a window nobody owns, left on
    // the screen when the editor closes under it: the question is ours.
    bool asksBeforeReplacing() const override { return false; }

private:
    std::unique_ptr<juce::FileChooser> chooser;
    std::unique_ptr<juce::AlertWindow> question;
};

// A proposed file name made safe: "/" and "\" become "_", leading dots and
// tildes are dropped ("~user" would name a home folder), control characters
// removed, and an empty result becomes "Untitled". So a program name can
// never lead outside the chosen folder.
juce::String safeFileName (const juce::String& proposed);

// The proposed file for a save dialog: the safe name inside `folder`, or
// "Untitled" there should the name still point anywhere else.
juce::File proposedFileIn (const juce::File& folder, const juce::String& proposed);

// The file a save dialog's answer stands for: the answer itself when its
// extension is one of the mode's, else the answer with the mode's first
// extension appended (so every saved file is one its load dialog lists).
// `appended` tells whether the name was changed.
juce::File savedFileFor (const juce::File& answer, const juce::StringArray& patterns, bool& appended);
} // namespace FileDialogs
