// Opening the instrument's ports. Both operations run on one thread at a
// time (construction, the main window) and never under stateLock or
// portLock: opening or closing an input waits for its callback, which takes
// those locks itself.

#include "engine/MidiCntrState.h"

#include "engine/MIDI_PORTS_Control.h"

void MidiCntrState::open_Device (bool isInput, int index)
{
    if (portManager != nullptr)
        portManager->openDevice (isInput, index, *this);
}

void MidiCntrState::OpenStoredPorts()
{
    if (portManager == nullptr)
        return;

    auto& ports = *portManager;

    for (const bool isInput : { true, false })
    {
        const int found = ports.findDevice (isInput, portStrings[isInput ? 0 : 1]);

        if (isInput ? ports.inOpen : ports.outOpen.load())
            ports.closeDevice (isInput, isInput ? ports.inIndex : ports.outIndex);

        if (found >= 0)
        {
            ports.updateDeviceList (isInput);
            open_Device (isInput, found);
        }
    }
}
