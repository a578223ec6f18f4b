#pragma once

// The peers' side of the virtual MIDI ports: devices that a test or the
// simulated instrument creates and plays, and that the product lists and
// opens as if they were USB MIDI ports.
//
// A Source is a device the product reads from (an instrument's "KBD/KNOB"
// port); a Sink is a device the product writes to (its "SOUND" port). A device
// appears when the object is made and vanishes when it is destroyed; the
// product's ports opened on it stay valid but carry nothing more, as with an
// unplugged cable. Each open input of the product and each sink has a thread
// of its own that delivers packets in order, one at a time.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/VirtualMidiAbi.h"

namespace VirtualMidi
{
using Packet = std::vector<uint8_t>;

struct Device;

class Source
{
public:
    explicit Source (const std::string& name);
    ~Source();

    Source (const Source&) = delete;
    Source& operator= (const Source&) = delete;

    // One packet to every started input opened on this device. Bytes go as
    // they are: a message may span packets, and a packet may hold several.
    void send (const Packet& packet);
    void send (const uint8_t* bytes, size_t size);

    const std::string& name() const;
    const std::string& identifier() const;

private:
    std::shared_ptr<Device> device;
};

class Sink
{
public:
    // Called on the sink's own thread for each packet written to it.
    using Receiver = std::function<void (const Packet&)>;
    // Called on the writer's thread with the size of each packet before it is
    // taken: a pacer that sleeps there makes the write block as a serial
    // port's driver does once its small buffer is full.
    using Pacer = std::function<void (size_t byteCount)>;

    Sink (const std::string& name, Receiver receiver, Pacer pacer = {});
    // The device vanishes; returns once no receiver call is running.
    ~Sink();

    Sink (const Sink&) = delete;
    Sink& operator= (const Sink&) = delete;

    const std::string& name() const;
    const std::string& identifier() const;

private:
    std::shared_ptr<Device> device;
};

// A sink that keeps every packet with its arrival time, for tests.
class RecordingSink
{
public:
    struct Arrival
    {
        Packet bytes;
        double timeMs;   // steady clock
    };

    explicit RecordingSink (const std::string& name);
    ~RecordingSink();

    std::vector<Arrival> arrivals() const;
    // All bytes received, packets joined.
    Packet bytes() const;
    // Waits until at least count packets have arrived; false on timeout.
    bool waitForPackets (size_t count, int timeoutMs) const;
    void clear();

    const std::string& identifier() const { return sink->identifier(); }

private:
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<Arrival> received;
    std::unique_ptr<Sink> sink;
};

// Milliseconds on the steady clock.
double nowMs();

// The table the product uses (the same one quorel_virtual_midi_hub returns).
const QuorelVirtualMidiApi* api();

// Whether quorel_virtual_midi_hub hands the ports to the product (the
// default). A program that wants the product on the system's devices turns
// this off before it loads the product: the product asks only once.
void offerToProduct (bool offer);
} // namespace VirtualMidi
