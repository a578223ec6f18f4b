#pragma once

// A stand-in for a RavuZIDU or DediROVE ZOV on the other end of a MIDI cable.
// It keeps a 300-program memory and an edit buffer, answers the identity
// request and program requests, takes program data and parameter changes,
// and plays notes and turns knobs when a test asks it to, as a user would.
// Plain C++: bytes in through `receive`, bytes out through the sink given
// to `connect`, both across a SimLink with the link's timing.

#include "InstrumentWire.h"
#include "SimLink.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace instrument_sim
{
class SimulatedInstrument
{
public:
    using Sink = std::function<void (const Bytes&)>;
    // Writes a parameter change into a program record; the instrument knows
    // its parameters, the stand-in is told by whoever needs records to follow
    // parameter changes.
    using ParameterWriter = std::function<void (Bytes& record, int group, int index, int value)>;

    struct Options
    {
        bool neoModel = true;
        int channel = 1;                  // 1-16, the instrument's global channel
        LinkSettings link = LinkSettings::fast();
    };

    explicit SimulatedInstrument (Options options);
    ~SimulatedInstrument();

    // Where the instrument's messages go (the plug-in's input port).
    void connect (Sink sink);
    void disconnect();

    // Bytes from the plug-in's output port, whole messages or raw pieces.
    void receive (const uint8_t* data, size_t size);
    void receive (const Bytes& bytes) { receive (bytes.data(), bytes.size()); }

    // Memory and edit buffer.
    Bytes program (int n) const;
    void setProgram (int n, const Bytes& record);
    Bytes editBuffer() const;
    void setEditBuffer (const Bytes& record);
    void setParameterWriter (ParameterWriter writer);
    int channel() const;
    void setChannel (int channel);
    int selectedProgram() const;

    // What a user does on the instrument.
    void turnKnob (int group, int index, int value);      // parameter change out
    void playNote (int note, int velocity);
    void releaseNote (int note);
    void moveController (int controller, int value);
    void bendPitch (int value14);
    void selectProgram (int n);                         // bank select + program change out
    void sendRaw (const Bytes& bytes);                  // anything at all, for fault tests

    // Behaviour switches for tests.
    void setAnswering (bool answers);                    // false: requests go unanswered
    // Each answer leaves this long after its request was heard, on top of
    // the link's own latency: a busy or slow instrument, so that a person
    // has time to act while a long exchange runs.
    void setReplyDelayMs (double milliseconds);

    // What arrived from the plug-in, one whole message per entry.
    std::vector<Bytes> received() const;
    void clearReceived();
    // Last value set per parameter address (group * 64 + index).
    std::map<int, int> parameterValues() const;

    SimLink& link() { return *wire; }

private:
    void heard (const Bytes& bytes, SimLink::Clock::time_point when);
    void handleMessage (const Bytes& message, SimLink::Clock::time_point when);
    void handleSysex (const Bytes& message, SimLink::Clock::time_point when);
    void handleChannelMessage (const Bytes& message);
    void emit (Bytes message, bool isReply, SimLink::Clock::time_point heardAt);
    void loadProgram (int n);

    mutable std::mutex stateLock;
    const bool neo;
    int globalChannel;
    std::vector<Bytes> memory;
    Bytes edit;
    int currentProgram = 0;
    int bankMsb = 0;
    int bankLsb = 0;
    bool answering = true;
    double replyDelayMs = 0.0;
    ParameterWriter writer;
    std::map<int, int> addressValues;
    std::vector<Bytes> log;

    // Incoming byte stream.
    Bytes pending;
    uint8_t runningStatus = 0;

    std::mutex sinkLock;
    Sink sink;

    std::unique_ptr<SimLink> wire;
};

// Channel-message length by status byte (0 for SysEx and the unknown).
int channelMessageLength (uint8_t status);

} // namespace instrument_sim
