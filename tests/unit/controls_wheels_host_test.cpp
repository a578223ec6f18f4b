// The keyboard panel's wheels with the processor in between, as in a host:
// each value reaches the instrument once (the wheel plays it; the host's
// view of the value coming back is not sent again), and a drag is one host
// gesture, as a knob's is.

#include "processor_fixture.h"

#include "controls/KeyBrd.h"
#include "controls/WheelCnt.h"

#include <functional>

namespace
{
using KeyboardWheels = ProcessorFixture;

// Messages of a status kind (0xE0 pitch bend, 0xB0 controller) that have
// reached the instrument's port.
int messagesOfKind (const VirtualMidi::RecordingSink& sink, int kind)
{
    int n = 0;
    for (const auto& arrival : sink.arrivals())
        for (size_t i = 0; i < arrival.bytes.size(); ++i)
            if ((arrival.bytes[i] & 0xF0) == kind)
                ++n;
    return n;
}
} // namespace

TEST_F (KeyboardWheels, EachValueReachesTheInstrumentOnceAndADragIsOneGesture)
{
    withInstrumentPorts();
    for (auto edition : { QuorelEdition::instrument, QuorelEdition::control })
    {
        struct Case { bool pitch; int parameter; int kind; int messages; };
        // Ten pixels up, then the pitch wheel springs back: eleven values;
        // the modulation wheel stays: ten.
        for (const auto c : { Case { true, kParamPitchBend, 0xE0, 11 }, Case { false, kParamControllerFirst + 1, 0xB0, 10 } })
        {
            auto& p = make (edition);
            p.prepareToPlay (48000.0, 512);
            sound->clear();
            host.events.clear();

            WheelCnt wheel (p.midiState, c.pitch ? 64 : 0, c.pitch ? 1 : 0);
            wheel.pressAt (100);
            for (int y = 99; y >= 90; --y)
            {
                wheel.dragTo (y);
                pumpMessages (5);
            }
            wheel.release();

            const int h = hostIndexOf (c.parameter);
            const std::string oneGesture = "b" + std::string ((size_t) c.messages, 'v') + "e";
            ASSERT_TRUE (pumpUntil ([&] { return host.kindsFor (h) == oneGesture; }))
                << "edition " << (int) edition << ", pitch " << c.pitch << ": " << host.kindsFor (h);
            ASSERT_TRUE (sound->waitForPackets ((size_t) c.messages, 2000));
            pumpMessages (200);
            EXPECT_EQ (messagesOfKind (*sound, c.kind), c.messages) << "edition " << (int) edition << ", pitch " << c.pitch;
        }
    }
}

// The instrument edition plays the host's MIDI track on the instrument: a
// bend or modulation from it is where the instrument now is, so a keyboard
// panel built afterwards (the editor opened again) starts its wheels there,
// and one notch moves on from there instead of jumping back.
TEST_F (KeyboardWheels, WheelsBuiltAnewStartWhereTheHostsMidiLeftTheInstrument)
{
    withInstrumentPorts();
    auto& p = make (QuorelEdition::instrument);
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 68 * 128), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 80), 10);
    p.processBlock (audio, midi);
    ASSERT_TRUE (sound->waitForPackets (2, 2000));
    sound->clear();

    KeyBrd keyboard (p.midiState);
    EXPECT_EQ (keyboard.pitchWheel->value, 68.0f);
    EXPECT_EQ (keyboard.modWheel->value, 80.0f);

    keyboard.pitchWheel->wheelBy (1.0f);
    keyboard.modWheel->wheelBy (-1.0f);
    ASSERT_TRUE (sound->waitForPackets (2, 2000));
    std::vector<std::vector<uint8_t>> sent;
    for (const auto& arrival : sound->arrivals())
        sent.push_back (arrival.bytes);
    EXPECT_EQ (sent, (std::vector<std::vector<uint8_t>> { { 0xE0, 0x00, 69 }, { 0xB0, 0x01, 79 } }));
}

// The pitch wheel shows a bend at one place whichever road it comes by: the
// open panel as the bend arrives (from the host's MIDI, or from its
// PITCHBEND lane), or a panel built anew from the stored one (the editor
// closed and opened again). The centre, 8191 or 8192, is 64.
TEST_F (KeyboardWheels, AnOpenWheelAndOneBuiltAnewShowABendAlike)
{
    withInstrumentPorts();
    auto& p = make (QuorelEdition::instrument);
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    const int lane = hostIndexOf (kParamPitchBend);

    const std::function<void (int)> roads[] = {
        [&] (int bend)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::pitchWheel (1, bend), 0);
            p.processBlock (audio, midi);
        },
        [&] (int bend)
        {
            // Away first: the lane moves nothing that is already there.
            p.setParameter (lane, (float) ((bend + 4096) % 16384) / 16383.0f);
            (void) p.midiState.TakeGuiUpdates();
            p.setParameter (lane, (float) bend / 16383.0f);
        },
    };
    for (size_t road = 0; road < std::size (roads); ++road)
    {
        struct Case { int bend; int place; };
        for (const auto c : { Case { 0, 0 }, Case { 63, 0 }, Case { 64, 1 }, Case { 100, 1 }, Case { 8191, 64 },
                              Case { 8192, 64 }, Case { 8255, 64 }, Case { 8256, 65 }, Case { 16383, 127 } })
        {
            (void) p.midiState.TakeGuiUpdates();
            roads[road] (c.bend);

            int shownOpen = -1;
            for (const auto code : p.midiState.TakeGuiUpdates())
                if (code < GuiUpdateCode::commandFloor && ((code >> 24) & 0x0F) == GuiUpdateCode::pitchBendEvent)
                    shownOpen = (int) (code & 0x7F);

            KeyBrd keyboard (p.midiState);
            EXPECT_EQ (shownOpen, c.place) << "road " << road << ", bend " << c.bend;
            EXPECT_EQ (keyboard.pitchWheel->value, (float) c.place) << "road " << road << ", bend " << c.bend;
        }
    }
}
