/*
 * Carries byte packets between in-process virtual MIDI devices and a client that reaches them
 * through a table of C functions. Devices are registered in one process-wide Hub, where the C
 * functions look them up by identifier and hand out opaque handles. A packet sent by a Source is
 * queued on the DeliveryThread of each input opened on it, and a write to an output is queued on
 * the one thread its Sink owns. Handles share ownership of their Device, so they outlive its
 * removal from the Hub. An input carries nothing until it is started, whereas a Sink is already
 * running when it becomes visible.
 */
#include "VirtualMidiHub.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

namespace VirtualMidi
{
double nowMs()
{
    using namespace std::chrono;
    // The steady clock never jumps with the wall clock, so the difference between two readings is
    // a true elapsed time.
    return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
}

namespace
{
// Delivers packets one at a time, in order, on a thread of its own. While
// stopped, packets are dropped. stop() returns once no delivery is running,
// except when called from the delivery itself.
class DeliveryThread
{
public:
    using Deliver = std::function<void (const Packet&)>;

    explicit DeliveryThread (Deliver d) : deliver (std::move (d)), thread ([this] { run(); }) {}

    ~DeliveryThread()
    {
        // Empties the queue and waits out a running delivery before the thread is told to end, so
        // packets still queued are dropped, not delivered.
        stop();
        {
            std::lock_guard<std::mutex> g (queueLock);
            // Set under queueLock so that the change can't fall between the wait's check of its
            // condition and its going to sleep, which would lose the wake-up and hang the join.
            closing = true;
        }
        wake.notify_all();
        thread.join();
    }

    void start() { started = true; }

    void stop()
    {
        {
            std::lock_guard<std::mutex> g (queueLock);
            started = false;
            queue.clear();
        }

        // Taking deliveryLock and releasing it at once is the wait: run() holds it during a
        // delivery. A callback that stops its own delivery already holds the lock through run(),
        // so locking again on that thread would deadlock.
        if (std::this_thread::get_id() != thread.get_id())
            std::lock_guard<std::mutex> waitForDelivery (deliveryLock);
    }

    void push (const Packet& packet)
    {
        {
            std::lock_guard<std::mutex> g (queueLock);

            if (! started || closing)
                return;

            queue.push_back (packet);
        }
        wake.notify_one();
    }

private:
    void run()
    {
        for (;;)
        {
            Packet packet;
            {
                std::unique_lock<std::mutex> g (queueLock);
                wake.wait (g, [this] { return closing || ! queue.empty(); });

                if (closing)
                    return;

                // The packet leaves the queue under queueLock, but delivery happens after that
                // lock is released, so a slow receiver doesn't block push().
                packet = std::move (queue.front());
                queue.pop_front();
            }

            std::lock_guard<std::mutex> g (deliveryLock);

            // Checked again under deliveryLock because stop() may have run after the packet was
            // popped; clearing the queue can't reach a packet already taken out.
            if (started)
                deliver (packet);
        }
    }

    Deliver deliver;
    // queueLock guards the queue and closing; deliveryLock is held for the length of a callback so
    // that stop() can wait for it.
    std::mutex queueLock, deliveryLock;
    std::condition_variable wake;
    std::deque<Packet> queue;
    // Atomic because start() and run() touch it without queueLock.
    std::atomic<bool> started { false };
    bool closing = false;
    std::thread thread;   // last: starts once everything above exists
};
} // namespace

// One virtual device. A source keeps the product's inputs opened on it; a
// sink delivers what the product writes to its receiver.
struct Device
{
    std::string name, identifier;
    bool isSource = true;
    // Cleared by Hub::remove and read by writeOutput without a common lock, hence atomic.
    std::atomic<bool> present { true };

    std::mutex inputsLock;
    // Weak, so the device doesn't keep a delivery thread alive once its input handle is closed.
    std::vector<std::weak_ptr<DeliveryThread>> inputs;   // source only

    std::unique_ptr<DeliveryThread> sinkDelivery;          // sink only
    std::function<void (size_t)> pacer;                    // sink only, may be empty
};

namespace
{
class Hub
{
public:
    static Hub& get()
    {
        static Hub hub;
        return hub;
    }

    // Makes the device visible; it must be ready to carry packets.
    std::shared_ptr<Device> add (std::shared_ptr<Device> device)
    {
        std::lock_guard<std::mutex> g (lock);
        // Numbers count up from "virtual:1" and aren't reused, so the identifier of a removed
        // device can't find a later one, even one of the same name.
        device->identifier = "virtual:" + std::to_string (++lastId);
        devices.push_back (device);
        return device;
    }

    void remove (const std::shared_ptr<Device>& device)
    {
        device->present = false;
        std::lock_guard<std::mutex> g (lock);
        devices.erase (std::remove (devices.begin(), devices.end(), device), devices.end());
    }

    std::shared_ptr<Device> find (const char* identifier, bool isSource)
    {
        std::lock_guard<std::mutex> g (lock);

        for (auto& d : devices)
            if (d->isSource == isSource && identifier != nullptr && d->identifier == identifier)
                return d;

        return {};
    }

    // Writes name and identifier of each matching device, both null-terminated, and returns the
    // bytes needed. A device "A" with identifier "virtual:1" takes 2 + 10 = 12 bytes. With a null
    // or too small buffer nothing is copied, so a caller can ask for the size first; as devices
    // may appear between two calls, the second result must be checked too.
    int list (bool sources, char* buffer, int capacity)
    {
        std::string all;
        {
            std::lock_guard<std::mutex> g (lock);

            for (auto& d : devices)
                if (d->isSource == sources)
                {
                    all += d->name;
                    all.push_back ('\0');
                    all += d->identifier;
                    all.push_back ('\0');
                }
        }

        const int needed = (int) all.size();

        if (buffer != nullptr && capacity >= needed)
            std::memcpy (buffer, all.data(), all.size());

        return needed;
    }

private:
    std::mutex lock;
    std::vector<std::shared_ptr<Device>> devices;   // in order of appearance
    long lastId = 0;
};

// ---- The product's side, behind the C table ------------------------------------
struct OpenInput
{
    std::shared_ptr<Device> device;
    std::shared_ptr<DeliveryThread> delivery;
};

struct OpenOutput
{
    std::shared_ptr<Device> device;
};

int listDevices (int isInput, char* buffer, int capacity)
{
    // The product's inputs are the peers' sources.
    return Hub::get().list (isInput != 0, buffer, capacity);
}

void* openInput (const char* identifier, QuorelVmPacketFn fn, void* context)
{
    auto device = Hub::get().find (identifier, true);

    if (device == nullptr || fn == nullptr)
        return nullptr;

    // The new delivery is stopped, so packets sent before startInput are dropped.
    auto* input = new OpenInput { device, std::make_shared<DeliveryThread> ([fn, context] (const Packet& p)
    {
        fn (context, p.data(), (int) p.size());
    }) };

    std::lock_guard<std::mutex> g (device->inputsLock);
    device->inputs.push_back (input->delivery);
    return input;
}

void startInput (void* input)
{
    if (input != nullptr)
        static_cast<OpenInput*> (input)->delivery->start();
}

void stopInput (void* input)
{
    if (input != nullptr)
        static_cast<OpenInput*> (input)->delivery->stop();
}

void closeInput (void* handle)
{
    if (handle == nullptr)
        return;

    // Takes the handle back, so it is freed on return, after inputsLock has been released; the
    // handle is invalid from then on.
    std::unique_ptr<OpenInput> input (static_cast<OpenInput*> (handle));
    input->delivery->stop();

    {
        std::lock_guard<std::mutex> g (input->device->inputsLock);
        auto& inputs = input->device->inputs;
        inputs.erase (std::remove_if (inputs.begin(), inputs.end(), [&] (const std::weak_ptr<DeliveryThread>& w)
        {
            auto s = w.lock();
            // Also clears out entries whose delivery has already gone.
            return s == nullptr || s == input->delivery;
        }), inputs.end());
    }
}

void* openOutput (const char* identifier)
{
    auto device = Hub::get().find (identifier, false);
    return device != nullptr ? new OpenOutput { device } : nullptr;
}

int writeOutput (void* handle, const unsigned char* bytes, int size)
{
    if (handle == nullptr || bytes == nullptr || size <= 0)
        return 0;

    auto& device = *static_cast<OpenOutput*> (handle)->device;

    if (! device.present)
        return 0;

    // Runs on the caller's thread with no hub lock held, so a pacer that sleeps holds up only this
    // writer.
    if (device.pacer)
        device.pacer ((size_t) size);

    // The bytes are copied, so the caller may reuse its buffer as soon as this returns.
    device.sinkDelivery->push (Packet (bytes, bytes + size));
    return 1;
}

void closeOutput (void* handle)
{
    delete static_cast<OpenOutput*> (handle);
}

// Filled by position, so the order must match the fields of QuorelVirtualMidiApi.
const QuorelVirtualMidiApi table {
    QUOREL_VIRTUAL_MIDI_ABI_VERSION,
    listDevices,
    openInput, startInput, stopInput, closeInput,
    openOutput, writeOutput, closeOutput
};
} // namespace

const QuorelVirtualMidiApi* api()
{
    return &table;
}

// ---- Peers -----------------------------------------------------------------------
namespace
{
std::shared_ptr<Device> makeDevice (const std::string& name, bool isSource)
{
    auto device = std::make_shared<Device>();
    device->name = name;
    device->isSource = isSource;
    return device;
}
} // namespace

Source::Source (const std::string& name) : device (Hub::get().add (makeDevice (name, true))) {}

Source::~Source()
{
    Hub::get().remove (device);
}

void Source::send (const Packet& packet)
{
    if (packet.empty())
        return;

    // Strong references are collected under the lock and used after it, so an input closed
    // meanwhile stays valid until its push, which then drops the packet.
    std::vector<std::shared_ptr<DeliveryThread>> targets;
    {
        std::lock_guard<std::mutex> g (device->inputsLock);

        for (auto& w : device->inputs)
            if (auto s = w.lock())
                targets.push_back (s);
    }

    for (auto& t : targets)
        t->push (packet);
}

void Source::send (const uint8_t* bytes, size_t size)
{
    send (Packet (bytes, bytes + size));
}

const std::string& Source::name() const { return device->name; }
const std::string& Source::identifier() const { return device->identifier; }

Sink::Sink (const std::string& name, Receiver receiver, Pacer pacer)
{
    auto d = makeDevice (name, false);
    d->pacer = std::move (pacer);
    d->sinkDelivery = std::make_unique<DeliveryThread> (std::move (receiver));
    // Started before the device is added, because an output can be opened and written as soon as
    // the Hub lists it.
    d->sinkDelivery->start();
    device = Hub::get().add (std::move (d));
}

Sink::~Sink()
{
    Hub::get().remove (device);
    // Outputs still open on the device see it gone and write nothing more.
    device->sinkDelivery->stop();
}

const std::string& Sink::name() const { return device->name; }
const std::string& Sink::identifier() const { return device->identifier; }

RecordingSink::RecordingSink (const std::string& name)
{
    // The callback uses the lock, the list and the condition variable of this object, so the sink
    // is created only once they exist.
    sink = std::make_unique<Sink> (name, [this] (const Packet& p)
    {
        {
            std::lock_guard<std::mutex> g (lock);
            received.push_back ({ p, nowMs() });
        }
        arrived.notify_all();
    });
}

RecordingSink::~RecordingSink()
{
    // Ends delivery while the members its callback uses are still alive.
    sink.reset();
}

std::vector<RecordingSink::Arrival> RecordingSink::arrivals() const
{
    std::lock_guard<std::mutex> g (lock);
    return received;
}

Packet RecordingSink::bytes() const
{
    std::lock_guard<std::mutex> g (lock);
    Packet all;

    for (auto& a : received)
        all.insert (all.end(), a.bytes.begin(), a.bytes.end());

    return all;
}

bool RecordingSink::waitForPackets (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> g (lock);
    // Counts everything stored since the last clear(), not just new arrivals: with 2 packets held,
    // a count of 3 waits for one more, and a count of 2 returns at once.
    return arrived.wait_for (g, std::chrono::milliseconds (timeoutMs), [&] { return received.size() >= count; });
}

void RecordingSink::clear()
{
    std::lock_guard<std::mutex> g (lock);
    received.clear();
}
} // namespace VirtualMidi

namespace VirtualMidi
{
namespace
{
std::atomic<bool> offered { true };
}

void offerToProduct (bool offer)
{
    // Affects later calls of quorel_virtual_midi_hub only; a table pointer already handed out
    // keeps working.
    offered = offer;
}
} // namespace VirtualMidi

// C linkage and default visibility keep the symbol findable by its plain name from outside this
// binary. Callers must expect null while the offer is off.
extern "C" __attribute__ ((visibility ("default"))) const QuorelVirtualMidiApi* quorel_virtual_midi_hub (void)
{
    return VirtualMidi::offered ? VirtualMidi::api() : nullptr;
}
