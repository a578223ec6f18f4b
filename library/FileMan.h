#pragma once

// The system's file dialogs and file imports, and the settings folder's
// fixed paths.
//
// Dialogs are asynchronous: each operation takes a callback that runs on the
// message thread once the user has answered (never when this object was
// deleted first). They go through a FileDialogs::Provider, JUCE's dialogs
// unless a test installed a scripted one. Everything after the answer
// (sizes, formats, names) is plain code in this class and in ProgramFiles.
//
// Entry points for the main window's commands:
//   Load_Program_Single, Load_Program_Bank, Load_Program_All   (open + read)
//   Save_Program_Single, Save_Program_Bank, Save_Program_All   (save dialog + write)
// A refused file comes back with a message naming the file and the reason,
// for the caller's message box; a cancelled dialog comes back cancelled.

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "library/FileDialogs.h"

class FileMan : public juce::Component
{
public:
    // An empty file object: no children, no file data, no chosen file. It
    // opens no dialog and touches no file.
    FileMan();
    ~FileMan() override;

    // ---- Settings folder --------------------------------------------------------
    // "kkplports.dat" in the settings folder.
    static juce::File MidiPortsFile();
    // "RavuZIDU_Neo_data.dat" for the DediROVE ZOV, else "RavuZIDU_data.dat".
    static juce::File DataFile (bool neo);
    // "default_Lib.kklib" in the settings folder.
    static juce::File DefaultObjectLib();

    // The folder "QuorelSettings" beside the user's application-data folder.
    // Nothing creates it explicitly: the first file written in it does.
    static juce::File SettingsFolder();
    static juce::File SettingsFolderFile (const juce::String& fileName);

    // Where the application-data folder is. The environment variable
    // QUOREL_APPDATA_DIR, when set, takes the place of the user's folder, so
    // that tests, and a plug-in loaded by a test host, keep their files in a
    // scratch place.
    static juce::File ApplicationDataFolder();

    // ---- Dialogs ------------------------------------------------------------------
    // Every FileMan uses this provider instead of JUCE's dialogs while it is
    // set (tests); nullptr goes back to JUCE's. Not owned.
    static void useDialogProvider (FileDialogs::Provider* provider);

    // Shows the dialog of `kind` (98 open, 99 save) and `mode` (FileDialogs
    // table). `name` is the proposed file name of a save dialog, made safe
    // and placed in the settings folder. For a save, the answer gets the
    // mode's extension when it has none of the mode's extensions, and when
    // that changed name already exists the user is asked before it is used.
    // `done(true)` when a file was accepted: it is then chosenFile.
    void ShowMeOpen (int kind, int mode, const juce::String& name, std::function<void (bool)> done);
    juce::File getChosenFile() const { return chosenFile; }
    juce::String getTitle() const { return title; }
    juce::StringArray getPatterns() const { return extensions; }

    // ---- Imports ------------------------------------------------------------------
    struct LoadResult
    {
        bool cancelled = false;        // the user chose no file
        juce::File file;
        juce::MemoryBlock records;     // 316, 31,600 or 94,800 bytes; empty when refused
        juce::String problem;          // why the file was refused

        bool accepted() const noexcept { return ! cancelled && problem.isEmpty() && records.getSize() > 0; }
        // "Could not load "x.syx": <reason>." for a message box; empty
        // when accepted or cancelled.
        juce::String message() const;
    };
    using LoadCallback = std::function<void (const LoadResult&)>;

    // Open dialogs of modes 1, 3 and 6, then the file read as a program (one
    // record), a bank (100 records) or all data (300 records).
    void Load_Program_Single (LoadCallback done);
    void Load_Program_Bank (LoadCallback done);
    void Load_Program_All (LoadCallback done);

    // The same reading without a dialog.
    static LoadResult ReadProgramSingle (const juce::File& file);
    static LoadResult ReadProgramBank (const juce::File& file);
    static LoadResult ReadProgramAll (const juce::File& file);

    // The whole file, when it is a regular file no larger than the largest
    // file any reader here takes; else empty. Also kept as the file data.
    juce::MemoryBlock OpenFileI (const juce::File& file);

    // The record of a 374- or 376-byte program dump; empty otherwise.
    static juce::MemoryBlock UnPackData_Prg (const juce::MemoryBlock& message, int length);

    // ---- Saving ---------------------------------------------------------------------
    enum class SaveOutcome
    {
        saved,
        cancelled,   // the dialog or the replace question was declined
        failed       // nothing was written; an existing file is unchanged
    };

    struct SaveResult
    {
        SaveOutcome outcome = SaveOutcome::cancelled;
        juce::File file;
        juce::String problem;          // why a failed save wrote nothing
        bool saved() const noexcept { return outcome == SaveOutcome::saved; }
        // "Could not save "x": <reason>." for a failed save; empty otherwise.
        juce::String message() const;
    };
    using SaveCallback = std::function<void (const SaveResult&)>;

    // How the write after the dialog is run: at once (no runner), or handed
    // to a runner that runs it later, for example once a sign that the page
    // is busy has been drawn. A runner runs the job at most once.
    using Job = std::function<void()>;
    using Runner = std::function<void (Job)>;

    // The save dialog of `mode` with a proposed name, then `write` into the
    // chosen file. `write` says whether the file now holds the new bytes and,
    // when not, why.
    void SaveWithDialog (int mode, const juce::String& proposedName,
                         std::function<juce::Result (const juce::File&)> write, SaveCallback done,
                         Runner runWrite = {});

    // Mode 101: one record, as a current-program dump when the name ends in
    // ".syx", else raw.
    void Save_Program_Single (const juce::MemoryBlock& record, int midiChannel,
                              const juce::String& proposedName, SaveCallback done);
    // Mode 103: 100 records (programs firstProgram ..), 100 numbered dumps
    // for ".syx", else raw.
    void Save_Program_Bank (const juce::MemoryBlock& records, int firstProgram, int midiChannel,
                            const juce::String& proposedName, SaveCallback done);
    // Mode 106: 300 records, raw.
    void Save_Program_All (const juce::MemoryBlock& records, const juce::String& proposedName, SaveCallback done);

    // The writers without a dialog, each through the safe file writer (a
    // failed write keeps the old file). A failure, with its reason, for
    // records of the wrong size.
    static juce::Result WriteProgramFile (const juce::File& file, const juce::MemoryBlock& record, int midiChannel);
    static juce::Result WriteBankFile (const juce::File& file, const juce::MemoryBlock& records, int firstProgram, int midiChannel);
    static juce::Result WriteDataFile (const juce::File& file, const juce::MemoryBlock& records);

protected:
    juce::MemoryBlock fileData;
    juce::File chosenFile;
    juce::String title;
    juce::StringArray extensions;

private:
    FileDialogs::Provider& provider();
    void loadWithDialog (int mode, LoadResult (*read) (const juce::File&), LoadCallback done);

    std::unique_ptr<FileDialogs::Provider> ownProvider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};
