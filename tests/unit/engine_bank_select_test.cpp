// Bank select from the host and from the instrument: each direction keeps its
// own, so a bank the host selected never changes what the instrument's own
// program change means, and the other way round.

#include "processor_fixture.h"

using EngineBankSelect = ProcessorFixture;

TEST_F (EngineBankSelect, HostAndInstrumentBankSelectsAreKeptApart)
{
    withInstrumentPorts();
    auto& p = make();
    p.prepareToPlay (48000.0, 512);
    p.midiState.pcAutomation = 0;

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer hostMidi;
    hostMidi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 2), 0);
    p.processBlock (audio, hostMidi);
    pumpMessages (50);
    sound->clear();

    // The instrument's lone program change 5 is its program 4, and is not
    // sent back to it.
    p.midiState.handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (1, 5));
    EXPECT_EQ (p.midiState.editBuffer.value[kParamProgram], 4);
    pumpMessages (200);
    EXPECT_TRUE (sound->bytes().empty());

    // The host's bank is still 2 for its own program change.
    hostMidi.clear();
    hostMidi.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    p.processBlock (audio, hostMidi);
    EXPECT_EQ (p.midiState.editBuffer.value[kParamProgram], 204);

    // And the instrument's bank select does not move the host's.
    p.midiState.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 32, 1));
    hostMidi.clear();
    hostMidi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 0), 0);
    hostMidi.addEvent (juce::MidiMessage::programChange (1, 10), 1);
    p.processBlock (audio, hostMidi);
    EXPECT_EQ (p.midiState.editBuffer.value[kParamProgram], 9);
    p.midiState.handleIncomingMidiMessage (nullptr, juce::MidiMessage::programChange (1, 10));
    EXPECT_EQ (p.midiState.editBuffer.value[kParamProgram], 109);
}
