#pragma once

// What the host and the instrument do while a test holds the message
// thread's work open on purpose (a paint, a text lookup), each on a thread
// of its own: neither may wait for it.

#include "engine/InstrumentSysex.h"
#include "engine/PluginProcessor.h"

#include <thread>

// On the audio thread, automation of timbre B's OSC 1 TYPE (which renames,
// re-ranges and hides the oscillator's controls) and a block with host
// notes, a controller and a program change; on the MIDI input thread,
// timbre A's OSC 1 TYPE turned on the instrument and, every few rounds, a
// program the instrument sends (which replaces the whole edit buffer there).
class HostAndInstrument
{
public:
    explicit HostAndInstrument (QuorelAudioProcessor& p) : processor (p) {}

    ~HostAndInstrument() { join(); }

    // Starts both and waits until both have returned, at most the deadline.
    // After a false the threads may still be waiting: join() them once what
    // they wait for is let go, before the next run.
    bool runWithin (int milliseconds)
    {
        ++round;
        audioDone.reset();
        midiDone.reset();
        audio = std::thread ([this] { playBlock(); audioDone.signal(); });
        midi = std::thread ([this] { instrumentTurnsKnob(); midiDone.signal(); });
        return audioDone.wait (milliseconds) && midiDone.wait (milliseconds);
    }

    void join()
    {
        for (auto* t : { &audio, &midi })
            if (t->joinable())
                t->join();
    }

    int lastInstrumentType() const { return 10 + round % 20; }
    int lastInstrumentProgram() const { return lastProgram; }

private:
    void playBlock()
    {
        const int timbreBOsc1Type = processor.internalToHost[108];
        processor.setParameter (timbreBOsc1Type, (float) (round % 9) / 8.0f);

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer events;
        events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        events.addEvent (juce::MidiMessage::controllerEvent (1, 1, round % 128), 8);
        events.addEvent (juce::MidiMessage::programChange (1, round % 100), 16);
        events.addEvent (juce::MidiMessage::noteOff (1, 60), 32);
        processor.processBlock (buffer, events);
    }

    void instrumentTurnsKnob()
    {
        auto& state = processor.midiState;
        if (round % dumpEvery == 1)
        {
            lastProgram = round % 300;
            juce::MemoryBlock record;
            int channel = 1;
            {
                const juce::ScopedLock sl (state.stateLock);
                record = state.instrumentBank->GetDataM (lastProgram);
                channel = state.midiChannel;
            }
            const auto dump = InstrumentSysex::currentProgramDumpMessage (channel, static_cast<const juce::uint8*> (record.getData()),
                                                                          record.getSize());
            state.handleIncomingMidiMessage (nullptr, juce::MidiMessage (dump.data(), (int) dump.size()));
        }

        const auto knob = state.ParamChangeMessage (28, lastInstrumentType());
        state.handleIncomingMidiMessage (nullptr, juce::MidiMessage (knob.getRawDataPointer(), knob.size()));
    }

    // A whole program now and then: decoding one is the MIDI thread's
    // longest work.
    static constexpr int dumpEvery = 8;

    QuorelAudioProcessor& processor;
    int round = 0;
    int lastProgram = -1;
    std::thread audio, midi;
    juce::WaitableEvent audioDone { true }, midiDone { true };
};
