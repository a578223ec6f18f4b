/*
 * Keeps one song position in quarter notes and works out bar start, seconds and samples from it
 * each time getPosition is called. Both times are computed as if the current tempo had held from
 * position zero. The methods share their state under one mutex, so a reader gets values that
 * belong together.
 */
#include "HostTransport.h"

namespace HostKit
{
HostTransport::HostTransport (double tempoBpm, bool isPlaying) : bpm (tempoBpm), playing (isPlaying) {}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostTransport::getPosition() const
{
    std::lock_guard<std::mutex> g (lock);
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { numerator, denominator });
    info.setPpqPosition (ppq);
    // Bar length in quarter notes: 6/8 gives 3, so position 7.5 has its bar start at 6.
    const double quartersPerBar = numerator * 4.0 / denominator;
    info.setPpqPositionOfLastBarStart (std::floor (ppq / quartersPerBar) * quartersPerBar);
    info.setTimeInSeconds (ppq * 60.0 / bpm);
    info.setTimeInSamples ((juce::int64) std::llround (ppq * 60.0 / bpm * rate));
    info.setIsPlaying (playing);
    info.setIsRecording (false);
    info.setIsLooping (looping);
    info.setLoopPoints (LoopPoints { loopStart, loopEnd });
    return info;
}

void HostTransport::play()
{
    std::lock_guard<std::mutex> g (lock);
    playing = true;
}

void HostTransport::stop()
{
    std::lock_guard<std::mutex> g (lock);
    playing = false;
}

void HostTransport::setTempo (double newBpm)
{
    std::lock_guard<std::mutex> g (lock);
    bpm = juce::jlimit (1.0, 999.0, newBpm);
}

void HostTransport::setTimeSignature (int num, int den)
{
    std::lock_guard<std::mutex> g (lock);
    // At least 1 for both, since getPosition divides by the denominator and by the bar length.
    numerator = juce::jmax (1, num);
    denominator = juce::jmax (1, den);
}

void HostTransport::locate (double newPpq)
{
    std::lock_guard<std::mutex> g (lock);
    ppq = juce::jmax (0.0, newPpq);
}

void HostTransport::setLoop (double startPpq, double endPpq)
{
    std::lock_guard<std::mutex> g (lock);
    loopStart = startPpq;
    loopEnd = endPpq;
    // Keeps the loop length positive whenever looping is set, which the fmod in advance relies on.
    looping = endPpq > startPpq;
}

void HostTransport::advance (int samples, double sampleRate)
{
    std::lock_guard<std::mutex> g (lock);
    // Stored even while stopped, so getPosition converts to samples at the latest rate.
    rate = sampleRate;
    if (! playing || sampleRate <= 0.0)
        return;
    ppq += samples * bpm / 60.0 / sampleRate;
    // The remainder carries the overshoot: with a loop from 4 to 8, 8.5 becomes 4.5. It also holds
    // when a block spans several loop lengths.
    if (looping && ppq >= loopEnd)
        ppq = loopStart + std::fmod (ppq - loopStart, loopEnd - loopStart);
}

bool HostTransport::isPlaying() const
{
    std::lock_guard<std::mutex> g (lock);
    return playing;
}
} // namespace HostKit
