#pragma once

// A controller state whose output port is a recording virtual port, so the
// keyboard widgets' MIDI is checked byte for byte where the instrument would
// receive it, together with what reaches the host's parameter queue.

#include <gtest/gtest.h>

#include "VirtualMidiHub.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "engine_state_probe.h"
#include "support/ScratchSettingsFolder.h"

#include <map>
#include <memory>
#include <vector>

namespace kit2test
{
using Message = std::vector<int>;   // one channel message, status first
using Messages = std::vector<Message>;

class InstrumentWire
{
public:
    InstrumentWire()
        : settings ("kit2-wire-" + currentTestName()),
          sinkName ("QT kit2 " + currentTestName().toStdString() + " SOUND")
    {
        sink = std::make_unique<VirtualMidi::RecordingSink> (sinkName);
        state = std::make_unique<MidiCntrState>();
        auto& pm = *state->portManager;
        pm.updateDeviceList (false);
        state->open_Device (false, pm.findDevice (false, sinkName));
        EXPECT_TRUE (pm.outOpen);
        setChannel (1);
    }

    ~InstrumentWire()
    {
        state.reset();
        sink.reset();
    }

    void setChannel (int channel)
    {
        const juce::ScopedLock sl (state->stateLock);
        state->midiChannel = channel;
    }

    void setByte (int offset, int value)
    {
        const juce::ScopedLock sl (state->stateLock);
        IniBlockLayout::writeByte (state->IniBlock, offset, value);
    }

    int byte (int offset)
    {
        const juce::ScopedLock sl (state->stateLock);
        return static_cast<juce::int8> (IniBlockLayout::readByte (state->IniBlock, offset));
    }

    // Every channel message that has reached the port since the last call,
    // in order. A marker sent last tells when everything before it is in.
    Messages take()
    {
        state->portManager->Send_CC (16, 119, 0x55);
        const std::vector<juce::uint8> marker { 0xBF, 119, 0x55 };
        std::vector<juce::uint8> bytes;
        for (int waited = 0; waited < 5000; waited += 2)
        {
            const auto all = sink->bytes();
            bytes.assign (all.begin(), all.end());
            if (bytes.size() >= 3 && std::equal (marker.begin(), marker.end(), bytes.end() - 3))
                break;
            juce::Thread::sleep (2);
        }
        sink->clear();
        EXPECT_GE (bytes.size(), 3u) << "the marker never arrived";
        if (bytes.size() >= 3)
            bytes.resize (bytes.size() - 3);

        Messages out;
        for (size_t i = 0; i + 3 <= bytes.size(); i += 3)
            out.push_back ({ bytes[i], bytes[i + 1], bytes[i + 2] });
        EXPECT_EQ (bytes.size() % 3, 0u);
        return out;
    }

    std::vector<std::pair<int, int>> hostChanges()
    {
        juce::Array<int> ids, values;
        state->TakeParamChanges (ids, values);
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < ids.size(); ++i)
            out.emplace_back (ids[i], values[i]);
        return out;
    }

    ScratchSettingsFolder settings;
    std::string sinkName;
    std::unique_ptr<VirtualMidi::RecordingSink> sink;
    std::unique_ptr<MidiCntrState> state;
};

inline Message noteOn (int channel, int note, int velocity) { return { 0x90 | (channel - 1), note, velocity }; }
inline Message noteOff (int channel, int note) { return { 0x80 | (channel - 1), note, 0 }; }

// True when every note-on on the wire is matched by a later note-off of the
// same note on the same channel, and nothing is left sounding.
inline ::testing::AssertionResult everyNoteEnds (const Messages& messages)
{
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& m : messages)
    {
        const int kind = m[0] & 0xF0, channel = m[0] & 0x0F;
        if (kind == 0x90 && m[2] > 0)
            ++sounding[{ channel, m[1] }];
        else if (kind == 0x80 || (kind == 0x90 && m[2] == 0))
        {
            auto& n = sounding[{ channel, m[1] }];
            if (n == 0)
                return ::testing::AssertionFailure() << "a note-off for note " << m[1] << " that was not sounding";
            --n;
        }
    }
    for (const auto& [key, n] : sounding)
        if (n != 0)
            return ::testing::AssertionFailure() << "note " << key.second << " on channel " << key.first + 1 << " still sounds";
    return ::testing::AssertionSuccess();
}

inline std::string describe (const Messages& messages)
{
    std::string s;
    for (const auto& m : messages)
        s += juce::String::toHexString (m[0]).toStdString() + " " + std::to_string (m[1]) + " " + std::to_string (m[2]) + "; ";
    return s;
}
} // namespace kit2test
