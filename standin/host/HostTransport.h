#pragma once

// The host's transport as the plug-in's play head sees it: tempo, time
// signature, position, play/stop and a loop. The script moves it from the
// message thread; the audio thread reads it inside processBlock and advances
// it after each block, as a host's transport runs with its audio.

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

namespace HostKit
{
class HostTransport final : public juce::AudioPlayHead
{
public:
    HostTransport (double tempoBpm, bool playing);

    juce::Optional<PositionInfo> getPosition() const override;

    void play();
    void stop();
    void setTempo (double bpm);
    void setTimeSignature (int numerator, int denominator);
    // Moves to a position in quarter notes.
    void locate (double ppq);
    // A loop between two positions in quarter notes; equal points end it.
    void setLoop (double startPpq, double endPpq);

    // After a block of `samples` at `sampleRate`: a running transport moves
    // on, wrapping at the loop end.
    void advance (int samples, double sampleRate);

    bool isPlaying() const;

private:
    mutable std::mutex lock;
    double bpm;
    int numerator = 4, denominator = 4;
    bool playing;
    double ppq = 0.0;
    double rate = 48000.0;
    bool looping = false;
    double loopStart = 0.0, loopEnd = 0.0;
};
} // namespace HostKit
