#pragma once

// Helpers for tests of the controller state: a window stand-in that records
// the update codes, and small record and snapshot helpers.

#include "engine/MidiCntrState.h"
#include "engine/InstrumentSysex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// Registers as the state's listener and keeps every code it drains, in order.
class UpdateCodeRecorder : public stateListener
{
public:
    explicit UpdateCodeRecorder (MidiCntrState& s) : state (s) { state.addStateListener (this); }
    ~UpdateCodeRecorder() override { state.removeStateListener (this); }

    // Called under stateLock on the thread that queued the code: only wakes.
    void Update_GUI_asyn() override { woken.notify_all(); }

    std::vector<juce::uint32> codes()
    {
        for (auto code : state.TakeGuiUpdates())
            seen.push_back (code);
        return seen;
    }

    bool contains (juce::uint32 code) { const auto all = codes(); return std::find (all.begin(), all.end(), code) != all.end(); }

    // Waits until the code has been queued; false after timeoutMs.
    bool waitFor (juce::uint32 code, int timeoutMs = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (! contains (code))
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::unique_lock<std::mutex> g (lock);
            woken.wait_for (g, std::chrono::milliseconds (5));
        }
        return true;
    }

    void forget() { codes(); seen.clear(); }

private:
    MidiCntrState& state;
    std::mutex lock;
    std::condition_variable woken;
    std::vector<juce::uint32> seen;
};

inline std::vector<int> voiceValues (MidiCntrState& state)
{
    const juce::ScopedLock sl (state.stateLock);
    return std::vector<int> (state.editBuffer.value, state.editBuffer.value + kVoiceParamCount);
}

// The values a record decodes to, through a table of its own.
inline std::vector<int> decodedValues (const juce::MemoryBlock& record, bool neo)
{
    Patch_Class table;
    table.set_PAR_Voice();
    table.neoModel = neo ? 1 : 0;
    table.Patch_Set (record);
    return std::vector<int> (table.value, table.value + kVoiceParamCount);
}

inline juce::MemoryBlock bankBytes (MidiCntrState& state)
{
    const juce::ScopedLock sl (state.stateLock);
    return juce::MemoryBlock (state.instrumentBank->data.getRawDataPointer(),
                              static_cast<size_t> (state.instrumentBank->data.size()));
}

inline ByteArray asByteArray (const InstrumentSysex::Bytes& bytes)
{
    return ByteArray (bytes.data(), static_cast<int> (bytes.size()));
}

inline ByteArray numberedDump (int channel, int program, const juce::MemoryBlock& record)
{
    return asByteArray (InstrumentSysex::numberedProgramDumpMessage (
        channel, program, static_cast<const uint8_t*> (record.getData()), record.getSize()));
}

inline ByteArray currentDump (int channel, const juce::MemoryBlock& record)
{
    return asByteArray (InstrumentSysex::currentProgramDumpMessage (
        channel, static_cast<const uint8_t*> (record.getData()), record.getSize()));
}

// A scratch-folder name of its own per test, so that test processes run side
// by side never share one.
inline juce::String currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info != nullptr ? juce::String (info->name()) : juce::String ("outside-a-test");
}
