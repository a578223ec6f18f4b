#pragma once

// Plugs a simulated instrument into the virtual MIDI ports under the names a
// real one has, so that the plug-in finds and opens it as it would over USB:
// the instrument's "KBD/KNOB" port carries what it plays and answers, its
// "SOUND" port takes what the plug-in sends.

#include "SimulatedInstrument.h"
#include "VirtualMidiHub.h"

#include <functional>
#include <string>

namespace instrument_sim
{
class InstrumentPorts
{
public:
    // With pacedWrites the plug-in's writes to the "SOUND" port take the
    // link's time, as a serial driver with a small buffer makes them: a
    // sender then sees on its own output when the bytes have left.
    // The tap sees every packet on the two ports (towardsInstrument: from
    // the plug-in's output), on the thread that carries it; for hosts that log.
    using Tap = std::function<void (bool towardsInstrument, const Bytes& packet)>;

    explicit InstrumentPorts (SimulatedInstrument& instrument, bool neoNames = true, bool pacedWrites = false,
                              Tap tap = {});
    // The ports vanish, as when the cable is pulled.
    ~InstrumentPorts();

    InstrumentPorts (const InstrumentPorts&) = delete;
    InstrumentPorts& operator= (const InstrumentPorts&) = delete;

    // "RavuZIDU KBD/KNOB" / "DediROVE ZOV KBD/KNOB": the plug-in's input.
    static std::string keyboardPortName (bool neoNames);
    // "RavuZIDU SOUND" / "DediROVE ZOV SOUND": the plug-in's output.
    static std::string soundPortName (bool neoNames);

private:
    SimulatedInstrument& instrument;
    Tap tap;
    VirtualMidi::Source keyboardPort;
    VirtualMidi::Sink soundPort;
};
} // namespace instrument_sim
