/*
 * Drives one plug-in in real time on a thread of its own. Other threads only queue MIDI and
 * automation points under midiLock; each block begins by swapping both queues out, so the plug-in
 * is called without that lock held. start and stop hinge on the exchange of running, which makes a
 * repeated call of either do nothing.
 */
#include "AudioThread.h"

#include <chrono>

namespace HostKit
{
AudioThread::AudioThread (juce::AudioPluginInstance& p, HostTransport& t, TrafficLog& l, double rate, int block)
    : plugin (p), transport (t), log (l), sampleRate (rate), blockSize (block)
{
}

AudioThread::~AudioThread()
{
    stop();
}

void AudioThread::start()
{
    if (running.exchange (true))
        return;
    plugin.setPlayHead (&transport);
    worker = std::thread ([this] { run(); });
}

void AudioThread::stop()
{
    if (! running.exchange (false))
        return;
    // Joined before the play head is taken away, so no block runs without it.
    worker.join();
    plugin.setPlayHead (nullptr);
}

void AudioThread::sendMidi (const juce::MidiMessage& message)
{
    std::lock_guard<std::mutex> g (midiLock);
    pendingMidi.addEvent (message, 0);
}

bool AudioThread::automate (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, plugin.getParameters().size()))
        return false;
    std::lock_guard<std::mutex> g (midiLock);
    pendingPoints.emplace_back (index, juce::jlimit (0.0f, 1.0f, value));
    return true;
}

void AudioThread::run()
{
    // One buffer serves as input and output, so it needs the larger of the two counts, and at
    // least one channel.
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1);
    juce::AudioBuffer<float> audio (channels, blockSize);

    // Paced by the clock as a sound card would be: each block is due one
    // block's time after the one before; a late block does not make later
    // ones hurry.
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
    auto due = Clock::now();

    while (running)
    {
        processOneBlock (audio);
        ++blocks;

        due += period;
        const auto now = Clock::now();
        if (due < now)
            due = now;
        std::this_thread::sleep_until (due);
    }
}

void AudioThread::processOneBlock (juce::AudioBuffer<float>& audio)
{
    juce::MidiBuffer midi;
    std::vector<std::pair<int, float>> points;
    {
        std::lock_guard<std::mutex> g (midiLock);
        midi.swapWith (pendingMidi);
        points.swap (pendingPoints);
    }
    const auto& parameters = plugin.getParameters();
    for (const auto& [index, value] : points)
        parameters[index]->setValue (value);
    for (const auto meta : midi)
        log.midi (Route::hostToPlugin, meta.data, (size_t) meta.numBytes);

    audio.clear();
    // The plug-in's MIDI output comes back in the same buffer as its input, hence a log loop on
    // either side.
    plugin.processBlock (audio, midi);

    for (const auto meta : midi)
        log.midi (Route::pluginToHost, meta.data, (size_t) meta.numBytes);

    transport.advance (blockSize, sampleRate);
}
} // namespace HostKit
