// The controller state's files: the settings block, the port file and the
// instrument data file of the model in use.

#include "engine/MidiCntrState.h"

#include "engine/MIDI_PORTS_Control.h"
#include "engine/SettingsFiles.h"
#include "library/FileMan.h"

juce::File MidiCntrState::SettingsFile()
{
    return FileMan::SettingsFolderFile ("RavuZIDU_plugst.dat");
}

// The disk is read and written outside stateLock, on a copy of the block, so
// that the audio thread never waits for a flush to disk.
void MidiCntrState::ReadWriteIni (int mode)
{
    juce::MemoryBlock block;

    {
        const juce::ScopedLock sl (stateLock);
        block = IniBlock;
    }

    SettingsFiles::readWriteIni (mode, block, SettingsFile());

    if (mode == 0)
    {
        const juce::ScopedLock sl (stateLock);
        IniBlock = std::move (block);
    }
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

    {
        const juce::ScopedLock sl (stateLock);

        if (instrumentBank != nullptr)
            bytes.append (instrumentBank->data.getRawDataPointer(), (size_t) instrumentBank->data.size());
    }

    SettingsFiles::saveWholeFile (bytes, FileMan::DataFile (neoModel));
}
