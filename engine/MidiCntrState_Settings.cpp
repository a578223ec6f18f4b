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

    const bool written = SettingsFiles::readWriteIni (mode, block, SettingsFile());

    const juce::ScopedLock sl (stateLock);

    if (mode == 0)
    {
        // A damaged or hand-made file may hold any window size; the editor
        // would draw a picture of that size before it could limit itself.
        using Shell = QuorelAudioProcessorEditor;
        SettingsFiles::holdWindowSize (block, Shell::minWidth, Shell::maxWidth, Shell::minHeight, Shell::maxHeight (maxEditScale));
        IniBlock = block;
    }
    else if (written)
        savedIniBlock = std::move (block);
}

bool MidiCntrState::SettingsNeedWriting() const
{
    const auto file = SettingsFile();

    if (! file.existsAsFile() || file.getSize() < IniBlockLayout::blockSize)
        return true;

    const juce::ScopedLock sl (stateLock);
    return IniBlock != savedIniBlock;
}

bool MidiCntrState::InstrumentDataNeedsWriting() const
{
    const auto file = FileMan::DataFile (neoModel);

    if (! file.existsAsFile() || ! SettingsFiles::isInstrumentDataSize ((size_t) file.getSize()))
        return true;

    const juce::ScopedLock sl (stateLock);
    return instrumentBank != nullptr && instrumentBank->data != savedInstrumentData;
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

    if (SettingsFiles::isInstrumentDataSize (file.getSize()))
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
    }
}
