// What the instrument sends stays with it: its controllers, pitch bend,
// volume and parameter changes reach the host and the edit buffer, and none
// goes back to the instrument (one with its MIDI thru on would loop), by
// either road the host hears them on; the host's own writes still go.

#include "processor_fixture.h"

namespace
{
struct ProcessorInstrumentValues : ProcessorFixture
{
    void fromInstrument (std::initializer_list<juce::uint8> bytes)
    {
        const std::vector<uint8_t> message (bytes);
        keyboard->send (message.data(), message.size());
    }

    // Blocks on a thread of the host's, as its audio thread runs them.
    void playBlocks (QuorelAudioProcessor& p, int count)
    {
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            for (int n = 0; n < count; ++n)
            {
                buffer.clear();
                juce::MidiBuffer midi;
                p.processBlock (buffer, midi);
            }
        });
        audio.join();
    }
};
} // namespace

TEST_F (ProcessorInstrumentValues, TheInstrumentsOwnValuesAreNotSentBack)
{
    for (const bool blockRoad : { false, true })
    {
        withInstrumentPorts();
        auto& p = make();
        p.setMessageThreadIsPrivate (blockRoad);
        p.prepareToPlay (48000.0, 256);
        auto& table = p.midiState.editBuffer;

        // A knob turned fast sends a run of values before the host hears the
        // first: every one of them is the instrument's own.
        fromInstrument ({ 0xB0, 74, 90 });
        fromInstrument ({ 0xB0, 1, 64 });
        fromInstrument ({ 0xE0, 0x00, 0x50 });
        fromInstrument ({ 0xB0, 7, 90 });
        fromInstrument ({ 0xB0, 7, 64 });
        fromInstrument ({ 0xB0, 74, 91 });
        ASSERT_TRUE (pumpUntil ([&]
        {
            playBlocks (p, 1);
            return table.value[kParamVolume] == 64 && table.value[kParamControllerFirst + 74] == 91;
        })) << (blockRoad ? "block road" : "message thread");
        playBlocks (p, 4);
        pumpMessages (400);

        EXPECT_EQ (table.value[kParamControllerFirst + 1], 64);
        EXPECT_EQ (table.value[kParamPitchBend], 0x50 << 7);
        EXPECT_TRUE (sound->arrivals().empty()) << (blockRoad ? "block road" : "message thread") << ": "
                                                << juce::String::toHexString (sound->bytes().data(), (int) sound->bytes().size());

        // The host's own writes of the same controllers go out, a value the
        // instrument sent earlier included.
        p.setParameter (1074, 50.0f / 127.0f);
        p.setParameter (1074, 90.0f / 127.0f);
        p.setParameter (995, 90.0f / 127.0f);
        ASSERT_TRUE (sound->waitForPackets (3, 2000));
        pumpMessages (100);
        EXPECT_EQ (sound->bytes(), (std::vector<uint8_t> { 0xB0, 74, 50, 0xB0, 74, 90, 0xB0, 7, 90 }));
        destroyProcessor();
    }
}
