/*
 * Plays the instrument at the far end of a SimLink. Bytes given to receive cross the wire and are
 * split into messages on the link's thread, where they change the edit buffer or the stored
 * programs and may cause a reply that travels back to the connected sink. stateLock guards the
 * programs, settings and log, and sinkLock the sink; messages are emitted only after stateLock is
 * released. The parser's pending bytes and running status belong to the link's thread alone. Panel
 * actions such as turnKnob send through the same path, without reply latency.
 */
#include "SimulatedInstrument.h"

#include <algorithm>
#include <cstdio>

namespace instrument_sim
{
namespace
{
// Distinct, reproducible programs, so that a test can tell every slot apart.
Bytes initialProgram (int n, bool neo)
{
    Bytes record (kRecordBytes);
    // Slot and model both go into the seed, so the same slot differs between models yet is the
    // same in each run.
    uint32_t state = 0x9E3779B9u ^ static_cast<uint32_t> (n * 7919 + (neo ? 1 : 0));
    for (auto& b : record)
    {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t> (state >> 24);
    }
    char name[16];
    std::snprintf (name, sizeof name, "SIM %s %03d", neo ? "NEO" : "ORG", n + 1);
    // "SIM NEO 001" has 11 characters, so the terminator at the twelfth place becomes a space.
    for (int i = 0; i < 12; ++i)
        record[static_cast<size_t> (i)] = static_cast<uint8_t> (name[i] != 0 ? name[i] : ' ');
    record[12] = static_cast<uint8_t> (n % 8);
    return record;
}

// The minimum of 8 bytes lets the caller read the function byte m[6] without a further check.
// Channel 1 is matched as 0x30, channel 16 as 0x3F.
bool isOwnHeader (const Bytes& m, int channel)
{
    return m.size() >= 8 && m[1] == 0x42 && m[2] == 0x30 + ((channel - 1) & 0x0F) && m[3] == 0x00 && m[4] == 0x01
        && m[5] == 0x18;
}

// Pads a short record with zeros and cuts a long one, so stored programs keep kRecordBytes bytes.
Bytes normalised (Bytes record)
{
    record.resize (kRecordBytes, 0);
    return record;
}
} // namespace

// The length counts the status byte. 0 means that the byte does not start a channel message.
int channelMessageLength (uint8_t status)
{
    switch (status & 0xF0)
    {
        case 0x80: case 0x90: case 0xA0: case 0xB0: case 0xE0: return 3;
        case 0xC0: case 0xD0: return 2;
        default: return 0;
    }
}

// System common messages the instrument follows: song position (F2), song
// select (F3), MIDI time code quarter frame (F1), tune request (F6).
static int systemCommonLength (uint8_t status)
{
    switch (status)
    {
        case 0xF1: case 0xF3: return 2;
        case 0xF2: return 3;
        case 0xF6: return 1;
        default: return 0;
    }
}

static int messageLength (uint8_t status)
{
    return status >= 0xF0 ? systemCommonLength (status) : channelMessageLength (status);
}

SimulatedInstrument::SimulatedInstrument (Options options)
    : neo (options.neoModel),
      globalChannel (std::clamp (options.channel, 1, 16)),
      wire (std::make_unique<SimLink> (options.link))
{
    memory.reserve (kPrograms);
    for (int n = 0; n < kPrograms; ++n)
        memory.push_back (initialProgram (n, neo));
    // The instrument starts with a copy of its first program in the edit buffer.
    edit = memory[0];
}

// The sink goes first, so tasks that still run while the link is stopping deliver nothing.
SimulatedInstrument::~SimulatedInstrument()
{
    disconnect();
    // A message under way on the wire's thread may still send through
    // `wire`: it stays until that thread has ended.
    wire->stop();
    wire.reset();
}

void SimulatedInstrument::connect (Sink newSink)
{
    std::lock_guard<std::mutex> g (sinkLock);
    sink = std::move (newSink);
}

// emit holds sinkLock while it calls the sink, so this waits for a delivery in progress and none
// starts afterwards. For the same reason the sink must not call connect or disconnect itself: the
// mutex is not recursive.
void SimulatedInstrument::disconnect()
{
    std::lock_guard<std::mutex> g (sinkLock);
    sink = nullptr;
}

void SimulatedInstrument::receive (const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return;
    // The bytes are copied because the task runs later, when the caller's buffer may be gone.
    Bytes bytes (data, data + size);
    wire->carryToInstrument (size, [this, bytes]
    {
        heard (bytes, SimLink::Clock::now());
    });
}

void SimulatedInstrument::heard (const Bytes& bytes, SimLink::Clock::time_point when)
{
    // A MIDI byte stream: SysEx runs from F0 to F7, channel messages may use
    // running status, real-time bytes (clock, continue, stop) may come
    // anywhere, even inside another message, and stand alone.
    for (const uint8_t b : bytes)
    {
        if (b >= 0xF8)
        {
            // Handled without touching pending or runningStatus, so the message around it carries
            // on.
            handleMessage (Bytes { b }, when);
            continue;
        }

        if (b == 0xF0)
        {
            // Drops whatever was unfinished. pending lives on between calls, so a SysEx may arrive
            // split over several packets.
            pending.assign (1, b);
            runningStatus = 0;
            continue;
        }

        const bool inSysex = ! pending.empty() && pending[0] == 0xF0;
        if (b == 0xF7)
        {
            // An F7 with no SysEx open is discarded, along with any partial channel message.
            if (inSysex)
            {
                pending.push_back (b);
                handleMessage (pending, when);
            }
            pending.clear();
            continue;
        }

        if (b & 0x80)
        {
            // A status byte ends any unfinished message: it was cut short.
            pending.clear();
            runningStatus = channelMessageLength (b) != 0 ? b : 0;   // system common cancels running status
            // Tune request is complete in itself. The undefined F4 and F5 have length 0 and leave
            // nothing pending, so data bytes after them are skipped.
            if (messageLength (b) == 1)
                handleMessage (Bytes { b }, when);
            else if (messageLength (b) != 0)
                pending.push_back (b);
            continue;
        }

        if (inSysex)
        {
            pending.push_back (b);
            continue;
        }

        if (pending.empty())
        {
            // After 90 3C 40, a following 3E 40 finds pending empty and gets the 90 put back in
            // front, making a second note-on. Without a running status the data byte has no
            // meaning and is skipped.
            if (runningStatus == 0)
                continue;
            pending.push_back (runningStatus);
        }
        pending.push_back (b);
        if (static_cast<int> (pending.size()) == messageLength (pending[0]))
        {
            handleMessage (pending, when);
            pending.clear();
        }
    }
}

void SimulatedInstrument::handleMessage (const Bytes& message, SimLink::Clock::time_point when)
{
    {
        // Logged before any filtering, so messages for other channels show up in received() too.
        // The lock is released again because the handlers take it themselves.
        std::lock_guard<std::mutex> g (stateLock);
        log.push_back (message);
    }
    if (message[0] == 0xF0)
        handleSysex (message, when);
    else if (message[0] < 0xF0)
        handleChannelMessage (message);
    // Clock, song position and transport only keep the instrument's
    // sequencer in step: logged, nothing to answer.
}

void SimulatedInstrument::handleSysex (const Bytes& m, SimLink::Clock::time_point when)
{
    Bytes reply;
    auto answerFrom = when;
    {
        std::lock_guard<std::mutex> g (stateLock);
        const int ch = globalChannel;
        // This delay comes on top of the link's own latency: 5 ms here over DIN starts the answer
        // at least 7 ms after the request was heard.
        answerFrom += std::chrono::duration_cast<SimLink::Clock::duration> (
            std::chrono::duration<double, std::milli> (replyDelayMs));

        // An identity request is accepted for any device (7F) or for the own channel, counted from
        // 0.
        if (m.size() == 6 && m[1] == 0x7E && (m[2] == 0x7F || m[2] == ch - 1) && m[3] == 0x06 && m[4] == 0x01)
        {
            // Switching answers off silences requests only; dumps and parameter changes are still
            // taken in.
            if (answering)
                reply = identityReply (ch, neo);
        }
        else if (isOwnHeader (m, ch))
        {
            const uint8_t function = m[6];
            if (function == 0x10 && m.size() == 8)
            {
                if (answering)
                    reply = currentProgramDump (ch, edit);
            }
            else if (function == 0x1C && m.size() == 10)
            {
                // Low seven bits first: 43 and 2 give 43 + 128 * 2 = 299, the last slot. Higher
                // numbers get no answer.
                const int n = m[7] + 128 * m[8];
                if (answering && n < kPrograms)
                    reply = numberedProgramDump (ch, n, memory[static_cast<size_t> (n)]);
            }
            else if (function == 0x40 && m.size() == 374)
            {
                edit = fromDataArea (m.data() + 7);
            }
            else if (function == 0x4C && m.size() == 376)
            {
                const int n = m[7] + 128 * m[8];
                // Changes the stored slot alone: the edit buffer keeps its contents even if this
                // program is the selected one.
                if (n < kPrograms)
                    memory[static_cast<size_t> (n)] = fromDataArea (m.data() + 9);
            }
            else if (function == 0x41 && m.size() == 15)
            {
                const int group = m[7] + 128 * m[8];
                const int index = m[9] + 128 * m[10];
                const int value = readValue21 (m.data() + 11);
                // Group 2, index 5 is kept under 133. Keys stay distinct as long as the index is
                // below 64.
                addressValues[group * 64 + index] = value;
                // The writer works on the edit buffer under stateLock, so it must not call methods
                // of this object that take that lock.
                if (writer)
                    writer (edit, group, index, value);
            }
        }
    }

    if (! reply.empty())
        emit (std::move (reply), true, answerFrom);
}

void SimulatedInstrument::handleChannelMessage (const Bytes& m)
{
    std::lock_guard<std::mutex> g (stateLock);
    // Program changes and bank selects for another channel have no effect beyond the log.
    if ((m[0] & 0x0F) != globalChannel - 1)
        return;

    const uint8_t kind = m[0] & 0xF0;
    if (kind == 0xB0 && m[1] == 0)
        bankMsb = m[2];
    else if (kind == 0xB0 && m[1] == 32)
        bankLsb = m[2];
    else if (kind == 0xC0)
    {
        // Program changes count 1-100 within a bank of 100.
        const int n = bankLsb * 100 + std::max<int> (m[1], 1) - 1;
        if (n >= 0 && n < kPrograms)
            loadProgram (n);
    }
}

// The caller holds stateLock and has checked the range. The program is copied, so unsaved edits
// are lost and later edits leave the slot alone.
void SimulatedInstrument::loadProgram (int n)
{
    currentProgram = n;
    edit = memory[static_cast<size_t> (n)];
}

void SimulatedInstrument::emit (Bytes message, bool isReply, SimLink::Clock::time_point heardAt)
{
    // Read beforehand, because the call below moves the message away and the order in which its
    // arguments are evaluated is not fixed.
    const size_t size = message.size();
    wire->carryFromInstrument (size, isReply, heardAt, [this, message = std::move (message)]
    {
        // Runs on the link's thread. Without a sink the message is lost, though its bytes were
        // counted and took their time.
        std::lock_guard<std::mutex> g (sinkLock);
        if (sink)
            sink (message);
    });
}

Bytes SimulatedInstrument::program (int n) const
{
    std::lock_guard<std::mutex> g (stateLock);
    // An empty result marks a slot number outside 0 to 299.
    if (n < 0 || n >= kPrograms)
        return {};
    return memory[static_cast<size_t> (n)];
}

void SimulatedInstrument::setProgram (int n, const Bytes& record)
{
    std::lock_guard<std::mutex> g (stateLock);
    if (n >= 0 && n < kPrograms)
        memory[static_cast<size_t> (n)] = normalised (record);
}

Bytes SimulatedInstrument::editBuffer() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return edit;
}

// Sends nothing: the other side learns of the new contents when it next asks for the current
// program.
void SimulatedInstrument::setEditBuffer (const Bytes& record)
{
    std::lock_guard<std::mutex> g (stateLock);
    edit = normalised (record);
}

void SimulatedInstrument::setParameterWriter (ParameterWriter w)
{
    std::lock_guard<std::mutex> g (stateLock);
    writer = std::move (w);
}

int SimulatedInstrument::channel() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return globalChannel;
}

void SimulatedInstrument::setChannel (int ch)
{
    std::lock_guard<std::mutex> g (stateLock);
    globalChannel = std::clamp (ch, 1, 16);
}

int SimulatedInstrument::selectedProgram() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return currentProgram;
}

void SimulatedInstrument::turnKnob (int group, int index, int value)
{
    Bytes message;
    {
        std::lock_guard<std::mutex> g (stateLock);
        // Leaves the same state behind as a parameter change received over the wire, then reports
        // it to the other side.
        addressValues[group * 64 + index] = value;
        if (writer)
            writer (edit, group, index, value);
        message = parameterChange (globalChannel, group, index, value);
    }
    emit (std::move (message), false, SimLink::Clock::now());
}

// Values are masked to seven bits, so note 128 becomes 0. By MIDI convention a velocity of 0 is a
// note-off.
void SimulatedInstrument::playNote (int note, int velocity)
{
    const auto status = static_cast<uint8_t> (0x90 | (channel() - 1));
    emit ({ status, static_cast<uint8_t> (note & 0x7F), static_cast<uint8_t> (velocity & 0x7F) }, false,
          SimLink::Clock::now());
}

void SimulatedInstrument::releaseNote (int note)
{
    const auto status = static_cast<uint8_t> (0x80 | (channel() - 1));
    emit ({ status, static_cast<uint8_t> (note & 0x7F), 0x40 }, false, SimLink::Clock::now());
}

void SimulatedInstrument::moveController (int controller, int value)
{
    const auto status = static_cast<uint8_t> (0xB0 | (channel() - 1));
    emit ({ status, static_cast<uint8_t> (controller & 0x7F), static_cast<uint8_t> (value & 0x7F) }, false,
          SimLink::Clock::now());
}

void SimulatedInstrument::bendPitch (int value14)
{
    // Low seven bits first: the centre, 8192, goes out as 00 40.
    const auto status = static_cast<uint8_t> (0xE0 | (channel() - 1));
    emit ({ status, static_cast<uint8_t> (value14 & 0x7F), static_cast<uint8_t> ((value14 >> 7) & 0x7F) }, false,
          SimLink::Clock::now());
}

void SimulatedInstrument::selectProgram (int n)
{
    if (n < 0 || n >= kPrograms)
        return;
    int ch = 1;
    {
        std::lock_guard<std::mutex> g (stateLock);
        loadProgram (n);
        // Kept in step, so that a later program change without a bank select counts from this
        // bank.
        bankLsb = n / 100;
        ch = globalChannel;
    }
    const auto cc = static_cast<uint8_t> (0xB0 | (ch - 1));
    const auto pc = static_cast<uint8_t> (0xC0 | (ch - 1));
    // Bank select must precede the program change that uses it, and the link keeps the order of
    // sending. Program 299 goes out as bank 2, program change 100.
    emit ({ cc, 0, 0 }, false, SimLink::Clock::now());
    emit ({ cc, 32, static_cast<uint8_t> (n / 100) }, false, SimLink::Clock::now());
    emit ({ pc, static_cast<uint8_t> (n % 100 + 1) }, false, SimLink::Clock::now());
}

// The bytes go out as one packet, unchecked, so broken or partial messages can be sent too.
void SimulatedInstrument::sendRaw (const Bytes& bytes)
{
    emit (bytes, false, SimLink::Clock::now());
}

void SimulatedInstrument::setAnswering (bool answers)
{
    std::lock_guard<std::mutex> g (stateLock);
    answering = answers;
}

void SimulatedInstrument::setReplyDelayMs (double milliseconds)
{
    std::lock_guard<std::mutex> g (stateLock);
    // Applies to requests handled from now on; answers already on the link keep their time.
    replyDelayMs = std::max (0.0, milliseconds);
}

std::vector<Bytes> SimulatedInstrument::received() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return log;
}

void SimulatedInstrument::clearReceived()
{
    std::lock_guard<std::mutex> g (stateLock);
    log.clear();
}

std::map<int, int> SimulatedInstrument::parameterValues() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return addressValues;
}

} // namespace instrument_sim
