// The port manager over the virtual MIDI ports: opening by name, closing,
// channel messages, SysEx pieces, timed sends and devices that vanish.

#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "support/ScratchSettingsFolder.h"
#include "VirtualMidiHub.h"

namespace
{
using Packet = VirtualMidi::Packet;

// Collects what an input delivers, with the thread it came on.
class RecordingCallback : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        if (onMessage)
            onMessage();

        {
            std::lock_guard<std::mutex> g (lock);
            auto* raw = message.getRawData();
            messages.emplace_back (raw, raw + message.getRawDataSize());
            threads.push_back (std::this_thread::get_id());
        }
        arrived.notify_all();
    }

    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* data, int numBytesSoFar, double) override
    {
        std::lock_guard<std::mutex> g (lock);
        partials.emplace_back (data, data + numBytesSoFar);
    }

    bool waitFor (size_t count, int timeoutMs = 2000)
    {
        std::unique_lock<std::mutex> g (lock);
        return arrived.wait_for (g, std::chrono::milliseconds (timeoutMs), [&] { return messages.size() >= count; });
    }

    std::vector<Packet> received()
    {
        std::lock_guard<std::mutex> g (lock);
        return messages;
    }

    std::function<void()> onMessage;
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Packet> messages, partials;
    std::vector<std::thread::id> threads;
};

std::vector<Packet> packetsOf (const VirtualMidi::RecordingSink& sink)
{
    std::vector<Packet> result;
    for (auto& a : sink.arrivals())
        result.push_back (a.bytes);
    return result;
}

juce::MemoryBlock sysexOfSize (size_t size)
{
    juce::MemoryBlock m (size);
    auto* b = static_cast<juce::uint8*> (m.getData());
    for (size_t i = 0; i < size; ++i)
        b[i] = (juce::uint8) (i % 128);
    b[0] = 0xF0;
    b[size - 1] = 0xF7;
    return m;
}

juce::MidiBuffer bufferOf (std::initializer_list<std::pair<int, Packet>> events)
{
    juce::MidiBuffer buffer;
    for (auto& [position, bytes] : events)
        buffer.addEvent (bytes.data(), (int) bytes.size(), position);
    return buffer;
}

class PortsTest : public ::testing::Test
{
protected:
    // A device name of this test's own.
    static std::string named (const std::string& what)
    {
        return std::string ("QT ") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + " " + what;
    }

    // Opens the output on the device of this name, as the settings window does.
    void openOutput (const std::string& name)
    {
        const int index = ports.findDevice (false, name);
        ASSERT_GE (index, 0);
        ports.updateDeviceList (false);
        ports.openDevice (false, index, callback);
        ASSERT_TRUE (ports.outOpen);
    }

    void openInput (const std::string& name)
    {
        const int index = ports.findDevice (true, name);
        ASSERT_GE (index, 0);
        ports.updateDeviceList (true);
        ports.openDevice (true, index, callback);
        ASSERT_TRUE (ports.inOpen);
    }

    RecordingCallback callback;
    MIDI_PORTS_Control ports;   // closes before the callback goes
};
} // namespace

TEST_F (PortsTest, ATestProgramsBackEndIsTheVirtualPorts)
{
    auto devices = [] (bool input)
    {
        juce::StringArray ids;
        for (auto& d : MidiBackend::get().getAvailableDevices (input))
            ids.add (d.name + "|" + d.identifier);
        return ids;
    };

    juce::String sourceEntry, sinkEntry;
    {
        VirtualMidi::Source source (named ("In"));
        VirtualMidi::RecordingSink sink (named ("Out"));
        sourceEntry = juce::String (source.name()) + "|" + juce::String (source.identifier());
        sinkEntry = juce::String (named ("Out")) + "|" + juce::String (sink.identifier());

        EXPECT_TRUE (devices (true).contains (sourceEntry));
        EXPECT_TRUE (devices (false).contains (sinkEntry));
        EXPECT_FALSE (devices (false).contains (sourceEntry));
    }

    EXPECT_FALSE (devices (true).contains (sourceEntry)) << "a destroyed device is gone from the list";
    EXPECT_FALSE (devices (false).contains (sinkEntry));
}

TEST_F (PortsTest, PortsOpenByExactNameOnly)
{
    VirtualMidi::Source exact (named ("KBD/KNOB"));
    VirtualMidi::Source lowerCase (juce::String (named ("KBD/KNOB")).toLowerCase().toStdString());
    VirtualMidi::Source longer (named ("KBD/KNOB 2"));
    VirtualMidi::Source twoLetters ("Q2");

    EXPECT_EQ (ports.findDevice (true, named ("KBD/KNO")), -1);
    EXPECT_EQ (ports.findDevice (true, "Q2"), -1) << "names under 3 characters open nothing";
    EXPECT_EQ (ports.findDevice (true, "NONE"), -1);

    openInput (named ("KBD/KNOB"));
    EXPECT_EQ (ports.inDeviceList[ports.inIndex]->deviceInfo.identifier, juce::String (exact.identifier()));
    EXPECT_TRUE (ports.inDeviceNames.contains (juce::String (named ("KBD/KNOB 2"))));

    lowerCase.send ({ 0x90, 1, 1 });
    longer.send ({ 0x90, 2, 2 });
    exact.send ({ 0x90, 60, 100 });

    ASSERT_TRUE (callback.waitFor (1));
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (callback.received(), (std::vector<Packet> { { 0x90, 60, 100 } }));
    EXPECT_NE (callback.threads.front(), std::this_thread::get_id()) << "inputs deliver on their own thread";
}

TEST_F (PortsTest, ClosingEndsDeliveryAndSendsAndASecondCloseDoesNothing)
{
    VirtualMidi::Source source (named ("In"));
    VirtualMidi::RecordingSink sink (named ("Out"));
    openInput (named ("In"));
    openOutput (named ("Out"));
    const int inIndex = ports.inIndex, outIndex = ports.outIndex;

    ports.closeDevice (true, inIndex);
    ports.closeDevice (false, outIndex);
    EXPECT_FALSE (ports.inOpen);
    EXPECT_FALSE (ports.outOpen);
    EXPECT_EQ (ports.inIndex, inIndex) << "closing keeps the index";
    EXPECT_EQ (ports.outIndex, outIndex);

    ports.closeDevice (true, inIndex);
    ports.closeDevice (false, outIndex);
    ports.closeDevice (true, -1);
    ports.closeDevice (false, 9999);

    source.send ({ 0x90, 60, 100 });
    ports.Send_CC (1, 7, 100);
    ports.Send_SYSEX (sysexOfSize (20));
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_TRUE (callback.received().empty());
    EXPECT_TRUE (sink.arrivals().empty());
}

TEST_F (PortsTest, StoppingAnInputWaitsForTheCallbackInProgress)
{
    VirtualMidi::Source source (named ("In"));
    openInput (named ("In"));

    std::atomic<bool> started { false }, finished { false };
    callback.onMessage = [&]
    {
        started = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        finished = true;
    };

    source.send ({ 0x90, 60, 100 });
    while (! started)
        std::this_thread::yield();

    ports.closeDevice (true, ports.inIndex);
    EXPECT_TRUE (finished);
}

TEST_F (PortsTest, ChannelMessagesArriveByteExactAndInOrder)
{
    VirtualMidi::RecordingSink sink (named ("Out"));
    openOutput (named ("Out"));

    ports.Send_CC (0, 7, 100);
    ports.Send_CC (1, 10, 64);
    ports.Send_CC (17, 1, 1);       // no such channel: nothing
    ports.Send_CC (-1, 1, 1);
    ports.Send_CC (16, 0x81, 0x85);
    ports.Send_PitchBend (3, 8192);
    ports.Send_PitchBend (0, 16383);

    ASSERT_TRUE (sink.waitForPackets (5, 2000));
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (packetsOf (sink), (std::vector<Packet> {
        { 0xB0, 7, 100 }, { 0xB0, 10, 64 }, { 0xBF, 0x01, 0x05 }, { 0xE2, 0x00, 0x40 }, { 0xE0, 0x7F, 0x7F } }));
}

TEST_F (PortsTest, LongSysexGoesInPiecesByTheSwitch)
{
    struct Case { int smallPieces; size_t size; std::vector<size_t> pieces; };
    const Case cases[] = {
        { 1, 376, { 256, 120 } },
        { 1, 256, { 256 } },
        { 1, 513, { 256, 256, 1 } },
        { 0, 376, { 376 } },
        { 0, 12000, { 6000, 6000 } },
        { 0, 6001, { 6000, 1 } },
    };

    VirtualMidi::RecordingSink sink (named ("Out"));
    openOutput (named ("Out"));

    for (auto& c : cases)
    {
        sink.clear();
        ports.smallSysexPieces = c.smallPieces;
        const auto message = sysexOfSize (c.size);
        ports.Send_SYSEX (message);

        ASSERT_TRUE (sink.waitForPackets (c.pieces.size(), 2000)) << c.size;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

        std::vector<size_t> sizes;
        for (auto& p : packetsOf (sink))
            sizes.push_back (p.size());

        auto* b = static_cast<const juce::uint8*> (message.getData());
        EXPECT_EQ (sizes, c.pieces) << "switch " << c.smallPieces << ", " << c.size << " bytes";
        EXPECT_EQ (sink.bytes(), Packet (b, b + c.size)) << "switch " << c.smallPieces << ", " << c.size << " bytes";
    }
}

TEST_F (PortsTest, IncompleteSysexIsNotSent)
{
    VirtualMidi::RecordingSink sink (named ("Out"));
    openOutput (named ("Out"));

    ports.Send_SYSEX (juce::MemoryBlock());
    ports.Send_SYSEX (juce::MemoryBlock ("\xF0\x42\x30", 3));
    ports.Send_SYSEX (juce::MemoryBlock ("\x42\x30\xF7", 3));
    ports.Send_CC (1, 1, 1);

    ASSERT_TRUE (sink.waitForPackets (1, 2000));
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (packetsOf (sink), (std::vector<Packet> { { 0xB0, 1, 1 } }));
}

TEST_F (PortsTest, LongSysexKeepsQueuedMessagesAndItsPiecesStayTogether)
{
    VirtualMidi::RecordingSink sink (named ("Out"));
    openOutput (named ("Out"));
    ports.smallSysexPieces = 1;

    // One message due later, one due now, then a SysEx of four pieces while
    // notes keep coming from another thread.
    ports.Send_BUFFER_AFTER (bufferOf ({ { 0, { 0xB0, 2, 2 } } }), 300, 1000.0);
    ports.Send_CC (1, 1, 1);

    std::atomic<bool> stop { false };
    std::thread noteSender ([&]
    {
        for (int i = 0; i < 200 && ! stop; ++i)
        {
            ports.SEND_MIDI (bufferOf ({ { 0, { 0x90, 60, 1 } } }));
            std::this_thread::yield();
        }
    });

    const auto message = sysexOfSize (1000);
    ports.Send_SYSEX (message);
    noteSender.join();

    ASSERT_TRUE (sink.waitForPackets (2 + 4 + 200, 3000));
    const auto packets = packetsOf (sink);

    EXPECT_EQ (packets.front(), (Packet { 0xB0, 1, 1 }));
    EXPECT_EQ (std::count (packets.begin(), packets.end(), Packet { 0xB0, 2, 2 }), 1) << "the later message is kept, not discarded";

    // The four pieces lie back to back and rebuild the message.
    size_t first = 0;
    while (first < packets.size() && packets[first].front() != 0xF0)
        ++first;
    ASSERT_LE (first + 4, packets.size());

    Packet joined;
    for (size_t i = first; i < first + 4; ++i)
        joined.insert (joined.end(), packets[i].begin(), packets[i].end());

    auto* b = static_cast<const juce::uint8*> (message.getData());
    EXPECT_EQ (joined, Packet (b, b + 1000));
    EXPECT_EQ (packets.size(), 2u + 4u + 200u) << "nothing dropped";
}

TEST_F (PortsTest, TimedSendsLeaveInTimeOrder)
{
    VirtualMidi::RecordingSink sink (named ("Out"));
    openOutput (named ("Out"));

    // Queued out of time order; positions in milliseconds and in samples.
    const double start = VirtualMidi::nowMs();
    ports.Send_BUFFER_AFTER (bufferOf ({ { 0, { 0x90, 1, 1 } } }), 150, 1000.0);
    ports.Send_BUFFER_AFTER (bufferOf ({ { 0, { 0x90, 2, 2 } } }), 60, 1000.0);
    ports.SEND_MIDI (bufferOf ({ { 100, { 0x90, 3, 3 } } }));
    ports.Send_BUFFER_AFTER (bufferOf ({ { 960, { 0x90, 4, 4 } } }), 0, 48000.0);   // 20 ms
    ports.SEND_MIDI (bufferOf ({ { 0, { 0x90, 5, 5 } }, { 0, { 0x90, 6, 6 } } }));  // equal times: buffer order

    ASSERT_TRUE (sink.waitForPackets (6, 3000));
    const auto arrivals = sink.arrivals();

    std::vector<int> order;
    for (auto& a : arrivals)
        order.push_back (a.bytes[1]);
    EXPECT_EQ (order, (std::vector<int> { 5, 6, 4, 2, 3, 1 }));

    // Never early (both clocks are the monotonic clock; 1 ms for rounding).
    EXPECT_GE (arrivals[2].timeMs - start, 19.0);
    EXPECT_GE (arrivals[3].timeMs - start, 59.0);
    EXPECT_GE (arrivals[4].timeMs - start, 99.0);
    EXPECT_GE (arrivals[5].timeMs - start, 149.0);
}

TEST_F (PortsTest, RefreshKeepsEntriesAndOpenPortsWhileTheDevicesStay)
{
    VirtualMidi::Source source (named ("In"));
    VirtualMidi::RecordingSink sink (named ("Out"));
    openInput (named ("In"));
    openOutput (named ("Out"));

    auto* inEntry = ports.inDeviceList[ports.inIndex].get();
    auto* outEntry = ports.outDeviceList[ports.outIndex].get();

    ports.updateDeviceList (true);
    ports.updateDeviceList (false);
    EXPECT_EQ (ports.inDeviceList[ports.inIndex].get(), inEntry);
    EXPECT_EQ (ports.outDeviceList[ports.outIndex].get(), outEntry);

    // Another device appearing elsewhere in the list keeps the open ones too.
    VirtualMidi::Source newcomer (named ("Newcomer"));
    ports.updateDeviceList (true);
    EXPECT_TRUE (ports.inDeviceList.contains (inEntry));
    EXPECT_NE (inEntry->inDevice, nullptr);

    source.send ({ 0xB0, 7, 1 });
    ports.Send_CC (1, 7, 2);
    EXPECT_TRUE (callback.waitFor (1));
    EXPECT_TRUE (sink.waitForPackets (1, 2000));
}

TEST_F (PortsTest, DeviceVanishingWhileOpen)
{
    auto source = std::make_unique<VirtualMidi::Source> (named ("In"));
    auto sink = std::make_unique<VirtualMidi::RecordingSink> (named ("Out"));
    openInput (named ("In"));
    openOutput (named ("Out"));

    // Unplugged: the open ports stay until the next refresh, sends go nowhere.
    source.reset();
    sink.reset();
    ports.Send_CC (1, 7, 100);
    ports.Send_SYSEX (sysexOfSize (700));
    EXPECT_TRUE (ports.outOpen);

    ports.updateDeviceList (true);
    ports.updateDeviceList (false);

    for (auto* e : ports.inDeviceList)
        EXPECT_NE (e->deviceInfo.name, juce::String (named ("In")));
    for (auto* e : ports.outDeviceList)
        EXPECT_NE (e->deviceInfo.name, juce::String (named ("Out")));

    // Indices now name other positions; sends and closes stay harmless.
    ports.Send_CC (1, 7, 100);
    ports.closeDevice (true, ports.inIndex);
    ports.closeDevice (false, ports.outIndex);

    // Plugged in again: a new device, opened afresh.
    VirtualMidi::Source again (named ("In"));
    openInput (named ("In"));
    again.send ({ 0x90, 64, 1 });
    EXPECT_TRUE (callback.waitFor (1));
}

// A device before the open one vanishes and the list is refreshed: the
// open input must still be the one that closes, so that closing "the input"
// or opening another never leaves two inputs delivering (their callbacks
// would share the controller state's SysEx collector on two threads).
TEST_F (PortsTest, OnlyOneInputAndOneOutputAreOpenAfterAnEarlierDeviceVanished)
{
    auto vanishingIn = std::make_unique<VirtualMidi::Source> (named ("X In"));
    auto vanishingOut = std::make_unique<VirtualMidi::RecordingSink> (named ("X Out"));
    VirtualMidi::Source inB (named ("B In")), inC (named ("C In"));
    VirtualMidi::RecordingSink outB (named ("B Out")), outC (named ("C Out"));

    openInput (named ("B In"));
    openOutput (named ("B Out"));

    vanishingIn.reset();
    vanishingOut.reset();
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);

    // The indices follow the open devices, and the names follow the list.
    EXPECT_EQ (ports.inDeviceNames[ports.inIndex], juce::String (named ("B In")));
    EXPECT_EQ (ports.outDeviceNames[ports.outIndex], juce::String (named ("B Out")));
    ASSERT_TRUE (ports.inOpen);
    ASSERT_TRUE (ports.outOpen);
    EXPECT_EQ (ports.inDeviceList[ports.inIndex]->deviceInfo.identifier, juce::String (inB.identifier()));
    EXPECT_EQ (ports.outDeviceList[ports.outIndex]->deviceInfo.identifier, juce::String (outB.identifier()));

    // Closing the input "at inIndex", as the settings window does for NONE.
    ports.closeDevice (true, ports.inIndex);
    EXPECT_FALSE (ports.inOpen);
    inB.send ({ 0x90, 1, 1 });

    // Opening another input and output, without closing first.
    openInput (named ("B In"));
    openInput (named ("C In"));
    openOutput (named ("C Out"));

    inB.send ({ 0x90, 2, 2 });
    inC.send ({ 0x90, 3, 3 });
    ASSERT_TRUE (callback.waitFor (1));
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_EQ (callback.received(), (std::vector<Packet> { { 0x90, 3, 3 } }));

    int openInputs = 0, openOutputs = 0;
    for (auto* e : ports.inDeviceList)
        openInputs += e->inDevice != nullptr ? 1 : 0;
    for (auto* e : ports.outDeviceList)
        openOutputs += e->outDevice != nullptr ? 1 : 0;
    EXPECT_EQ (openInputs, 1);
    EXPECT_EQ (openOutputs, 1);

    ports.Send_CC (1, 7, 9);
    ASSERT_TRUE (outC.waitForPackets (1, 2000));
    EXPECT_TRUE (outB.arrivals().empty());
}

TEST_F (PortsTest, InputsAssembleMessagesAsTheyCameOffTheWire)
{
    VirtualMidi::Source source (named ("In"));
    openInput (named ("In"));

    source.send ({ 0xF0, 0x42, 0x30 });
    source.send ({ 0x00, 0x01, 0xF8, 0x18 });     // a clock byte inside the SysEx
    source.send ({ 0x40, 0xF7, 0x90, 60, 100, 61, 0 });   // running status

    ASSERT_TRUE (callback.waitFor (4));
    EXPECT_EQ (callback.received(), (std::vector<Packet> {
        { 0xF8 }, { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x40, 0xF7 }, { 0x90, 60, 100 }, { 0x90, 61, 0 } }));
    EXPECT_EQ (callback.partials.front(), (Packet { 0xF0, 0x42, 0x30 }));
}

TEST (SystemMidiBackendTest, WithoutDevicesItListsAndOpensNothing)
{
    // This machine has no MIDI service; a user's machine has. Either way a
    // made-up identifier opens nothing and nothing crashes.
    auto system = MidiBackend::createSystemBackend();
    RecordingCallback callback;
    EXPECT_EQ (system->openInput ({}, callback), nullptr);
    EXPECT_EQ (system->openOutput ({}), nullptr);
    EXPECT_EQ (system->openInput ("no such device", callback), nullptr);
    EXPECT_EQ (system->openOutput ("no such device"), nullptr);
}

// ---- A slow link -------------------------------------------------------------------

namespace
{
// One output whose writes wait at a gate, as a slow link keeps a long
// message on the wire. A write tells when it is under way and when its
// sender has been asked to stop.
class GatedBackend final : public MidiBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) override
    {
        if (isInput)
            return {};
        return { juce::MidiDeviceInfo ("QT Gated", "qt-gated") };
    }

    std::unique_ptr<MidiBackendInput> openInput (const juce::String&, juce::MidiInputCallback&) override { return {}; }
    std::unique_ptr<MidiBackendOutput> openOutput (const juce::String&) override { return std::make_unique<Output> (*this); }

    void open()
    {
        {
            const std::lock_guard<std::mutex> g (lock);
            gateOpen = true;
        }
        changed.notify_all();
    }

    bool waitFor (const std::atomic<bool>& flag)
    {
        std::unique_lock<std::mutex> g (lock);
        return changed.wait_for (g, std::chrono::seconds (10), [&] { return flag.load(); });
    }

    std::atomic<bool> writing { false }, senderStopping { false };

private:
    struct Output final : MidiBackendOutput
    {
        explicit Output (GatedBackend& b) : backend (b) {}
        void sendNow (const juce::uint8* data, int size) override { backend.write (data, size); }
        void sendSysexInPieces (const juce::uint8* data, int size, int) override { backend.write (data, size); }
        GatedBackend& backend;
    };

    void write (const juce::uint8* data, int size)
    {
        std::unique_lock<std::mutex> g (lock);
        written.emplace_back (data, data + size);
        writing = true;
        changed.notify_all();
        while (! gateOpen)
        {
            if (juce::Thread::currentThreadShouldExit() && ! senderStopping)
            {
                senderStopping = true;
                changed.notify_all();
            }
            changed.wait_for (g, std::chrono::milliseconds (1));
        }
    }

public:
    // Every message written, in order; read once the sender is gone.
    std::vector<Packet> written;

private:
    std::mutex lock;
    std::condition_variable changed;
    bool gateOpen = false;
};

// Opens the gated output and puts a long message on the wire, where it stays
// until the gate opens.
void openWithAMessageOnTheWire (GatedBackend& backend, MIDI_PORTS_Control& ports, juce::MidiInputCallback& callback)
{
    ports.updateDeviceList (false);
    ports.openDevice (false, 0, callback);
    ASSERT_TRUE (ports.outOpen);

    ports.Send_SYSEX (sysexOfSize (700));
    ASSERT_TRUE (backend.waitFor (backend.writing));
}
} // namespace

// The settings window closes the output (or picks another) while a long
// message is still on the wire: the closing waits for it, but the host's
// audio thread, which sends its clock and notes through the same port
// manager, must never wait with it.
TEST (PortsOverASlowLinkTest, LettingAnOutputGoNeverHoldsUpASend)
{
    using LetGo = std::function<void (MIDI_PORTS_Control&, juce::MidiInputCallback&)>;
    struct Case { const char* what; LetGo letGo; };
    const Case cases[] = {
        { "closing it", [] (MIDI_PORTS_Control& p, juce::MidiInputCallback&) { p.closeDevice (false, p.outIndex); } },
        { "opening it anew", [] (MIDI_PORTS_Control& p, juce::MidiInputCallback& c) { p.openDevice (false, p.outIndex, c); } },
    };
    for (const auto& c : cases)
    {
        GatedBackend backend;
        RecordingCallback callback;
        MIDI_PORTS_Control ports (backend);
        ASSERT_NO_FATAL_FAILURE (openWithAMessageOnTheWire (backend, ports, callback)) << c.what;

        std::thread window ([&] { c.letGo (ports, callback); });
        ASSERT_TRUE (backend.waitFor (backend.senderStopping)) << c.what;

        auto send = std::async (std::launch::async, [&] { ports.Send_CC (1, 7, 100); });
        EXPECT_EQ (send.wait_for (std::chrono::seconds (2)), std::future_status::ready)
            << c.what << ": a send waited for the message on the wire";

        backend.open();
        window.join();
        send.wait();
    }
}

// The host's block callback sends its clock and forwarded notes while a long
// message is still on the wire: it never waits for the sender, and whatever
// it queues meanwhile (more than its ring holds, and a message too long for
// a slot among the rest) leaves afterwards, every message in the order given.
TEST (PortsOverASlowLinkTest, TheBlocksSendsNeverWaitAndLeaveInTheirOrder)
{
    GatedBackend backend;
    RecordingCallback callback;
    {
        MIDI_PORTS_Control ports (backend);
        ASSERT_NO_FATAL_FAILURE (openWithAMessageOnTheWire (backend, ports, callback));

        // All due at one past time, so only the order of queueing orders them.
        constexpr int blocks = 1000, perBlock = 6;
        const double due = MidiSendQueue::now() - 1000.0;
        const auto longMessage = sysexOfSize (40);
        std::vector<Packet> sent;
        auto blockThread = std::async (std::launch::async, [&]
        {
            for (int b = 0; b < blocks; ++b)
            {
                juce::MidiBuffer block;
                for (int i = 0; i < perBlock; ++i)
                {
                    const int n = b * perBlock + i;
                    const Packet note { 0x90, (juce::uint8) (n & 0x7F), (juce::uint8) ((n >> 7) & 0x7F) };
                    block.addEvent (note.data(), 3, 0);
                    sent.push_back (note);
                    if (n == 3000)
                    {
                        block.addEvent (longMessage.getData(), (int) longMessage.getSize(), 0);
                        auto* bytes = static_cast<const juce::uint8*> (longMessage.getData());
                        sent.emplace_back (bytes, bytes + longMessage.getSize());
                    }
                }
                ports.Send_BUFFER_AT (block, due, 1000.0);
            }
        });
        EXPECT_EQ (blockThread.wait_for (std::chrono::seconds (5)), std::future_status::ready)
            << "a block's send waited for the message on the wire";
        blockThread.wait();

        EXPECT_EQ (ports.pendingOutput(), (int) sent.size() + 1) << "the long message on the wire and all queued";

        backend.open();
        const auto start = juce::Time::getMillisecondCounter();
        while (ports.pendingOutput() > 0 && juce::Time::getMillisecondCounter() - start < 10000)
            juce::Thread::sleep (5);
        ports.closeDevice (false, ports.outIndex);

        ASSERT_EQ (backend.written.size(), sent.size() + 1);
        EXPECT_TRUE (std::equal (sent.begin(), sent.end(), backend.written.begin() + 1)) << "the block's order is kept";
    }
}

// ---- Through the controller state -----------------------------------------------

TEST (PortsOfTheControllerStateTest, StoredPortsOpenLastAndCloseAtDestructionUnderTraffic)
{
    ScratchSettingsFolder scratch ("ports-stored");
    VirtualMidi::Source keys ("QT Stored KBD/KNOB");
    VirtualMidi::RecordingSink sound ("QT Stored SOUND");
    VirtualMidi::RecordingSink nearName ("QT Stored SOUND 2");

    const std::string portFile = std::string ("QT Stored KBD/KNOB\x0F" "QT Stored SOUND\x10" "NONE\x11" "0\x12");
    FileMan::MidiPortsFile().getParentDirectory().createDirectory();
    FileMan::MidiPortsFile().replaceWithData (portFile.data(), portFile.size());

    std::atomic<bool> stop { false };
    std::thread traffic;

    {
        MidiCntrState state;
        EXPECT_FALSE (state.portManager->inOpen) << "construction opens no port";
        EXPECT_FALSE (state.portManager->outOpen);

        state.OpenStoredPorts();
        ASSERT_TRUE (state.portManager->inOpen);
        ASSERT_TRUE (state.portManager->outOpen);
        EXPECT_EQ (state.portManager->outDeviceList[state.portManager->outIndex]->deviceInfo.identifier,
                   juce::String (sound.identifier()));

        state.portManager->Send_CC (1, 7, 99);
        ASSERT_TRUE (sound.waitForPackets (1, 2000));
        EXPECT_EQ (packetsOf (sound).front(), (Packet { 0xB0, 7, 99 }));
        EXPECT_TRUE (nearName.arrivals().empty());

        // Messages keep coming while the state is destroyed; the input's
        // callbacks take stateLock and the ports close without a deadlock.
        traffic = std::thread ([&]
        {
            while (! stop)
            {
                keys.send ({ 0x90, 60, 100 });
                keys.send ({ 0xB0, 7, 50 });
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    stop = true;
    traffic.join();
    EXPECT_TRUE (MidiCntrState::SettingsFile().existsAsFile());
}

TEST (PortsOfTheControllerStateTest, DestructionWhileInputCallbacksSendToTheInstrument)
{
    // Program changes from the instrument make the input's callback send
    // through the port manager (bank select and program change back out).
    // Destroying the state while they pour in must let every callback that
    // has begun finish with the port manager still there.
    ScratchSettingsFolder scratch ("ports-destruction");
    VirtualMidi::Source keys ("QT Destruction KBD/KNOB");
    VirtualMidi::RecordingSink sound ("QT Destruction SOUND");

    const std::string portFile = std::string ("QT Destruction KBD/KNOB\x0F" "QT Destruction SOUND\x10" "NONE\x11" "0\x12");
    FileMan::MidiPortsFile().getParentDirectory().createDirectory();
    FileMan::MidiPortsFile().replaceWithData (portFile.data(), portFile.size());

    for (int round = 0; round < 20; ++round)
    {
        std::atomic<bool> stop { false };
        std::thread traffic;

        {
            MidiCntrState state;
            state.OpenStoredPorts();
            ASSERT_TRUE (state.portManager->inOpen);
            ASSERT_TRUE (state.portManager->outOpen);

            traffic = std::thread ([&]
            {
                const Packet burst { 0xC0, 5, 0xC0, 6, 0xC0, 7, 0xC0, 8 };
                while (! stop)
                    keys.send (burst);
            });
            std::this_thread::sleep_for (std::chrono::milliseconds (5 + round % 7));
        }

        stop = true;
        traffic.join();
    }
}
