#include "InstrumentPorts.h"

namespace instrument_sim
{
InstrumentPorts::InstrumentPorts (SimulatedInstrument& i, bool neoNames, Tap t)
    : instrument (i),
      tap (std::move (t)),
      keyboardPort (keyboardPortName (neoNames)),
      soundPort (soundPortName (neoNames), [this] (const VirtualMidi::Packet& packet)
      {
          if (tap)
              tap (true, packet);
          instrument.receive (packet);
      })
{
    instrument.connect ([this] (const Bytes& message)
    {
        if (tap)
            tap (false, message);
        keyboardPort.send (message);
    });
}

InstrumentPorts::~InstrumentPorts()
{
    // Nothing more goes to the port once this returns; the sound port's
    // destructor then waits for a delivery in progress.
    instrument.disconnect();
}

std::string InstrumentPorts::keyboardPortName (bool neoNames)
{
    return neoNames ? "DediROVE ZOV KBD/KNOB" : "RavuZIDU KBD/KNOB";
}

std::string InstrumentPorts::soundPortName (bool neoNames)
{
    return neoNames ? "DediROVE ZOV SOUND" : "RavuZIDU SOUND";
}
} // namespace instrument_sim
