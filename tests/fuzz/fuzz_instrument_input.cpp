// Bytes from the instrument's input port into the controller state, cut into
// packets and assembled into messages the way an input port does (SysEx
// across packets, running status, real-time bytes in between), so that long
// and broken SysEx, stray data bytes and every channel message reach the
// dispatcher, the bank-receive loop and the queues.
//
// Input: byte 0 chooses the packet size (bits 0-5, plus one) and whether a
// bank receive is started (bit 6) or stopped (bit 7) first; the rest is the
// wire.

#include "FuzzSupport.h"
#include "engine/MidiCntrState.h"

#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

namespace
{
struct Window final : stateListener
{
    void Update_GUI_asyn() override {}
};

MidiCntrState& engine()
{
    static MidiCntrState* state = []
    {
        FuzzSupport::initialise();
        auto* s = new MidiCntrState();   // lives for the whole run
        static Window window;
        s->addStateListener (&window);
        return s;
    }();
    return *state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& state = engine();

    if (size == 0)
        return 0;

    const int packet = (data[0] & 0x3F) + 1;

    if ((data[0] & 0x40) != 0)
        state.Start_BANK_RECEIVE (1000 + (int) (size % 5));   // 1003 all, 1004 counts as all too
    if ((data[0] & 0x80) != 0)
        state.Stop_BANK_RECEIVE();

    // Each input starts with nothing half collected.
    state.sysexAccumulator.clearQuick();
    juce::MidiDataConcatenator wire (4096);

    for (size_t at = 1; at < size; at += (size_t) packet)
    {
        const auto n = juce::jmin ((size_t) packet, size - at);
        wire.pushMidiData (data + at, (int) n, 0.0, static_cast<juce::MidiInput*> (nullptr), state);
    }

    // The readers of the three queues, as the window, the processor and the
    // block callback drain them.
    const auto codes = state.TakeGuiUpdates();
    juce::Array<int> ids, values;
    state.TakeParamChanges (ids, values);
    const auto notes = state.TakeHostMidi();

    FuzzSupport::require (ids.size() == values.size(), "parameter queue pairs");
    FuzzSupport::require (notes.getNumEvents() <= HostNoteQueue::capacity + 16 * 128, "host queue bound");
    FuzzSupport::require (state.midiChannel >= 1 && state.midiChannel <= 16, "channel 1-16");
    FuzzSupport::require (state.instrumentBank->data.size() == kBankDataSize, "bank of 300 records");
    (void) codes;
    return 0;
}
