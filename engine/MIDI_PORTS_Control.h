#pragma once

// The port manager: the lists of input and output devices, at most one open
// input (whose messages go to the controller state) and one open output,
// through which every message to the instrument leaves.
//
// Locks: portLock is held by every send and by every change of the output
// side. It comes after the processor's clockLock and the controller state's
// stateLock. The input side is changed without it, because stopping an input
// waits for a callback that may itself send. An output's sender is taken
// out under it but let go after it: the sender finishes the message on the
// wire first, and the host's audio thread sends under portLock.

#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>
#include <memory>

#include "engine/MidiBackend.h"
#include "engine/MidiSendQueue.h"

// One device of a list, with whatever is open on it.
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info) : deviceInfo (info) {}

    // Closes the output first, then the input.
    ~MidiDeviceListEntry() override
    {
        outDevice.reset();
        inDevice.reset();
    }

    juce::MidiDeviceInfo deviceInfo;
    std::unique_ptr<MidiBackendInput> inDevice;
    std::unique_ptr<MidiSendQueue> outDevice;
};

class MIDI_PORTS_Control
{
public:
    explicit MIDI_PORTS_Control (MidiBackend& backend = MidiBackend::get());
    // Closes the input, deletes the output, empties both lists.
    ~MIDI_PORTS_Control();

    // Opens the input (messages to callback) or the output at index of the
    // current list; refills that direction's names first. Whatever input (or
    // output) was open is closed first, wherever it is in the list, so at
    // most one of each is ever open. Never call with stateLock or portLock
    // held.
    void openDevice (bool isInput, int index, juce::MidiInputCallback& callback);
    // Closes the input or output at index; nothing for an index out of range
    // or an entry with nothing open.
    void closeDevice (bool isInput, int index);
    // Stops and closes every open input, whatever index it is at; when this
    // returns no input callback runs. Never call with stateLock or portLock
    // held.
    void closeAllInputs();
    // Brings a list up to date with the devices present now, keeping the
    // entries (and what they have open) of devices still present; inIndex or
    // outIndex follows the open device to its new position, and the names
    // are refilled in the list's order.
    void updateDeviceList (bool isInput);
    // Position of the first device present now with exactly this name; -1
    // for none, and for a name shorter than 3 characters.
    int findDevice (bool isInput, const juce::String& name) const;
    // Whether the device of the open input (or output) has gone from the
    // devices present now: unplugged, so what was sent to it went nowhere.
    // Nothing changes: the port stays open until chosen again. False while
    // nothing is open. Message thread.
    bool openDeviceGone (bool isInput) const;

    // Sends; each does nothing while no output is open.
    void SEND_MIDI (const juce::MidiBuffer& buffer);
    void Send_CC (int channel, int controller, int value);
    void Send_PitchBend (int channel, int value);
    void Send_BUFFER_AFTER (const juce::MidiBuffer& buffer, int delayMs, double positionsPerSecond);
    // An event at position p leaves at startMs + p * 1000 / positionsPerSecond
    // on the send queue's millisecond clock (MidiSendQueue::now). The host's
    // block callback's road: one caller at a time, no wait for the sender
    // and no allocation (MidiSendQueue::sendBlockFromHost).
    void Send_BUFFER_AT (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond);
    void Send_SYSEX (juce::MemoryBlock message);
    // A program for the instrument, the one road of every program the
    // plug-in chooses for it: its current program sent whole, or the bank
    // select and program change. It takes the place of a program still
    // waiting, leaves after what was sent before it and before what is sent
    // after it; a whole program first waits dumpSettleMs for a newer one
    // (MidiSendQueue::sendProgram). order: the program's place in the order
    // the edit buffer was replaced; an older program than one sent is dropped.
    void Send_PROGRAM (const MidiSendQueue::Messages& messages, juce::uint64 order);
    // A host restoring a project sets its program and then the state a few
    // milliseconds later: the dump of the first, once on the link, would
    // make the instrument play the wrong program for as long as it takes.
    // A program change is three bytes and needs no wait.
    static constexpr double dumpSettleMs = 50.0;
    // Messages queued on the open output that have not left it yet, the one
    // on the wire included; 0 while no output is open. A bank transmit waits
    // for 0 before it sends the next program, so it never runs ahead of the
    // link (MIDI_PORTS_Control_Pacing.cpp).
    int pendingOutput();

    // Piece size of long SysEx messages for a piece switch value.
    static int sysexPieceSize (int smallSysexPieces) noexcept { return smallSysexPieces != 0 ? 256 : 6000; }

    int outIndex = -1;
    int inIndex = -1;
    juce::ReferenceCountedArray<MidiDeviceListEntry> inDeviceList;
    juce::ReferenceCountedArray<MidiDeviceListEntry> outDeviceList;
    juce::StringArray inDeviceNames;
    juce::StringArray outDeviceNames;
    bool inOpen = false;
    // Changed under portLock; read without it by the senders' early checks
    // on the MIDI input and audio threads.
    std::atomic<bool> outOpen { false };
    // The piece switch of the MIDI settings window: set on the message
    // thread, read by every SysEx send on any thread.
    std::atomic<int> smallSysexPieces { 0 };
    juce::CriticalSection portLock;

private:
    // The open output's sender, when outOpen and its entry has one. Call
    // with portLock held.
    MidiSendQueue* openOutput() const;
    template <typename Device>
    static void followOpenDevice (const juce::ReferenceCountedArray<MidiDeviceListEntry>& list,
                                  std::unique_ptr<Device> MidiDeviceListEntry::* device, int& index, bool& open);
    void sendTimed (const juce::MidiBuffer& buffer, double startMs, double positionsPerSecond);
    static int statusNibble (int channel) noexcept { return channel > 0 ? channel - 1 : 0; }

    MidiBackend& backend;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_PORTS_Control)
};
