/*
 * Changes engine settings by updating the live field and its copy in IniBlock under one hold of
 * stateLock, so code taking that lock finds the two in agreement. PollAndSave runs after the
 * setters to write the settings file, while ChoosePort records the name under the lock and then
 * works on the device without it.
 */
#include "window/SettingsCommands.h"

#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"

namespace SettingsCommands
{
void SetClock (MidiCntrState& state, bool on)
{
    const juce::ScopedLock sl (state.stateLock);
    state.clockOn = on ? 1 : 0;
    IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::clockOn, on ? 1 : 0);
}

void SetProgramChangeAutomation (MidiCntrState& state, bool on)
{
    const juce::ScopedLock sl (state.stateLock);
    state.pcAutomation = on ? 1 : 0;
    IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::pcAutomation, on ? 1 : 0);
}

bool SetChannel (MidiCntrState& state, int channel)
{
    const juce::ScopedLock sl (state.stateLock);
    // Tested under the lock: 17, or the current channel again, returns before the block or the
    // channel-change code is touched.
    if (channel < 1 || channel > 16 || channel == state.midiChannel)
        return false;

    state.midiChannel = channel;
    IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::midiChannel, channel);
    // Runs after the new channel is stored and with stateLock still held.
    state.Internal_CHANNEL_Change();
    return true;
}

void SetLatency (MidiCntrState& state, int preset, const juce::Array<int>& delays)
{
    const juce::ScopedLock sl (state.stateLock);
    state.latencyMode = preset;
    state.userDelays = delays;

    using namespace IniBlockLayout;
    writeInt32 (state.IniBlock, latencyMarker, latencyMarkerValue);
    // Here userDelays is the offset in the block, not the array in state; entry i lies 4 * i bytes
    // after it.
    for (int i = 0; i < userDelayCount; ++i)
        writeInt32 (state.IniBlock, userDelays + 4 * i, delays[i]);   // 0 for a missing entry
    writeInt32 (state.IniBlock, latencyPreset, preset);
    // The value after the loop's last one has its own field, so a full array holds userDelayCount
    // + 1 entries.
    writeInt32 (state.IniBlock, userDelay, delays[userDelayCount]);
}

void PollAndSave (MidiCntrState& state)
{
    state.getPOLL();
    state.ReadWriteIni (1);
}

bool ChoosePort (MidiCntrState& state, bool isInput, const juce::String& name)
{
    const int entry = isInput ? 0 : 1;
    {
        const juce::ScopedLock sl (state.stateLock);
        // Padding keeps the positions fixed: an output chosen on an empty list must land at 1,
        // leaving "NONE" for the input at 0.
        while (state.portStrings.size() <= entry)
            state.portStrings.add ("NONE");
        state.portStrings.set (entry, name);
    }

    // The name is already recorded, so the choice survives without a port manager.
    if (state.portManager == nullptr)
        return false;

    // From here on no lock of ours is held: closing an input waits for its
    // callback, which takes stateLock itself.
    auto& ports = *state.portManager;
    if (isInput ? ports.inOpen : ports.outOpen.load())
        ports.closeDevice (isInput, isInput ? ports.inIndex : ports.outIndex);

    if (name != "NONE")
    {
        ports.updateDeviceList (isInput);
        const int index = ports.findDevice (isInput, name);
        if (index >= 0)
            state.open_Device (isInput, index);
    }

    return isInput ? ports.inOpen : ports.outOpen.load();
}
} // namespace SettingsCommands
