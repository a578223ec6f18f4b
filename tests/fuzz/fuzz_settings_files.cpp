// The settings file and the instrument data file as any bytes on disk: an
// engine built on them gets a usable settings block, a channel of 1-16 and a
// bank of 300 records, a window size the editor can open, and its
// destruction leaves files that the next engine reads the same way.
//
// Input: byte 0 chooses the file (even: settings, odd: the data file of the
// model the settings name); the rest is its content.

#include "FuzzSupport.h"
#include "engine/IniBlockLayout.h"
#include "engine/MidiCntrState.h"
#include "engine/PluginEditor.h"
#include "library/FileMan.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::initialise();

    if (size == 0 || size > 200000)
        return 0;

    FileMan::SettingsFolder().deleteRecursively();
    FileMan::SettingsFolder().createDirectory();

    const bool dataFile = (data[0] & 1) != 0;
    const auto target = dataFile ? FileMan::DataFile (true) : MidiCntrState::SettingsFile();
    target.replaceWithData (data + 1, size - 1);

    juce::MemoryBlock block;
    {
        MidiCntrState state;
        FuzzSupport::require (state.IniBlock.getSize() >= (size_t) IniBlockLayout::blockSize, "settings block of 400 bytes or more");
        FuzzSupport::require (state.midiChannel >= 1 && state.midiChannel <= 16, "channel 1-16");
        FuzzSupport::require (state.instrumentBank->data.size() == kBankDataSize, "bank of 300 records");
        FuzzSupport::require (state.portStrings.size() == 4, "four port entries");
        for (auto [offset, most] : { std::pair { IniBlockLayout::windowWidth, QuorelAudioProcessorEditor::maxWidth },
                                     std::pair { IniBlockLayout::windowHeight, QuorelAudioProcessorEditor::maxHeight (state.maxEditScale) } })
            FuzzSupport::require (IniBlockLayout::readInt32 (state.IniBlock, offset) <= most, "a window size the editor can open");
        block = state.IniBlock;
    }

    {
        MidiCntrState again;
        FuzzSupport::require (again.IniBlock == block, "the next engine reads the same settings");
    }
    return 0;
}
