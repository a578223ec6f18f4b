// Ranges that depend on the instrument model: an oscillator's type goes up to
// the model's last type (RavuZIDU 0-127, DediROVE ZOV 0-138). No road (host
// automation, a program file, a program sent whole) gives the instrument a
// type its model lacks.

#include "processor_fixture.h"

#include <functional>
#include "engine/IniBlockLayout.h"
#include "engine/InstrumentSysex.h"
#include "model/VoiceParamList.h"

namespace
{
struct ProcessorModelRanges : ProcessorFixture
{
    // The settings a musician who chose the model left behind.
    void chooseModel (bool neo)
    {
        juce::MemoryBlock block;
        SettingsFiles::readWriteIni (0, block, MidiCntrState::SettingsFile());
        IniBlockLayout::writeByte (block, IniBlockLayout::model, neo ? 1 : 0);
        SettingsFiles::readWriteIni (1, block, MidiCntrState::SettingsFile());
    }

    // The oscillator types of every program dump the instrument received.
    std::vector<int> oscTypesSent (int oscTypeParam) const
    {
        std::vector<int> types;
        for (const auto& a : sound->arrivals())
        {
            const auto& m = a.bytes;
            if (m.size() == 374 && m[6] == 0x40)
            {
                const auto record = InstrumentSysex::unpackDump (m.data(), m.size());
                types.push_back (record[(size_t) voiceParamRow (oscTypeParam).record]);
            }
        }
        return types;
    }
};

// The value of a voice parameter in the parameter changes the instrument received.
std::vector<int> parameterValuesSent (const VirtualMidi::RecordingSink& sound, int parameter)
{
    InstrumentSysex::ParameterAddress address;
    InstrumentSysex::addressOfParameter (parameter, address);
    std::vector<int> values;
    for (const auto& a : sound.arrivals())
    {
        const auto in = InstrumentSysex::parse (a.bytes.data(), a.bytes.size());
        if (in.kind == InstrumentSysex::Incoming::parameterChangeKind && in.group == address.group && in.index == address.index)
            values.push_back (in.value);
    }
    return values;
}
} // namespace

TEST_F (ProcessorModelRanges, HostAutomationOfAnOscillatorTypeStopsAtTheModelsLastType)
{
    const int oscType = kOscTypeParams[0];
    for (const bool neo : { false, true })
    {
        withInstrumentPorts();
        chooseModel (neo);
        auto& p = make();
        const int h = hostIndexOf (oscType);
        const int last = neo ? 138 : 127;

        EXPECT_EQ (p.hostTraits (h).numSteps, last + 1) << (neo ? "DediROVE ZOV" : "RavuZIDU");
        EXPECT_EQ (p.getParameters()[h]->getText (1.0f, 64), "Mic In");

        sound->clear();
        p.setParameter (h, 1.0f);
        EXPECT_EQ (p.midiState.editBuffer.value[oscType], last);
        ASSERT_TRUE (sound->waitForPackets (1, 2000));
        EXPECT_EQ (parameterValuesSent (*sound, oscType), (std::vector<int> { last }));

        // Every host value lands on a type the model has.
        for (float f : { 0.93f, 0.97f, 0.999f })
        {
            p.setParameter (h, f);
            EXPECT_LE (p.midiState.editBuffer.value[oscType], last) << f;
        }
        destroyProcessor();
    }
}

TEST_F (ProcessorModelRanges, AProgramWithATypeTheModelLacksIsLimitedOnEveryRoad)
{
    // A DediROVE ZOV program (type 138) in a RavuZIDU session: loaded into
    // the edit buffer from a file, sent to the instrument whole, chosen as a
    // host program.
    withInstrumentPorts();
    chooseModel (false);
    auto& p = make();
    const int oscType = kOscTypeParams[3];
    auto record = toByteArray (p.midiState.pluginBank->GetDataM (4));
    record.set (voiceParamRow (oscType).record, 138);

    juce::MemoryBlock programBlob;
    QuorelAudioProcessor::addHeader (QuorelAudioProcessor::Header_Patch(), programBlob);
    programBlob.append (record.getRawDataPointer(), (size_t) record.size());
    p.midiState.pluginBank->storeRecord (4, record);

    // Each road's program is let reach the instrument before the next: a
    // newer program takes the place of one still waiting.
    sound->clear();
    const std::function<void()> roads[] = {
        [&] { p.setCurrentProgramStateInformation (programBlob.getData(), (int) programBlob.getSize()); },
        [&] { p.midiState.SEND_PROGRAM (false, 0, record); },
        [&] { p.setCurrentProgram (4); },
    };
    for (size_t n = 0; n < std::size (roads); ++n)
    {
        roads[n]();
        EXPECT_EQ (p.midiState.editBuffer.value[oscType], 127) << n;
        ASSERT_TRUE (sound->waitForPackets (n + 1, 2000)) << n;
    }
    EXPECT_EQ (oscTypesSent (oscType), (std::vector<int> { 127, 127, 127 }));
}
