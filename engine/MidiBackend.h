#pragma once

// The narrow door under the port manager: list the devices, open an input or
// an output. Two kinds stand behind it: the system's MIDI devices through
// JUCE, and the in-process virtual ports a test program carries. Which one a
// process uses is decided in one place, MidiBackend::get.

#include <juce_audio_devices/juce_audio_devices.h>
#include <memory>

#include "engine/VirtualMidiAbi.h"

// An opened input. Messages go to the callback given at opening, on the
// input's own thread, from start until stop.
class MidiBackendInput
{
public:
    virtual ~MidiBackendInput() = default;   // stops first
    virtual void start() = 0;
    // Returns once no callback is running; never call it while holding a lock
    // that the callback takes.
    virtual void stop() = 0;
};

// An opened output. Used by one sending thread at a time.
class MidiBackendOutput
{
public:
    virtual ~MidiBackendOutput() = default;
    // One complete message, now.
    virtual void sendNow (const juce::uint8* data, int size) = 0;
    // One complete SysEx message in consecutive pieces of at most pieceSize
    // bytes, with nothing else between them on the wire.
    virtual void sendSysexInPieces (const juce::uint8* data, int size, int pieceSize) = 0;
};

class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) = 0;
    // Null when the device cannot be opened (an empty identifier, a device
    // that has gone).
    virtual std::unique_ptr<MidiBackendInput> openInput (const juce::String& identifier,
                                                         juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<MidiBackendOutput> openOutput (const juce::String& identifier) = 0;

    // The back end of this process: the virtual ports when the program that
    // loaded us carries them, else the system's devices. Chosen once.
    static MidiBackend& get();

    // The two kinds, for the choice above.
    static std::unique_ptr<MidiBackend> createSystemBackend();
    static std::unique_ptr<MidiBackend> createVirtualBackend (const QuorelVirtualMidiApi& api);
};
