// Construction and destruction of the controller state, in the order the
// rest of the engine relies on: files before ports on the way in, files
// before closing the ports on the way out.

#include "engine/MidiCntrState.h"

#include "engine/HostKind.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"

MidiCntrState::MidiCntrState()
{
    using namespace IniBlockLayout;

    editBuffer.set_PAR_Voice();

    // Named in full: the audio block size member is called blockSize too.
    IniBlock.setSize ((size_t) IniBlockLayout::blockSize, true);
    ReadWriteIni (0);

    {
        const juce::ScopedLock sl (stateLock);

        neoModel = readByte (IniBlock, model) != 0;
        editBuffer.setModel (neoModel);

        const int channel = readByte (IniBlock, IniBlockLayout::midiChannel);
        midiChannel = (channel >= 1 && channel <= 16) ? channel : 1;
        writeByte (IniBlock, IniBlockLayout::midiChannel, midiChannel);
    }

    instrumentBank = std::make_unique<Bank_Program> (juce::String(), neoModel);
    LoadInstrumentData();

    pluginBank = std::make_unique<Bank_Program> ("Program Bank", neoModel);
    pluginBank->PreloadFactoryData_ToBank();

    guiUpdateQueue.ensureStorageAllocated (guiUpdateRoom);
    portManager = std::make_unique<MIDI_PORTS_Control>();
    ReadWritePorts (0);

    const juce::ScopedLock sl (stateLock);

    clockOn = readByte (IniBlock, IniBlockLayout::clockOn) == 1 ? 1 : 0;
    pcAutomation = readByte (IniBlock, IniBlockLayout::pcAutomation) == 1 ? 1 : 0;

    if (readInt32 (IniBlock, latencyMarker) != latencyMarkerValue)
    {
        writeInt32 (IniBlock, latencyMarker, latencyMarkerValue);

        for (int i = 0; i < userDelayCount; ++i)
            writeInt32 (IniBlock, IniBlockLayout::userDelays + 4 * i, 0);

        writeInt32 (IniBlock, latencyPreset, 402);
        writeInt32 (IniBlock, userDelay, 0);
    }

    userDelays.clearQuick();

    for (int i = 0; i < userDelayCount; ++i)
        userDelays.add (readInt32 (IniBlock, IniBlockLayout::userDelays + 4 * i));

    userDelays.add (readInt32 (IniBlock, userDelay));
    latencyMode = 0;

    const auto host = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
    hostResizeNotice = hostResizesItself (host.getFullPathName()) ? 0 : 1;

    // What construction made of the files (the channel and latency defaults
    // filled in) is what this instance counts as unchanged.
    RememberFilesAsRead();
}

MidiCntrState::~MidiCntrState()
{
    stopTimer();
    answerWatch.close();

    // Hosts make short-lived instances (scans, validation, previews) that
    // may outlive the user's own: one that read the files before the user's
    // instance wrote newer ones must not put its old copies back. So each
    // file is written here only when this instance changed it since it was
    // read or last written, or when the file on disk is missing or unusable.
    if (SettingsNeedWriting())
        ReadWriteIni (1);

    if (InstrumentDataNeedsWriting())
        SaveInstrumentData();

    // The input's callbacks reach the port manager through portManager, and
    // reset() clears the pointer before the port manager is deleted: so the
    // inputs are stopped first, while the pointer still holds.
    if (portManager != nullptr)
        portManager->closeAllInputs();

    portManager.reset();
}
