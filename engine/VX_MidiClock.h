#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Turns the host's transport into MIDI clock for the instrument: 24 ticks per
// quarter note while the transport runs, song position when it stops or
// jumps, continue at the next sixteenth note after a start or jump, and a
// stop just before a loop wraps.
//
// Each block runs over the block's samples from the position the host gave
// for the previous block; the processor reports one block of latency for it.
class VX_MidiClock
{
public:
    VX_MidiClock();

    // Adds this block's clock messages to `out` at their sample positions.
    // `transport` is the previous block's play-head snapshot.
    void runBlock (const juce::AudioPlayHead::CurrentPositionInfo& transport,
                   double sampleRate, int numSamples, juce::MidiBuffer& out);

    // Bit 0 of `state`: stop already sent before the loop end.
    // Bit 1 of `state`: continue due at `nextPpq`.
    static constexpr juce::uint8 stopSentBit = 1, continueDueBit = 2;

    juce::uint8 enabled = 1;        // generate timing clock (F8)
    juce::uint8 wasPlaying = 0;     // the transport ran in the previous block
    double lastPpq = -999.0;        // position of the last sample handled, in quarter notes
    double tolerance = 0.001;       // largest step, in seconds, still taken as continuous
    double nextPpq = 0.0;           // first sixteenth at or after the last start or jump
    juce::uint8 state = 0;

private:
    void addSongPosition (juce::MidiBuffer& out, int songPosition, int samplePosition);

    juce::MidiMessage clockMessage, continueMessage, stopMessage, songPositionMessage;
};
