// How far the open output is behind: what a sender that must not outrun the
// link (a bank transmit over a 5-pin cable) asks before its next message.

#include "engine/MIDI_PORTS_Control.h"

int MIDI_PORTS_Control::pendingOutput()
{
    const juce::ScopedLock sl (portLock);
    auto* output = openOutput();
    return output != nullptr ? output->getNumPending() : 0;
}
