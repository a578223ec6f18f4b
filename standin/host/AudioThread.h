#pragma once

// The host's audio thread: calls processBlock in real time, block after
// block, with the transport as play head, the MIDI the script sends as host
// MIDI in, and the plug-in's MIDI out logged, as a host's engine does.

#include "HostTransport.h"
#include "TrafficLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace HostKit
{
class AudioThread
{
public:
    AudioThread (juce::AudioPluginInstance& plugin, HostTransport& transport, TrafficLog& log,
                 double sampleRate, int blockSize);
    ~AudioThread();

    void start();
    // Returns once no block is running.
    void stop();

    // Host MIDI for the next block, at sample 0.
    void sendMidi (const juce::MidiMessage& message);
    // An automation point for the next block: set on this thread just before
    // the block, as a host plays a recorded lane, so that the plug-in hears
    // it first in its block callback (JUCE's hosting passes a value set off
    // the message thread to the plug-in's edit controller only later).
    // False when there is no such parameter.
    bool automate (int index, float normalisedValue);

    juce::int64 blocksRun() const noexcept { return blocks.load(); }

private:
    void run();
    void processOneBlock (juce::AudioBuffer<float>& audio);

    juce::AudioPluginInstance& plugin;
    HostTransport& transport;
    TrafficLog& log;
    const double sampleRate;
    const int blockSize;

    std::mutex midiLock;
    juce::MidiBuffer pendingMidi;
    std::vector<std::pair<int, float>> pendingPoints;   // under midiLock

    std::atomic<bool> running { false };
    std::atomic<juce::int64> blocks { 0 };
    std::thread worker;
};
} // namespace HostKit
