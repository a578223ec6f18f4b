// The user's program files as any bytes: every reader either takes a file
// whole, with exactly the records of its kind, or refuses it with a reason
// and hands on nothing. A library file taken reads back to the same bytes;
// a default library is either read, or set aside unchanged before a new one
// is written in its place, and what is written is a whole library, an
// emptied one too.
//
// Input: byte 0 chooses the reader (program, bank, data, library file,
// FX preset, FX preset bank, default library); the rest is the file.

#include "FuzzSupport.h"
#include "library/DefaultLibrary.h"
#include "library/FileMan.h"
#include "library/FxPresetFiles.h"
#include "library/LibraryFile.h"
#include "library/LibraryStore.h"
#include "library/ProgramFiles.h"

namespace
{
void checkRecords (const ProgramFiles::Records& read, size_t wholeSize)
{
    if (read.problem.isEmpty())
        FuzzSupport::require (read.records.getSize() == wholeSize, "a file taken gives every record of its kind");
    else
        FuzzSupport::require (read.records.isEmpty(), "a refused file gives no record");
}

void checkLibraryFile (const juce::MemoryBlock& file)
{
    const auto read = LibraryFile::readLibrary (file);
    if (! read.ok())
    {
        FuzzSupport::require (read.records.isEmpty(), "a refused library gives no record");
        return;
    }

    FuzzSupport::require (read.records.getSize() % 316 == 0, "whole records");
    FuzzSupport::require (read.records.getSize() + 26 == file.getSize(), "head, records and tail are the whole file");
    if (! read.records.isEmpty())
        FuzzSupport::require (LibraryFile::fileImage (read.records) == file, "a library taken is written back the same");
}

void checkDefaultLibrary (const juce::MemoryBlock& content)
{
    const auto file = FileMan::DefaultObjectLib();
    FileMan::SettingsFolder().deleteRecursively();
    FileMan::SettingsFolder().createDirectory();
    file.replaceWithData (content.getData(), content.getSize());

    const auto onDisk = DefaultLibrary::read (file);
    LibraryStore store;
    if (onDisk.state == DefaultLibrary::OnDisk::State::library)
        store.loadDefaultLibrary (onDisk.bytes, onDisk.stamp);

    juce::MemoryBlock mine (316, true);
    mine.copyFrom ("Fuzzed one", 0, 10);
    store.addItem ("Fuzzed one", mine);
    const auto outcome = store.saveDefaultLibrary (file);
    FuzzSupport::require (outcome.written, "a library the store holds is written");

    if (onDisk.state == DefaultLibrary::OnDisk::State::unreadable)
    {
        juce::MemoryBlock kept;
        outcome.setAsideAs.loadFileAsData (kept);
        FuzzSupport::require (kept == content, "an unreadable file is kept as it was");
    }

    juce::MemoryBlock written;
    file.loadFileAsData (written);
    const auto back = LibraryFile::readLibrary (written);
    FuzzSupport::require (back.ok() && back.records.getSize() == (size_t) store.LIB.count() * 316,
                          "the default library written is a whole library of what the store holds");

    // Every program deleted: the library is written empty, and stays so.
    store.clear();
    FuzzSupport::require (store.saveDefaultLibrary (file).written, "a library emptied is written");
    juce::MemoryBlock writtenEmpty;
    file.loadFileAsData (writtenEmpty);
    const auto emptied = LibraryFile::readLibrary (writtenEmpty);
    FuzzSupport::require (emptied.ok() && emptied.records.isEmpty(), "the emptied default library is a library of no program");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::initialise();

    if (size == 0 || size > 120000)
        return 0;

    const juce::MemoryBlock file (data + 1, size - 1);

    switch (data[0] % 7)
    {
        case 0:  checkRecords (ProgramFiles::readProgram (file), 316); break;
        case 1:  checkRecords (ProgramFiles::readBank (file), 31600); break;
        case 2:  checkRecords (ProgramFiles::readData (file), 94800); break;
        case 3:  checkLibraryFile (file); break;
        case 4:
        case 5:
        {
            const auto kind = data[0] % 7 == 4 ? FxPresetFiles::Kind::program : FxPresetFiles::Kind::bank;
            const auto blob = FxPresetFiles::extract (kind, file);
            if (blob.problem.isEmpty())
                FuzzSupport::require (blob.state.getSize() >= FxPresetFiles::minimumStateSize (kind), "a preset taken restores something");
            else
                FuzzSupport::require (blob.state.isEmpty(), "a refused preset gives nothing");
            break;
        }
        default: checkDefaultLibrary (file); break;
    }
    return 0;
}
