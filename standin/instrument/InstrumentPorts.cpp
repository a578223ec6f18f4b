#include "InstrumentPorts.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace instrument_sim
{
namespace
{
// The writer's side of a serial line: each write returns once all but the
// driver's buffer of it is on the wire. Shared with the port, so a write in
// progress outlives these ports.
struct WirePacer
{
    using Clock = std::chrono::steady_clock;

    double bytesPerSecond = 0.0;
    static constexpr double driverBufferBytes = 32.0;

    std::mutex lock;
    Clock::time_point freeAt {};

    void write (size_t byteCount)
    {
        if (bytesPerSecond <= 0.0)
            return;

        Clock::time_point until;
        {
            std::lock_guard<std::mutex> g (lock);
            const auto seconds = [this] (double bytes)
            {
                return std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (bytes / bytesPerSecond));
            };
            freeAt = std::max (Clock::now(), freeAt) + seconds ((double) byteCount);
            until = freeAt - seconds (driverBufferBytes);
        }
        std::this_thread::sleep_until (until);
    }
};

VirtualMidi::Sink::Pacer pacerFor (SimulatedInstrument& instrument, bool paced)
{
    if (! paced || instrument.link().settings().bytesPerSecond <= 0.0)
        return {};

    auto pacer = std::make_shared<WirePacer>();
    pacer->bytesPerSecond = instrument.link().settings().bytesPerSecond;
    return [pacer] (size_t byteCount) { pacer->write (byteCount); };
}
} // namespace

InstrumentPorts::InstrumentPorts (SimulatedInstrument& i, bool neoNames, bool pacedWrites, Tap t)
    : instrument (i),
      tap (std::move (t)),
      keyboardPort (keyboardPortName (neoNames)),
      soundPort (soundPortName (neoNames), [this] (const VirtualMidi::Packet& packet)
                 {
                     if (tap)
                         tap (true, packet);
                     instrument.receive (packet);
                 },
                 pacerFor (i, pacedWrites))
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
