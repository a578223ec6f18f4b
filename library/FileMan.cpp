/*
 * Carries programs from a chosen file into memory, or from memory to a chosen file. Loads and
 * saves both go through ShowMeOpen, which sets the mode's title and patterns, asks the dialog
 * provider and stores the answer in chosenFile before it calls back with true. A load then reads
 * that file under a size limit and keeps a copy of the records in fileData; a save hands it to a
 * write function, through a runner if one is given. Answers can arrive later, so the callbacks
 * hold a SafePointer and end without calling done once the object is gone.
 */
#include "library/FileMan.h"

#include "engine/SafeFileWriter.h"
#include "library/BoundedFileRead.h"
#include "library/LibraryFile.h"
#include "library/ProgramFiles.h"

namespace
{
// Shared by every FileMan and not owned here: whoever installs a provider keeps it alive until it
// is replaced or set back to nullptr.
FileDialogs::Provider* installedProvider = nullptr;

// Hands the bytes to reader only when the whole file was read within maxSize. The reader's own
// problem is passed on, so an empty problem means both steps succeeded.
FileMan::LoadResult readWith (const juce::File& file, size_t maxSize,
                              ProgramFiles::Records (*reader) (const juce::MemoryBlock&))
{
    FileMan::LoadResult result;
    result.file = file;

    auto bytes = BoundedFileRead::read (file, maxSize);
    if (! bytes.ok())
    {
        result.problem = bytes.problem;
        return result;
    }

    auto records = reader (bytes.bytes);
    result.records = std::move (records.records);
    result.problem = records.problem;
    return result;
}
} // namespace

FileMan::FileMan() = default;

FileMan::~FileMan()
{
    // A JUCE component only detaches its children when it is destroyed, so they are deleted here.
    // A child must therefore not have another owner as well.
    deleteAllChildren();
}

// ---- Settings folder --------------------------------------------------------------

juce::File FileMan::ApplicationDataFolder()
{
    const auto redirected = juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {});

    // A relative path is ignored, since its meaning would depend on the working directory, and the
    // user's own application data folder is used instead.
    if (redirected.isNotEmpty() && juce::File::isAbsolutePath (redirected))
        return juce::File (redirected);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File FileMan::SettingsFolder()
{
    return ApplicationDataFolder().getSiblingFile ("QuorelSettings");
}

juce::File FileMan::SettingsFolderFile (const juce::String& fileName)
{
    return SettingsFolder().getChildFile (fileName);
}

juce::File FileMan::MidiPortsFile()
{
    return SettingsFolderFile ("kkplports.dat");
}

juce::File FileMan::DataFile (bool neo)
{
    return SettingsFolderFile (neo ? "RavuZIDU_Neo_data.dat" : "RavuZIDU_data.dat");
}

juce::File FileMan::DefaultObjectLib()
{
    return SettingsFolderFile ("default_Lib.kklib");
}

// ---- Dialogs ------------------------------------------------------------------------

void FileMan::useDialogProvider (FileDialogs::Provider* p)
{
    installedProvider = p;
}

FileDialogs::Provider& FileMan::provider()
{
    if (installedProvider != nullptr)
        return *installedProvider;

    // Made on first need and then kept as a member, because an asynchronous dialog has to outlive
    // the call that opened it.
    if (ownProvider == nullptr)
        ownProvider = std::make_unique<FileDialogs::JuceProvider>();
    return *ownProvider;
}

void FileMan::ShowMeOpen (int kind, int mode, const juce::String& name, std::function<void (bool)> done)
{
    const auto entry = FileDialogs::modeFor (mode);
    // A mode outside the table, such as 2, empties the patterns but leaves the title of the
    // previous call in place.
    extensions = entry.patterns;
    if (entry.title.isNotEmpty())
        title = entry.title;

    // Here done runs before ShowMeOpen returns, so a caller must be ready for an immediate answer
    // as well as a late one.
    if (kind != FileDialogs::openKind && kind != FileDialogs::saveKind)
    {
        done (false);
        return;
    }

    FileDialogs::Request request;
    request.save = kind == FileDialogs::saveKind;
    request.title = title;
    request.filter = extensions.joinIntoString (";");
    request.mode = mode;
    // Only a save proposes a name; for an open dialog the name argument has no effect.
    if (request.save)
        request.initialFile = FileDialogs::proposedFileIn (SettingsFolder(), name);

    juce::Component::SafePointer<FileMan> self (this);
    provider().chooseFile (request, [self, request, done] (juce::File answer)
    {
        if (self == nullptr)
            return;

        if (answer == juce::File())
        {
            done (false);
            return;
        }

        if (! request.save)
        {
            self->chosenFile = answer;
            done (true);
            return;
        }

        bool appended = false;
        // In mode 101 the answer "Bass" becomes "Bass.kkprg" with appended set, while "Bass.syx"
        // already has one of the mode's extensions and stays as it is.
        const auto target = FileDialogs::savedFileFor (answer, self->extensions, appended);

        // A dialog that warns does so about the name it was given, not about
        // the one with the extension added: ask before that one is
        // replaced, and before any when the dialog does not ask at all.
        if (target.exists() && (appended || ! self->provider().asksBeforeReplacing()))
        {
            // This second question is asynchronous too, so the object may vanish while it is open
            // and is checked again in the answer.
            self->provider().confirmReplace (target, [self, target, done] (bool replace)
            {
                if (self == nullptr)
                    return;
                // Refusing leaves chosenFile at its earlier value and reports false, just as
                // cancelling the dialog does.
                if (replace)
                    self->chosenFile = target;
                done (replace);
            });
            return;
        }

        self->chosenFile = target;
        done (true);
    });
}

// ---- Imports ----------------------------------------------------------------------------

juce::String FileMan::LoadResult::message() const
{
    // Cancelling is no error, so it gives no text and callers can show any message that is not
    // empty.
    if (cancelled || problem.isEmpty())
        return {};
    return "Could not load \"" + file.getFileName() + "\": " + problem + ".";
}

juce::MemoryBlock FileMan::OpenFileI (const juce::File& file)
{
    // Emptied first, so that a failed read returns an empty block rather than the bytes of the
    // file before. The caller gets a copy and gives up the reason for the failure.
    fileData.reset();
    auto bytes = BoundedFileRead::read (file, LibraryFile::maxFileSize);
    if (bytes.ok())
        fileData = std::move (bytes.bytes);
    return fileData;
}

FileMan::LoadResult FileMan::ReadProgramSingle (const juce::File& file)
{
    return readWith (file, ProgramFiles::maxProgramFileSize, &ProgramFiles::readProgram);
}

FileMan::LoadResult FileMan::ReadProgramBank (const juce::File& file)
{
    return readWith (file, ProgramFiles::maxBankFileSize, &ProgramFiles::readBank);
}

FileMan::LoadResult FileMan::ReadProgramAll (const juce::File& file)
{
    return readWith (file, ProgramFiles::maxDataFileSize, &ProgramFiles::readData);
}

juce::MemoryBlock FileMan::UnPackData_Prg (const juce::MemoryBlock& message, int length)
{
    return ProgramFiles::UnPackData_Prg (message, length);
}

// The shared path of the three loads: they differ only in the mode and in the static reader passed
// as a plain function pointer. A cancelled dialog leaves fileData alone.
void FileMan::loadWithDialog (int mode, LoadResult (*read) (const juce::File&), LoadCallback done)
{
    juce::Component::SafePointer<FileMan> self (this);
    ShowMeOpen (FileDialogs::openKind, mode, {}, [self, read, done] (bool accepted)
    {
        if (self == nullptr)
            return;

        if (! accepted)
        {
            LoadResult cancelled;
            cancelled.cancelled = true;
            done (cancelled);
            return;
        }

        auto result = read (self->chosenFile);
        // Assigned after a failure as well, so records from an earlier load do not linger behind a
        // file that could not be read.
        self->fileData = result.records;
        done (result);
    });
}

void FileMan::Load_Program_Single (LoadCallback done)
{
    loadWithDialog (1, &ReadProgramSingle, std::move (done));
}

void FileMan::Load_Program_Bank (LoadCallback done)
{
    loadWithDialog (3, &ReadProgramBank, std::move (done));
}

void FileMan::Load_Program_All (LoadCallback done)
{
    loadWithDialog (6, &ReadProgramAll, std::move (done));
}

// ---- Saving ---------------------------------------------------------------------------------

juce::String FileMan::SaveResult::message() const
{
    if (outcome != SaveOutcome::failed)
        return {};
    // The fallback text covers a write that failed without giving a reason.
    return "Could not save \"" + file.getFileName() + "\": "
         + (problem.isNotEmpty() ? problem : juce::String ("the file could not be written")) + ".";
}

// The write function gets the final file, after any extension was added and any replacement
// confirmed. Its result reaches done in a SaveResult.
void FileMan::SaveWithDialog (int mode, const juce::String& proposedName,
                              std::function<juce::Result (const juce::File&)> write, SaveCallback done,
                              Runner runWrite)
{
    juce::Component::SafePointer<FileMan> self (this);
    ShowMeOpen (FileDialogs::saveKind, mode, proposedName, [self, write, done, runWrite] (bool accepted)
    {
        if (self == nullptr)
            return;

        if (! accepted)
        {
            done (SaveResult());
            return;
        }

        const auto file = self->chosenFile;
        // The job holds its own copies of the file and both functions and never touches this
        // object, so a runner may start it later, even after the FileMan is gone.
        Job job = [write, done, file]
        {
            SaveResult result;
            result.file = file;
            const auto written = write (file);
            result.outcome = written.wasOk() ? SaveOutcome::saved : SaveOutcome::failed;
            result.problem = written.getErrorMessage();
            done (result);
        };

        // Without a runner the write is finished, and done has been called, before this callback
        // returns.
        if (runWrite)
            runWrite (std::move (job));
        else
            job();
    });
}

namespace
{
juce::Result writeFileBytes (const juce::File& file, const juce::MemoryBlock& bytes, const char* wrongSize)
{
    // No bytes means the records could not be turned into a file. Stopping here keeps an existing
    // file from being replaced by an empty one.
    if (bytes.getSize() == 0)
        return juce::Result::fail (wrongSize);
    return SafeFileWriter::tryReplaceWithData (file, bytes);
}
} // namespace

juce::Result FileMan::WriteProgramFile (const juce::File& file, const juce::MemoryBlock& record, int midiChannel)
{
    // The target file, not the caller, decides between SysEx and the program's own format, so the
    // extension picked in the dialog selects what is written.
    return writeFileBytes (file, ProgramFiles::programFile (record, ProgramFiles::isSysexFile (file), midiChannel),
                           "there is no whole program to write");
}

juce::Result FileMan::WriteBankFile (const juce::File& file, const juce::MemoryBlock& records, int firstProgram, int midiChannel)
{
    return writeFileBytes (file, ProgramFiles::bankFile (records, ProgramFiles::isSysexFile (file), midiChannel, firstProgram),
                           "there is no whole bank of 100 programs to write");
}

juce::Result FileMan::WriteDataFile (const juce::File& file, const juce::MemoryBlock& records)
{
    // Data files have one format, so neither a SysEx choice nor a MIDI channel is needed.
    return writeFileBytes (file, ProgramFiles::dataFile (records), "there are not 300 whole programs to write");
}

void FileMan::Save_Program_Single (const juce::MemoryBlock& record, int midiChannel,
                                   const juce::String& proposedName, SaveCallback done)
{
    // The record is captured by value: what gets saved is the program as it was when the dialog
    // opened, whatever is edited while it is open.
    SaveWithDialog (101, proposedName, [record, midiChannel] (const juce::File& file)
    {
        return WriteProgramFile (file, record, midiChannel);
    }, std::move (done));
}

void FileMan::Save_Program_Bank (const juce::MemoryBlock& records, int firstProgram, int midiChannel,
                                 const juce::String& proposedName, SaveCallback done)
{
    // firstProgram travels with the records because the bank builder needs both, and the choice of
    // format waits until the file is known.
    SaveWithDialog (103, proposedName, [records, firstProgram, midiChannel] (const juce::File& file)
    {
        return WriteBankFile (file, records, firstProgram, midiChannel);
    }, std::move (done));
}

void FileMan::Save_Program_All (const juce::MemoryBlock& records, const juce::String& proposedName, SaveCallback done)
{
    SaveWithDialog (106, proposedName, [records] (const juce::File& file)
    {
        return WriteDataFile (file, records);
    }, std::move (done));
}
