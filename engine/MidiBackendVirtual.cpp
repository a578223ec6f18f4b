// The in-process virtual ports, reached through their C table.

#include "engine/MidiBackend.h"

#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

namespace
{
// Its own address is the context the port hands back to receive, so the object must not move while
// the port is open; openInput builds it on the heap and passes on only the pointer.
class VirtualInput final : public MidiBackendInput
{
public:
    VirtualInput (const QuorelVirtualMidiApi& a, juce::MidiInputCallback& cb) : api (a), callback (cb) {}

    ~VirtualInput() override
    {
        // Null after a failed open, when openInput drops the object and there is nothing to close.
        if (handle != nullptr)
            api.closeInput (handle);
    }

    bool open (const juce::String& identifier)
    {
        handle = api.openInput (identifier.toRawUTF8(), &VirtualInput::receive, this);
        return handle != nullptr;
    }

    // The handle goes unchecked here and in stop: openInput gives out only inputs whose open
    // succeeded.
    void start() override { api.startInput (handle); }
    void stop() override { api.stopInput (handle); }

private:
    // Raw packets become messages the way a system input makes them: SysEx
    // collected across packets (with the bytes so far reported while it is
    // incomplete), running status honoured, real-time bytes passed at once.
    static void receive (void* context, const unsigned char* bytes, int size)
    {
        // The C table takes a plain function pointer, so the object comes back through the context
        // set in open.
        auto& self = *static_cast<VirtualInput*> (context);
        // The concatenator takes seconds, hence the 0.001. The callback gets a null input as its
        // source, since no JUCE device stands behind this port.
        self.concatenator.pushMidiData (bytes, size, juce::Time::getMillisecondCounterHiRes() * 0.001,
                                        static_cast<juce::MidiInput*> (nullptr), self.callback);
    }

    const QuorelVirtualMidiApi& api;
    juce::MidiInputCallback& callback;
    juce::MidiDataConcatenator concatenator { 4096 };
    void* handle = nullptr;
};

class VirtualOutput final : public MidiBackendOutput
{
public:
    VirtualOutput (const QuorelVirtualMidiApi& a, void* h) : api (a), handle (h) {}
    // No null check is needed: openOutput constructs this class only around a handle it got.
    ~VirtualOutput() override { api.closeOutput (handle); }

    void sendNow (const juce::uint8* data, int size) override
    {
        if (size > 0)
            api.writeOutput (handle, data, size);
    }

    void sendSysexInPieces (const juce::uint8* data, int size, int pieceSize) override
    {
        // A piece size of 0 would keep offset where it is and the loop would never end.
        pieceSize = juce::jmax (1, pieceSize);

        // 600 bytes in pieces of 256 leave as 256, 256 and 88; a size of 0 writes nothing.
        for (int offset = 0; offset < size; offset += pieceSize)
            api.writeOutput (handle, data + offset, juce::jmin (pieceSize, size - offset));
    }

private:
    const QuorelVirtualMidiApi& api;
    void* handle;
};

class VirtualBackend final : public MidiBackend
{
public:
    explicit VirtualBackend (const QuorelVirtualMidiApi& a) : api (a) {}

    juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) override
    {
        juce::HeapBlock<char> buffer;
        // With no buffer this call only asks how many bytes the list takes.
        int needed = api.listDevices (isInput ? 1 : 0, nullptr, 0);

        // The list may grow between the two calls; ask again until it fits.
        for (;;)
        {
            // The extra zeroed byte ends the last string even if the list fills the buffer, so
            // strlen cannot run past it.
            buffer.calloc ((size_t) needed + 1);
            const int now = api.listDevices (isInput ? 1 : 0, buffer, needed);

            if (now <= needed)
            {
                // A list that shrank since the first call is parsed only up to its new length.
                needed = now;
                break;
            }

            needed = now;
        }

        juce::Array<juce::MidiDeviceInfo> devices;
        int pos = 0;

        // The list is name, zero, identifier, zero, repeated: "A", "x" takes 4 bytes, the name at
        // 0 and the identifier at 2.
        while (pos < needed)
        {
            const juce::String name = juce::String::fromUTF8 (buffer + pos);
            // Steps by bytes, as a UTF-8 name can have more bytes than characters.
            pos += (int) std::strlen (buffer + pos) + 1;

            // A name with no identifier after it is dropped.
            if (pos >= needed)
                break;

            const juce::String identifier = juce::String::fromUTF8 (buffer + pos);
            pos += (int) std::strlen (buffer + pos) + 1;
            devices.add ({ name, identifier });
        }

        return devices;
    }

    std::unique_ptr<MidiBackendInput> openInput (const juce::String& identifier,
                                                 juce::MidiInputCallback& callback) override
    {
        if (identifier.isEmpty())
            return {};

        auto input = std::make_unique<VirtualInput> (api, callback);

        if (! input->open (identifier))
            return {};

        return input;
    }

    std::unique_ptr<MidiBackendOutput> openOutput (const juce::String& identifier) override
    {
        if (identifier.isEmpty())
            return {};

        if (auto* handle = api.openOutput (identifier.toRawUTF8()))
            return std::make_unique<VirtualOutput> (api, handle);

        return {};
    }

private:
    // Held by reference and handed on to each port, so the table must outlive the back end and its
    // open ports.
    const QuorelVirtualMidiApi& api;
};
} // namespace

std::unique_ptr<MidiBackend> MidiBackend::createVirtualBackend (const QuorelVirtualMidiApi& api)
{
    return std::make_unique<VirtualBackend> (api);
}
