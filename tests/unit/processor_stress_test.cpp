// Everything at once, as a busy session does it: the instrument floods the
// input (notes, controllers, program changes, dumps, parameter changes), the
// host runs its block callback and automation on an audio thread, and the
// message thread asks for programs, banks and states, drains the queues and
// runs its change messages; then the processor is destroyed while the
// instrument is still sending. Nothing may crash, hang or leave a port open,
// and the sanitizer builds (scripts/test.sh --sanitize address|thread) watch
// every access on the way.

#include "processor_fixture.h"
#include "engine/MIDI_PORTS_Control.h"

#include <atomic>
#include <thread>

namespace
{
std::vector<uint8_t> instrumentTraffic (juce::Random& random, const juce::MemoryBlock& record)
{
    const auto* r = static_cast<const uint8_t*> (record.getData());
    switch (random.nextInt (8))
    {
        case 0: return { 0x90, (uint8_t) random.nextInt (128), (uint8_t) random.nextInt (128) };
        case 1: return { 0x80, (uint8_t) random.nextInt (128), 0 };
        case 2: return { 0xB0, (uint8_t) random.nextInt (128), (uint8_t) random.nextInt (128) };
        case 3: return { 0xB0, 32, (uint8_t) random.nextInt (3), 0xC0, (uint8_t) random.nextInt (101) };
        case 4: return InstrumentSysex::currentProgramDumpMessage (1, r, record.getSize());
        case 5: return InstrumentSysex::numberedProgramDumpMessage (1, random.nextInt (300), r, record.getSize());
        case 6: return InstrumentSysex::parameterChangeMessage (1, 2, random.nextInt (62), random.nextInt (100));
        default: return { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x18, 0x01, 0x00, 0xF7, 0xE0, 0x00, 0x40 };
    }
}
} // namespace

using ProcessorStress = ProcessorFixture;

TEST_F (ProcessorStress, InstrumentFloodBlockCallbackAutomationAndRequestsAtOnceThenDestructionUnderTraffic)
{
    withInstrumentPorts();

    for (int round = 0; round < 3; ++round)
    {
        auto& p = make (round == 1 ? QuorelEdition::control : QuorelEdition::instrument);
        ASSERT_TRUE (p.midiState.portManager->inOpen);
        ASSERT_TRUE (p.midiState.portManager->outOpen);
        p.prepareToPlay (48000.0, 256);
        const juce::MemoryBlock record = p.midiState.pluginBank->GetDataM (round);

        std::atomic<bool> stopFlood { false }, stopAudio { false };

        std::thread flood ([&]
        {
            juce::Random random (100 + round);
            while (! stopFlood)
            {
                // Faster than a cable, slow enough that the port's own
                // queue does not grow without end on a slow (sanitized) build.
                keyboard->send (instrumentTraffic (random, record));
                std::this_thread::sleep_for (std::chrono::microseconds (50));
            }
        });

        std::thread audio ([&]
        {
            juce::Random random (200 + round);
            juce::AudioBuffer<float> buffer (2, 256);
            auto& parameters = p.getParameters();
            while (! stopAudio)
            {
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + random.nextInt (40), (juce::uint8) 90), 0);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, random.nextInt (3)), 10);
                midi.addEvent (juce::MidiMessage::programChange (1, random.nextInt (100)), 20);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, random.nextInt (128)), 30);
                // Automation arrives with the block, on the audio thread.
                for (int i = 0; i < 4; ++i)
                    parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());
                p.processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });

        // The message thread's side: a fixed number of requests, however
        // long the traffic makes them take.
        juce::Random random (300 + round);
        for (int requests = 0; requests < 150; ++requests)
        {
            auto& state = p.midiState;
            switch (random.nextInt (7))
            {
                case 0: state.Send_REQUEST (InstrumentSysex::currentProgramRequest, 0); break;
                case 1: state.Start_BANK_RECEIVE (1000 + random.nextInt (4)); break;
                case 2: state.Stop_BANK_RECEIVE(); break;
                case 3: state.CHANGE_PROGRAM (random.nextInt (300)); break;
                case 4: state.SEND_PROGRAM (random.nextBool(), random.nextInt (300), ByteArray (static_cast<const unsigned char*> (record.getData()), (int) record.getSize())); break;
                case 5: state.getPOLL(); break;
                default:
                {
                    juce::MemoryBlock blob;
                    p.getStateInformation (blob);
                    p.setStateInformation (blob.getData(), (int) blob.getSize());
                    break;
                }
            }
            window->codes();
            pumpMessages (1);
        }

        stopAudio = true;
        audio.join();
        p.releaseResources();

        // Destroyed while the instrument still sends.
        destroyProcessor();
        stopFlood = true;
        flood.join();
    }
}
