#pragma once

// The program library in memory: `LIB`, the records in list order, and
// `m_Lib`, the staging block every import passes through (identical records
// removed) before it replaces or extends `LIB`. Plain data and rules; the
// list view shows it and the library page drives it.
//
// The default library "default_Lib.kklib" is shared by every instance of both
// editions. Writing it back applies this store's own changes to the file as
// it is then: what another instance added or deleted since this store read
// it stays so (see saveDefaultLibrary).

#include <juce_core/juce_core.h>
#include <array>

#include "library/DefaultLibrary.h"
#include "library/Lib_Prog_Obj.h"

class Bank_Program;

class LibraryStore
{
public:
    Lib_Prog_Obj LIB;
    Lib_Prog_Obj m_Lib;

    // ---- Staging ------------------------------------------------------------
    // m_Lib := the whole records of data from byte `offset` on, each once.
    void m_DistributeData (const juce::MemoryBlock& data, int offset);
    // m_Lib := programs first .. first + count - 1 of the bank, each once.
    // Callers hold the lock that guards the bank.
    void Add_From_File_Bank (const Bank_Program& bank, int first, int count);

    // ---- Changes to LIB -----------------------------------------------------
    // LIB never grows past LibraryFile::maxRecords: what would carry it
    // further is not added, and refusedAtLimit says how many programs that
    // were (0 when everything was added).

    // Replaces (append false) or extends LIB with m_Lib, in order, as far as
    // the limit allows; nothing when m_Lib is empty. m_Lib keeps its records.
    // True when LIB changed.
    bool from_m_Lib_to_LIB (bool append);
    // Names a copy of the record and appends it unless LIB holds an identical
    // record or is full. The index of the new record, or -1.
    int addItem (const juce::String& name, const juce::MemoryBlock& record);
    bool isFull() const noexcept;
    // Programs the last commit or addItem left out because LIB was full.
    int refusedAtLimit = 0;
    void removeRecord (int index);
    void renameRecord (int index, const juce::String& name, int category);
    void clear();

    // Records per category byte (every byte value has its entry).
    const std::array<int, 256>& categoryCounts() const noexcept { return counts; }
    void recount();

    // ---- Files -----------------------------------------------------------------
    // Writes LIB as a library file through the safe writer. An empty LIB
    // writes nothing (and fails). Ok when the file now holds LIB; otherwise
    // the reason.
    juce::Result Save_Library_File (const juce::File& file) const;

    // The default library's content becomes LIB (tail tag and short pieces
    // ignored, duplicates kept as stored). Remembers what was read, and the
    // file it was read from when its stamp is given, for the merge when it is
    // written back. False when the file held no record.
    bool loadDefaultLibrary (const juce::MemoryBlock& fileBytes, DefaultLibrary::Stamp readFrom = {});

    // What writing the default library back did.
    struct DefaultWrite
    {
        bool written = false;
        juce::String problem;      // why nothing was written although LIB changed
        juce::File setAsideAs;     // an unreadable file found in its place, kept under this name
        int notAdded = 0;          // programs another instance added that did not fit
        juce::File notAddedFile;   // the library file they are kept in

        explicit operator bool() const noexcept { return written; }
    };

    // Writes LIB back to the shared default library when it changed since it
    // was read, holding the change lock (DefaultLibrary::ChangeLock, waiting
    // at most lockWaitMs for another instance) from the read to the rename;
    // a lock that cannot be had (busy all the wait, or its file cannot be
    // made) writes nothing and says why. Only this store's own changes since
    // it read the file go to the file as it is now: records that another
    // instance deleted or renamed meanwhile and that LIB holds as it read
    // them are left out (DefaultLibrary::withoutDeletedElsewhere); records
    // that are in the file now but were not when this store read it
    // (another instance added them) and that LIB does not hold are appended,
    // so that nobody's additions are lost; records this store removed stay
    // removed. What would carry the file past the limit is written to a
    // library file of its own beside it instead. A file in its place that
    // cannot be read as a library is set aside first, never written over;
    // when it cannot be set aside (or is a link), nothing is written.
    // Nothing is written when LIB is unchanged. A library emptied in this
    // session is written empty (the two tags), so deleted programs stay
    // deleted, unless there is no library file to empty. What writes of the
    // file killed midway left beside it is removed. Once written, LIB is
    // what was written.
    DefaultWrite saveDefaultLibrary (const juce::File& file, int lockWaitMs = DefaultLibrary::ChangeLock::defaultWaitMs);

    // LIB differs from what was read from or last written to the default
    // library.
    bool modified = false;

private:
    Lib_Prog_Obj loadedFromDefault;
    DefaultLibrary::Stamp loadedStamp;
    std::array<int, 256> counts {};
};
