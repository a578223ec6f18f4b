// The system's MIDI devices, through JUCE's device classes.

#include "engine/MidiBackend.h"

namespace
{
class SystemInput final : public MidiBackendInput
{
public:
    explicit SystemInput (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}

    // Deleting JUCE's input waits for a callback in progress.
    ~SystemInput() override { input.reset(); }

    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class SystemOutput final : public MidiBackendOutput
{
public:
    explicit SystemOutput (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

    void sendNow (const juce::uint8* data, int size) override
    {
        if (size > 0)
            output->sendMessageNow (juce::MidiMessage (data, size));
    }

    // JUCE's devices take only whole messages: a piece that does not begin
    // with F0 would be misread (ALSA's encoder is reset after every message,
    // CoreMIDI's converter takes it for a channel message). So the message
    // goes whole, and the system's driver packetises it as it sends.
    void sendSysexInPieces (const juce::uint8* data, int size, int) override
    {
        sendNow (data, size);
    }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class SystemBackend final : public MidiBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) override
    {
        return isInput ? juce::MidiInput::getAvailableDevices() : juce::MidiOutput::getAvailableDevices();
    }

    std::unique_ptr<MidiBackendInput> openInput (const juce::String& identifier,
                                                 juce::MidiInputCallback& callback) override
    {
        if (identifier.isEmpty())
            return {};

        if (auto in = juce::MidiInput::openDevice (identifier, &callback))
            return std::make_unique<SystemInput> (std::move (in));

        return {};
    }

    std::unique_ptr<MidiBackendOutput> openOutput (const juce::String& identifier) override
    {
        if (identifier.isEmpty())
            return {};

        if (auto out = juce::MidiOutput::openDevice (identifier))
            return std::make_unique<SystemOutput> (std::move (out));

        return {};
    }
};
} // namespace

std::unique_ptr<MidiBackend> MidiBackend::createSystemBackend()
{
    return std::make_unique<SystemBackend>();
}
