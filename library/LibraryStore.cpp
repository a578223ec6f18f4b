#include "library/LibraryStore.h"

#include "engine/SafeFileWriter.h"
#include "library/DefaultLibrary.h"
#include "library/DefaultLibraryMerge.h"
#include "library/LibraryFile.h"
#include "model/ProgramName.h"
#include "model/QMXProgBank.h"

void LibraryStore::m_DistributeData (const juce::MemoryBlock& data, int offset)
{
    m_Lib.clear();

    if (offset < 0 || (size_t) offset >= data.getSize())
        return;

    m_Lib.addNew (static_cast<const char*> (data.getData()) + offset, data.getSize() - (size_t) offset);
}

void LibraryStore::Add_From_File_Bank (const Bank_Program& bank, int first, int count)
{
    m_Lib.clear();
    for (int n = first; n < first + count; ++n)
        m_Lib.ADD_ITEM (bank.GetDataM (n));
}

bool LibraryStore::isFull() const noexcept
{
    return LIB.count() >= LibraryFile::maxRecords;
}

bool LibraryStore::from_m_Lib_to_LIB (bool append)
{
    refusedAtLimit = 0;
    if (m_Lib.isEmpty())
        return false;

    if (! append)
        LIB.clear();

    const int taken = juce::jmin (m_Lib.count(), LibraryFile::maxRecords - LIB.count());
    refusedAtLimit = m_Lib.count() - taken;

    if (taken <= 0)
        return false;

    LIB.appendRecords (m_Lib.bytes().getData(), (size_t) taken * (size_t) kProgramRecordSize);
    modified = true;
    recount();
    return true;
}

int LibraryStore::addItem (const juce::String& name, const juce::MemoryBlock& record)
{
    refusedAtLimit = 0;
    if (record.getSize() != (size_t) kProgramRecordSize)
        return -1;

    ByteArray candidate (static_cast<const unsigned char*> (record.getData()), kProgramRecordSize);
    writeProgramName (candidate, 0, name);

    if (LIB.contains (candidate.getRawDataPointer()))
        return -1;

    if (isFull())
    {
        refusedAtLimit = 1;
        return -1;
    }

    LIB.appendRecords (candidate.getRawDataPointer(), (size_t) candidate.size());
    modified = true;
    recount();
    return LIB.count() - 1;
}

void LibraryStore::removeRecord (int index)
{
    if (LIB.record (index) == nullptr)
        return;

    LIB.removeRecord (index);
    modified = true;
    recount();
}

void LibraryStore::renameRecord (int index, const juce::String& name, int category)
{
    if (LIB.record (index) == nullptr)
        return;

    LIB.renameRecord (index, name, category);
    modified = true;
    recount();
}

void LibraryStore::clear()
{
    if (! LIB.isEmpty())
        modified = true;
    LIB.clear();
    recount();
}

void LibraryStore::recount()
{
    counts.fill (0);
    for (int i = 0; i < LIB.count(); ++i)
        ++counts[(size_t) LIB.category (i)];
}

juce::Result LibraryStore::Save_Library_File (const juce::File& file) const
{
    if (LIB.isEmpty())
        return juce::Result::fail ("the library holds no program");

    return SafeFileWriter::tryReplace (file, [this] (juce::OutputStream& out)
    {
        return LibraryFile::writeImage (out, { &LIB.bytes() });
    });
}

bool LibraryStore::loadDefaultLibrary (const juce::MemoryBlock& fileBytes, DefaultLibrary::Stamp readFrom)
{
    loadedStamp = readFrom;
    loadedFromDefault.clear();

    const auto records = LibraryFile::defaultLibraryRecords (fileBytes);
    loadedFromDefault.appendRecords (records.data, records.size);

    if (loadedFromDefault.isEmpty())
        return false;

    LIB = loadedFromDefault;
    modified = false;
    recount();
    return true;
}

LibraryStore::DefaultWrite LibraryStore::saveDefaultLibrary (const juce::File& file, int lockWaitMs)
{
    DefaultWrite outcome;
    if (! modified)
        return outcome;

    // From the read to the rename nobody else changes the file: otherwise
    // two instances closing together each merge the file as it was before
    // either wrote, and the second rename drops what the first added.
    const DefaultLibrary::ChangeLock lock (file, lockWaitMs);
    if (! lock.mayChange())
    {
        outcome.problem = lock.problem;
        return outcome;
    }

    // Only now is any temporary file of the library's own kind a leftover
    // rather than another instance's write under way.
    if (lock.state() == DefaultLibrary::ChangeLock::State::held)
        DefaultLibrary::removeLeftovers (file);

    // This store's list (without what others deleted meanwhile), then what
    // others added as far as the limit allows; the rest of their additions
    // is kept beside.
    Lib_Prog_Obj kept, added, notAdded;
    const Lib_Prog_Obj* mine = &LIB;

    // Still the file this store read: nobody added anything, and reading a
    // large library again would only take longer.
    const bool unchangedSinceRead = loadedStamp.known() && DefaultLibrary::stampOf (file) == loadedStamp;
    DefaultLibrary::OnDisk onDisk;
    if (! unchangedSinceRead)
        onDisk = DefaultLibrary::read (file);

    if (onDisk.state == DefaultLibrary::OnDisk::State::unreadable)
    {
        // Perhaps a library from before the limit, or a file put there by
        // hand: whatever it holds, it is kept. A link stays where it is.
        outcome.setAsideAs = DefaultLibrary::setAside (file, DefaultLibrary::setAsideLabel());
        if (outcome.setAsideAs == juce::File())
        {
            outcome.problem = "the file in its place cannot be read (" + onDisk.problem + ") and "
                            + (onDisk.link ? "a link is left as it is" : "could not be set aside");
            return outcome;
        }
    }
    else if (onDisk.state == DefaultLibrary::OnDisk::State::library)
    {
        const auto records = LibraryFile::defaultLibraryRecords (onDisk.bytes);
        if (DefaultLibrary::withoutDeletedElsewhere (LIB, loadedFromDefault, records, kept) > 0)
            mine = &kept;

        added.addNew (records.data, records.size, [this] (const unsigned char* r)
        {
            return loadedFromDefault.contains (r) || LIB.contains (r);
        });

        if (const int room = juce::jmax (0, LibraryFile::maxRecords - mine->count()); added.count() > room)
        {
            notAdded.appendRecords (added.record (room), (size_t) (added.count() - room) * (size_t) kProgramRecordSize);
            added.keepFirst (room);
        }
    }

    // A library the musician emptied is written empty, or the programs
    // deleted one by one would all be back in the next session. With no
    // library there (none yet, or an unreadable one just set aside) there
    // is nothing to empty.
    const bool libraryThere = unchangedSinceRead || onDisk.state == DefaultLibrary::OnDisk::State::library;
    if (mine->isEmpty() && added.isEmpty() && ! libraryThere)
    {
        modified = false;
        return outcome;
    }

    if (! notAdded.isEmpty())
    {
        outcome.notAdded = notAdded.count();
        outcome.notAddedFile = DefaultLibrary::freeNameBeside (file, DefaultLibrary::notAddedLabel());
        const auto kept = SafeFileWriter::tryReplaceWithData (outcome.notAddedFile, LibraryFile::fileImage (notAdded.bytes()));
        if (kept.failed())
        {
            outcome.problem = "the programs that did not fit could not be kept: " + kept.getErrorMessage();
            return outcome;
        }
    }

    const auto written = SafeFileWriter::tryReplace (file, [mine, &added] (juce::OutputStream& out)
    {
        return LibraryFile::writeImage (out, { &mine->bytes(), &added.bytes() }, LibraryFile::WhenEmpty::tagsOnly);
    });
    if (written.failed())
    {
        outcome.problem = written.getErrorMessage();
        return outcome;
    }

    // The store holds what it wrote, and takes it as read: a later write
    // neither deletes what others added nor brings back what they deleted.
    if (mine != &LIB)
        LIB = std::move (kept);
    LIB.appendAll (added);
    loadedFromDefault = LIB;
    loadedStamp = {};   // another instance may replace it at any moment now
    recount();
    modified = false;
    outcome.written = true;
    return outcome;
}
