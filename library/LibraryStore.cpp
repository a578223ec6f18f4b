#include "library/LibraryStore.h"

#include "engine/SafeFileWriter.h"
#include "library/BoundedFileRead.h"
#include "library/LibraryFile.h"
#include "model/ProgramName.h"
#include "model/QMXProgBank.h"

void LibraryStore::m_DistributeData (const juce::MemoryBlock& data, int offset)
{
    m_Lib.clear();

    if (offset < 0 || (size_t) offset >= data.getSize())
        return;

    const auto* bytes = static_cast<const unsigned char*> (data.getData()) + offset;
    const auto remaining = data.getSize() - (size_t) offset;

    for (size_t at = 0; at + (size_t) kProgramRecordSize <= remaining; at += (size_t) kProgramRecordSize)
        m_Lib.ADD_ITEM (bytes + at, (size_t) kProgramRecordSize);
}

void LibraryStore::Add_From_File_Bank (const Bank_Program& bank, int first, int count)
{
    m_Lib.clear();
    for (int n = first; n < first + count; ++n)
        m_Lib.ADD_ITEM (bank.GetDataM (n));
}

bool LibraryStore::from_m_Lib_to_LIB (bool append)
{
    if (m_Lib.isEmpty())
        return false;

    if (! append)
        LIB.clear();

    LIB.appendAll (m_Lib);
    modified = true;
    recount();
    return true;
}

int LibraryStore::addItem (const juce::String& name, const juce::MemoryBlock& record)
{
    if (record.getSize() != (size_t) kProgramRecordSize)
        return -1;

    ByteArray candidate (static_cast<const unsigned char*> (record.getData()), kProgramRecordSize);
    writeProgramName (candidate, 0, name);

    if (! LIB.ADD_ITEM (candidate.getRawDataPointer(), (size_t) candidate.size()))
        return -1;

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

bool LibraryStore::Save_Library_File (const juce::File& file) const
{
    if (LIB.isEmpty())
        return false;

    return SafeFileWriter::replaceWithData (file, LibraryFile::fileImage (LIB.bytes()));
}

bool LibraryStore::loadDefaultLibrary (const juce::MemoryBlock& fileBytes)
{
    const auto records = LibraryFile::defaultLibraryRecords (fileBytes);
    loadedFromDefault.clear();
    loadedFromDefault.appendRecords (records.getData(), records.getSize());

    if (loadedFromDefault.isEmpty())
        return false;

    LIB = loadedFromDefault;
    modified = false;
    recount();
    return true;
}

bool LibraryStore::saveDefaultLibrary (const juce::File& file)
{
    if (! modified)
        return false;

    Lib_Prog_Obj merged (LIB);
    const auto onDisk = BoundedFileRead::read (file, LibraryFile::maxFileSize);

    if (onDisk.ok())
    {
        const auto records = LibraryFile::defaultLibraryRecords (onDisk.bytes);
        const auto* bytes = static_cast<const unsigned char*> (records.getData());

        for (size_t at = 0; at + (size_t) kProgramRecordSize <= records.getSize(); at += (size_t) kProgramRecordSize)
            if (! loadedFromDefault.contains (bytes + at) && ! merged.contains (bytes + at))
                merged.appendRecords (bytes + at, (size_t) kProgramRecordSize);
    }

    if (merged.isEmpty())
        return false;

    if (! SafeFileWriter::replaceWithData (file, LibraryFile::fileImage (merged.bytes())))
        return false;

    loadedFromDefault = merged;
    modified = false;
    return true;
}
