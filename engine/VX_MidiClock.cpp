#include "engine/VX_MidiClock.h"

#include <cmath>

namespace
{
// Small enough not to move a tick, large enough to absorb the rounding of a
// position that lies exactly on a tick boundary.
constexpr double boundaryEpsilon = 1.0e-7;

// Index of the clock tick whose span holds the absolute sample position.
double tickIndexAt (double samplePosition, double samplesPerTick)
{
    return std::floor (samplePosition / samplesPerTick + boundaryEpsilon);
}

int roundHalfUp (double v)
{
    return (int) std::floor (v + 0.5);
}
} // namespace

VX_MidiClock::VX_MidiClock()
    : clockMessage (juce::MidiMessage::midiClock()),
      continueMessage (juce::MidiMessage::midiContinue()),
      stopMessage (juce::MidiMessage::midiStop()),
      songPositionMessage (juce::MidiMessage::songPositionPointer (0))
{
}

void VX_MidiClock::addSongPosition (juce::MidiBuffer& out, int songPosition, int samplePosition)
{
    auto* data = const_cast<juce::uint8*> (songPositionMessage.getRawData());
    data[1] = (juce::uint8) (songPosition & 0x7F);
    data[2] = (juce::uint8) ((songPosition >> 7) & 0x7F);
    out.addEvent (songPositionMessage, samplePosition);
}

void VX_MidiClock::runBlock (const juce::AudioPlayHead::CurrentPositionInfo& transport,
                             double sampleRate, int numSamples, juce::MidiBuffer& out)
{
    const double bpm = transport.bpm;
    if (! (bpm > 0.0) || ! (sampleRate > 0.0))
        return;  // no usable tempo: nothing can be timed

    const double quartersPerSample = bpm / 60.0 / sampleRate;
    const double p0 = transport.ppqPosition;
    const double toleranceInQuarters = tolerance * sampleRate * quartersPerSample;
    const bool jumped = (lastPpq - toleranceInQuarters > p0) || (p0 > lastPpq + toleranceInQuarters);
    const int songPosition = (int) std::ceil (4.0 * p0);

    if (! (transport.isPlaying || transport.isRecording))
    {
        if (wasPlaying != 0 || jumped)
        {
            out.addEvent (stopMessage, 0);
            addSongPosition (out, songPosition, 0);
        }
        lastPpq = p0;
        state = continueDueBit;
        wasPlaying = 0;
        return;
    }

    if (wasPlaying != 0 && jumped)
    {
        nextPpq = songPosition / 4.0;
        if (state == 0)
            out.addEvent (stopMessage, 0);
        addSongPosition (out, songPosition, 0);
        state = continueDueBit;
    }
    else if (wasPlaying == 0)
    {
        nextPpq = songPosition / 4.0;
        if (jumped)
            addSongPosition (out, songPosition, 0);
    }

    // Ticks fall on the first sample at or after each exact 1/24 of a quarter
    // note, measured in absolute samples from the song's start. Rounding the
    // tick length to whole samples instead would drift against the host.
    const double samplesPerTick = 60.0 * sampleRate / (24.0 * bpm);
    const bool ticksUsable = samplesPerTick >= 1.0;
    const double startSample = (60.0 / bpm) * p0 * sampleRate;
    // "Within one tick of the loop end" counts whole samples: the tick length
    // rounded to the nearest sample, a half going to the even one.
    const double wholeTick = std::nearbyint (samplesPerTick);
    const bool loopActive = transport.isLooping && transport.ppqLoopStart != transport.ppqLoopEnd;

    for (int i = 0; i < numSamples; ++i)
    {
        const double pi = p0 + i * quartersPerSample;
        lastPpq = pi;

        if (pi >= nextPpq)
        {
            if ((state & continueDueBit) != 0)
            {
                out.addEvent (continueMessage, i);
                state &= (juce::uint8) ~continueDueBit;
            }

            if (loopActive && (state & stopSentBit) == 0)
            {
                const int samplesToLoopEnd = roundHalfUp ((60.0 / bpm) * std::abs (transport.ppqLoopEnd - pi) * sampleRate);
                if (wholeTick >= samplesToLoopEnd)
                {
                    out.addEvent (stopMessage, i);
                    state |= stopSentBit;
                }
            }
        }

        if (enabled != 0 && ticksUsable)
        {
            const double here = startSample + i;
            if (tickIndexAt (here, samplesPerTick) > tickIndexAt (here - 1.0, samplesPerTick))
                out.addEvent (clockMessage, i);
        }
    }

    wasPlaying = 1;
}
