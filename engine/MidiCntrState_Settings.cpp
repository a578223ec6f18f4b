// The controller state's files: the settings block, the port file and the
// instrument data file of the model in use.

#include "engine/MidiCntrState.h"

#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/PluginEditor.h"
#include "engine/SettingsFiles.h"
#include "library/FileMan.h"

juce::File MidiCntrState::SettingsFile()
{
    return FileMan::SettingsFolderFile ("RavuZIDU_plugst.dat");
}

// The file is read and written on a copy of the block, outside stateLock, so
// that the audio and MIDI input threads never wait for the disk. The copy is
// safe: every change of a settings byte is made under stateLock, so the copy
// is one consistent block; a change made after it was taken differs from
// what was written, so it reaches the file at the next write, at the latest
// at destruction. settingsFileLock keeps the file operations of this instance
// in order, so a later write always carries a later block. Reading replaces
// the block whole; it runs at construction, before any port is open, so no
// other thread changes the block meanwhile.
void MidiCntrState::ReadWriteIni (int mode)
{
    const juce::ScopedLock fileLock (settingsFileLock);
    juce::MemoryBlock block;

    {
        const juce::ScopedLock sl (stateLock);
        block = IniBlock;
    }

    const auto file = SettingsFile();
    const bool wasWhole = mode == 0 && file.existsAsFile() && file.getSize() >= IniBlockLayout::blockSize;
    const bool written = SettingsFiles::readWriteIni (mode, block, file);

    const juce::ScopedLock sl (stateLock);

    if (mode == 0)
    {
        settingsFileWhole = wasWhole || written;   // a missing file was written with the defaults
        // A damaged or hand-made file may hold any window size; the editor
        // would draw a picture of that size before it could limit itself.
        using Shell = QuorelAudioProcessorEditor;
        SettingsFiles::holdWindowSize (block, Shell::minWidth, Shell::maxWidth, Shell::minHeight, Shell::maxHeight (maxEditScale));
        IniBlock = block;
    }
    else if (written)
    {
        savedIniBlock = std::move (block);
        settingsFileWhole = true;
    }
}

bool MidiCntrState::SettingsNeedWriting() const
{
    {
        const juce::ScopedLock sl (stateLock);
        if (IniBlock != savedIniBlock)
            return true;
        if (settingsFileWhole)
            return false;
    }
    // Missing or short when this instance read it: another instance may have
    // written it since, and then it stays.
    const auto file = SettingsFile();
    return ! file.existsAsFile() || file.getSize() < IniBlockLayout::blockSize;
}

bool MidiCntrState::InstrumentDataNeedsWriting() const
{
    {
        const juce::ScopedLock sl (stateLock);
        if (instrumentBank != nullptr && instrumentBank->data != savedInstrumentData)
            return true;
        if (instrumentDataFileWhole)
            return false;
    }
    const auto file = FileMan::DataFile (neoModel);
    return ! file.existsAsFile() || ! SettingsFiles::isInstrumentDataSize ((size_t) file.getSize());
}

void MidiCntrState::RememberFilesAsRead()
{
    const juce::ScopedLock sl (stateLock);
    savedIniBlock = IniBlock;

    if (instrumentBank != nullptr)
        savedInstrumentData = instrumentBank->data;
}

void MidiCntrState::INI_Defaults()
{
    const juce::ScopedLock sl (stateLock);
    SettingsFiles::iniDefaults (IniBlock);
}

void MidiCntrState::ReadWritePorts (int mode)
{
    int pieces = 0;

    if (portManager != nullptr)
    {
        const juce::ScopedLock sl (portManager->portLock);
        pieces = portManager->smallSysexPieces;
    }

    SettingsFiles::readWritePorts (mode, portStrings, pieces, FileMan::MidiPortsFile());

    if (portManager != nullptr)
    {
        const juce::ScopedLock sl (portManager->portLock);
        portManager->smallSysexPieces = pieces;
    }
}

void MidiCntrState::SavePortStrings()
{
    int pieces = 0;

    if (portManager != nullptr)
    {
        const juce::ScopedLock sl (portManager->portLock);
        pieces = portManager->smallSysexPieces;
    }

    SettingsFiles::savePortStrings (portStrings, pieces, FileMan::MidiPortsFile());
}

juce::MemoryBlock MidiCntrState::OpenFileM (const juce::File& file)
{
    return SettingsFiles::loadWholeFile (file);
}

void MidiCntrState::SaveFiles (juce::MemoryBlock& data, const juce::File& file)
{
    SettingsFiles::saveWholeFile (data, file);
}

void MidiCntrState::LoadInstrumentData()
{
    const auto file = OpenFileM (FileMan::DataFile (neoModel));

    const juce::ScopedLock sl (stateLock);

    if (instrumentBank == nullptr)
        instrumentBank = std::make_unique<Bank_Program> (juce::String(), neoModel);

    instrumentDataFileWhole = SettingsFiles::isInstrumentDataSize (file.getSize());
    if (instrumentDataFileWhole)
        instrumentBank->data = ByteArray (static_cast<const unsigned char*> (file.getData()), kBankDataSize);
    else
        instrumentBank->PreloadFactoryData_ToBank();
}

void MidiCntrState::SaveInstrumentData()
{
    juce::MemoryBlock bytes;
    ByteArray saved;

    {
        const juce::ScopedLock sl (stateLock);

        if (instrumentBank != nullptr)
        {
            saved = instrumentBank->data;
            bytes.append (saved.getRawDataPointer(), (size_t) saved.size());
        }
    }

    if (SettingsFiles::saveWholeFile (bytes, FileMan::DataFile (neoModel)))
    {
        const juce::ScopedLock sl (stateLock);
        savedInstrumentData = std::move (saved);
        instrumentDataFileWhole = true;
    }
}
