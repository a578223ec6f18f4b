#include "engine/MIDI_PORTS_Control.h"

#include <vector>

MIDI_PORTS_Control::MIDI_PORTS_Control (MidiBackend& b) : backend (b) {}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    closeAllInputs();

    // Released entries close whatever they still have open, outside any
    // lock (an output's sender finishes the message on the wire first).
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputs, outputs;
    inputs.swapWith (inDeviceList);
    inputs.clear();

    {
        const juce::ScopedLock sl (portLock);
        outputs.swapWith (outDeviceList);
        outOpen = false;
    }
    outputs.clear();
}

void MIDI_PORTS_Control::openDevice (bool isInput, int index, juce::MidiInputCallback& callback)
{
    auto& names = isInput ? inDeviceNames : outDeviceNames;
    names.clear();

    for (auto& device : backend.getAvailableDevices (isInput))
        names.add (device.name);

    if (isInput)
    {
        // Whatever input is open goes first, found by its entry rather than
        // by inIndex (a refresh may have moved it): two inputs delivering at
        // once would feed the callback's SysEx collector from two threads.
        closeAllInputs();
        inIndex = -1;

        MidiDeviceListEntry::Ptr entry = inDeviceList[index];

        if (entry == nullptr)
            return;

        entry->inDevice = backend.openInput (entry->deviceInfo.identifier, callback);

        if (entry->inDevice != nullptr)
        {
            entry->inDevice->start();
            inOpen = true;
            inIndex = index;
        }

        return;
    }

    // At most one output is open: the one open before goes, wherever it is.
    {
        std::vector<std::unique_ptr<MidiSendQueue>> closed;
        {
            const juce::ScopedLock sl (portLock);
            outIndex = -1;
            outOpen = false;

            for (auto* open : outDeviceList)
                if (open->outDevice != nullptr)
                    closed.push_back (std::move (open->outDevice));
        }
        // Let go here, after the lock (closeDevice says why).
    }

    // The list changes only on this thread; the senders see the new output
    // once it is in place.
    MidiDeviceListEntry::Ptr entry = outDeviceList[index];

    if (entry == nullptr)
        return;

    if (auto output = backend.openOutput (entry->deviceInfo.identifier))
    {
        auto sender = std::make_unique<MidiSendQueue> (std::move (output));
        const juce::ScopedLock sl (portLock);
        entry->outDevice = std::move (sender);
        outOpen = true;
        outIndex = index;
    }
}

void MIDI_PORTS_Control::closeDevice (bool isInput, int index)
{
    if (isInput)
    {
        MidiDeviceListEntry::Ptr entry = inDeviceList[index];

        if (entry == nullptr || entry->inDevice == nullptr)
            return;

        // Stopping waits for a callback in progress, which may take stateLock
        // or portLock; so no lock is held here.
        auto input = std::move (entry->inDevice);
        input->stop();
        input.reset();
        inOpen = false;
        return;
    }

    std::unique_ptr<MidiSendQueue> closed;
    {
        const juce::ScopedLock sl (portLock);
        auto* entry = outDeviceList[index].get();

        if (entry == nullptr || entry->outDevice == nullptr)
            return;

        closed = std::move (entry->outDevice);
        outOpen = false;
    }
    // Let go after the lock: the sender finishes the message on the wire
    // before it goes, and a block callback's send must not wait for that.
}

void MIDI_PORTS_Control::closeAllInputs()
{
    // A refresh may have moved the open input away from inIndex, so every
    // entry is looked at. No lock is held, as in closeDevice.
    for (auto* entry : inDeviceList)
    {
        if (auto input = std::move (entry->inDevice))
            input->stop();
    }

    inOpen = false;
}

bool MIDI_PORTS_Control::openDeviceGone (bool isInput) const
{
    juce::String identifier;
    {
        const juce::ScopedLock sl (portLock);
        for (auto* entry : isInput ? inDeviceList : outDeviceList)
            if (isInput ? entry->inDevice != nullptr : entry->outDevice != nullptr)
                identifier = entry->deviceInfo.identifier;
    }
    if (identifier.isEmpty())
        return false;

    for (auto& device : backend.getAvailableDevices (isInput))
        if (device.identifier == identifier)
            return false;
    return true;
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    const auto devices = backend.getAvailableDevices (isInput);
    auto& list = isInput ? inDeviceList : outDeviceList;

    // The names follow the list, so that a window showing both after a
    // refresh pairs each name with its entry.
    auto& names = isInput ? inDeviceNames : outDeviceNames;
    names.clear();
    for (auto& device : devices)
        names.add (device.name);

    auto sameDevice = [] (const MidiDeviceListEntry& entry, const juce::MidiDeviceInfo& device)
    {
        return entry.deviceInfo.name == device.name && entry.deviceInfo.identifier == device.identifier;
    };

    {
        bool unchanged = devices.size() == list.size();

        for (int i = 0; unchanged && i < devices.size(); ++i)
            unchanged = sameDevice (*list.getUnchecked (i), devices.getReference (i));

        if (unchanged)
            return;
    }

    juce::ReferenceCountedArray<MidiDeviceListEntry> fresh;

    for (auto& device : devices)
    {
        MidiDeviceListEntry::Ptr reused;

        for (auto* entry : list)
            if (sameDevice (*entry, device))
            {
                reused = entry;
                break;
            }

        fresh.add (reused != nullptr ? reused : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (device)));
    }

    // The output list changes under portLock. The old list is let go after
    // it, outside any lock: entries of devices that have gone close what
    // they had open, an output's sender once its message on the wire is out.
    if (isInput)
    {
        list.swapWith (fresh);
        followOpenDevice (list, &MidiDeviceListEntry::inDevice, inIndex, inOpen);
    }
    else
    {
        const juce::ScopedLock sl (portLock);
        list.swapWith (fresh);

        bool open = outOpen;
        followOpenDevice (list, &MidiDeviceListEntry::outDevice, outIndex, open);
        outOpen = open;
    }
    fresh.clear();
}

template <typename Device>
void MIDI_PORTS_Control::followOpenDevice (const juce::ReferenceCountedArray<MidiDeviceListEntry>& list,
                                           std::unique_ptr<Device> MidiDeviceListEntry::* device,
                                           int& index, bool& open)
{
    // The index names the open device where it now stands, so that closing
    // "the port at the index" closes that device. A device that went took
    // its port with it: nothing is open, and the index keeps its value.
    open = false;

    for (int i = 0; i < list.size(); ++i)
        if (list.getUnchecked (i)->*device != nullptr)
        {
            index = i;
            open = true;
            return;
        }
}

int MIDI_PORTS_Control::findDevice (bool isInput, const juce::String& name) const
{
    if (name.length() < 3)
        return -1;

    const auto devices = backend.getAvailableDevices (isInput);

    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference (i).name == name)
            return i;

    return -1;
}

MidiSendQueue* MIDI_PORTS_Control::openOutput() const
{
    if (! outOpen)
        return nullptr;

    auto* entry = outDeviceList[outIndex].get();
    return entry != nullptr ? entry->outDevice.get() : nullptr;
}

void MIDI_PORTS_Control::sendTimed (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond)
{
    const juce::ScopedLock sl (portLock);

    if (auto* output = openOutput())
        output->sendBlock (buffer, startMs, positionsPerSecond);
}

void MIDI_PORTS_Control::SEND_MIDI (const juce::MidiBuffer& buffer)
{
    sendTimed (buffer, MidiSendQueue::now(), 1000.0);
}

void MIDI_PORTS_Control::Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, int delayMs, double positionsPerSecond)
{
    sendTimed (buffer, MidiSendQueue::now() + delayMs, positionsPerSecond);
}

void MIDI_PORTS_Control::Send_BUFFER_AT (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond)
{
    // portLock is only ever held for a moment (an output swapped in or out).
    const juce::ScopedLock sl (portLock);

    if (auto* output = openOutput())
        output->sendBlockFromHost (buffer, startMs, positionsPerSecond);
}

void MIDI_PORTS_Control::Send_CC (int channel, int controller, int value)
{
    if (channel < 0 || channel > 16)
        return;

    const juce::uint8 bytes[] = { (juce::uint8) (0xB0 | statusNibble (channel)),
                                  (juce::uint8) (controller & 0x7F),
                                  (juce::uint8) (value & 0x7F) };
    juce::MidiBuffer buffer;
    buffer.addEvent (bytes, 3, 0);
    SEND_MIDI (buffer);
}

void MIDI_PORTS_Control::Send_PitchBend (int channel, int value)
{
    if (channel < 0 || channel > 16)
        return;

    const juce::uint8 bytes[] = { (juce::uint8) (0xE0 | statusNibble (channel)),
                                  (juce::uint8) (value & 0x7F),
                                  (juce::uint8) ((value >> 7) & 0x7F) };
    juce::MidiBuffer buffer;
    buffer.addEvent (bytes, 3, 0);
    SEND_MIDI (buffer);
}

namespace
{
// Only a whole message goes out: a stray F0 without its F7 would leave the
// instrument waiting for the rest.
bool isWholeSysex (const juce::uint8* bytes, size_t size)
{
    return size >= 2 && bytes[0] == 0xF0 && bytes[size - 1] == 0xF7;
}
} // namespace

void MIDI_PORTS_Control::Send_SYSEX (juce::MemoryBlock message)
{
    const auto size = message.getSize();
    if (! isWholeSysex (static_cast<const juce::uint8*> (message.getData()), size))
        return;

    const juce::ScopedLock sl (portLock);

    // Queued, not written here: the message leaves now, behind what is
    // already due, its pieces back to back, while later messages wait for it
    // instead of being discarded, and portLock is not held while it is on
    // the wire.
    if (auto* output = openOutput())
        output->sendSysexInPieces (message.getData(), size, sysexPieceSize (smallSysexPieces));
}

void MIDI_PORTS_Control::Send_PROGRAM (const MidiSendQueue::Messages& messages, juce::uint64 order)
{
    bool dump = false;
    for (const auto& m : messages)
    {
        if (m.empty() || (m.front() == 0xF0 && ! isWholeSysex (m.data(), m.size())))
            return;
        dump = dump || m.front() == 0xF0;
    }

    const juce::ScopedLock sl (portLock);
    if (auto* output = openOutput())
        output->sendProgram (messages, sysexPieceSize (smallSysexPieces), dump ? dumpSettleMs : 0.0, order);
}
