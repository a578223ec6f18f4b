// Both editions loaded as a host loads them, with a simulated instrument on
// the virtual MIDI ports named in the port file: what a host sees, and what
// travels between host, plug-in and instrument.

#include <gtest/gtest.h>

#include "HostKit.h"
#include "InstrumentPorts.h"

#include <thread>

using instrument_sim::Bytes;
using instrument_sim::InstrumentPorts;
using instrument_sim::SimulatedInstrument;

namespace
{
// One case of the suite: the bundle to load, and whether it is the edition that passes host notes
// and clock on to the instrument. The tests branch on the flag and expect the opposite result from
// the other edition.
struct Edition
{
    const char* bundle;
    bool isInstrument;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Edition; without it a failure would show the struct as raw bytes.
void PrintTo (const Edition& e, std::ostream* os)
{
    *os << (e.isInstrument ? "instrument" : "control");
}

// Hands out a copy of whatever the test last put into position. There is no lock, so position is
// to be changed between blocks, on the thread that runs them.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

// A sibling of the folder in the environment variable, not a folder inside it. The fixture deletes
// it with all its contents before and after each test.
juce::File settingsFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {})).getSiblingFile ("QuorelSettings");
}

// The port file: four entries, each closed by its own separator byte.
void namePorts (const juce::String& input, const juce::String& output)
{
    juce::MemoryOutputStream out;
    const juce::String entries[] = { input, output, "NONE", "0" };
    for (int i = 0; i < 4; ++i)
    {
        // The length excludes the terminating zero, so the separators 0x0F, 0x10, 0x11 and 0x12
        // directly follow their entries.
        out.write (entries[i].toRawUTF8(), entries[i].getNumBytesAsUTF8());
        out.writeByte ((char) (0x0F + i));
    }
    settingsFolder().createDirectory();
    settingsFolder().getChildFile ("kkplports.dat").replaceWithData (out.getData(), out.getDataSize());
}

juce::String factoryName (int program)
{
    juce::MemoryBlock data;
    juce::File (QUOREL_FACTORY_DATA_NEO).loadFileAsData (data);
    // The records of 316 bytes follow a 13-byte header and begin with a name of 12 characters
    // padded with spaces. Program 1 thus starts at 13 + 316 = 329.
    const auto* name = static_cast<const char*> (data.getData()) + 13 + 316 * program;
    return juce::String (juce::CharPointer_ASCII (name), 12).trimEnd();
}

// Calls the condition every 10 ms, up to 301 times with the default timeout, so it must be
// harmless to repeat. The last call catches what became true during the final sleep.
bool eventually (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return condition();
}

bool containsMessage (const std::vector<Bytes>& messages, const Bytes& wanted)
{
    return std::find (messages.begin(), messages.end(), wanted) != messages.end();
}

// Prepares the settings and the simulated instrument but leaves loading to each test, which can
// then change the settings first. The ports refer to the instrument, so they are created after it
// and destroyed before it, and the plug-in goes before both.
class InstrumentLink : public ::testing::TestWithParam<Edition>
{
protected:
    void SetUp() override
    {
        settingsFolder().deleteRecursively();
        namePorts ("DediROVE ZOV KBD/KNOB", "DediROVE ZOV SOUND");
        instrument = std::make_unique<SimulatedInstrument> (SimulatedInstrument::Options {});
        ports = std::make_unique<InstrumentPorts> (*instrument, true);
    }

    void TearDown() override
    {
        unload();
        ports.reset();
        instrument.reset();
        settingsFolder().deleteRecursively();
    }

    // The reference belongs to the plugin member and is valid until unload. A failure is recorded
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    juce::AudioPluginInstance& load()
    {
        plugin = HostKit::loadBundle (juce::File (GetParam().bundle), 48000.0, 480);
        EXPECT_TRUE (plugin) << plugin.error;
        return *plugin.instance;
    }

    // Does nothing when no plug-in is loaded, so TearDown can call it whatever the test did. The
    // play head is a local of the test and is detached before anything else is called on the
    // instance.
    void unload()
    {
        if (plugin.instance != nullptr)
        {
            plugin.instance->setPlayHead (nullptr);
            plugin.instance->releaseResources();
            plugin.instance.reset();
        }
    }

    // The buffer goes both ways: the plug-in reads the host's events from it and leaves its own
    // output there, which is returned. The 480 samples match the block size given in load.
    juce::MidiBuffer runBlock (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> audio (2, 480);
        audio.clear();
        plugin.instance->processBlock (audio, midi);
        return midi;
    }

    std::unique_ptr<SimulatedInstrument> instrument;
    std::unique_ptr<InstrumentPorts> ports;
    HostKit::LoadedPlugin plugin;
};
} // namespace

TEST_P (InstrumentLink, HostSeesNamedParametersAndFactoryPrograms)
{
    auto& p = load();
    const auto& params = p.getParameters();
    // An ASSERT, since the highest index read below is 1257.
    ASSERT_GE (params.size(), 1258);
    EXPECT_EQ (params[0]->getName (64), "PROGRAM");
    EXPECT_EQ (params[1]->getName (64), "VOLUME");
    EXPECT_EQ (params[995]->getName (64), "VOLUME (second entry)");
    EXPECT_EQ (params[1001]->getName (64), "MOD WHEEL");
    EXPECT_EQ (params[1128]->getName (64), "AT# 0");
    EXPECT_EQ (params[1256]->getName (64), "PITCHBEND");
    EXPECT_EQ (params[1257]->getName (64), "CHANNELPRESS");
    EXPECT_EQ (params[0]->getCurrentValueAsText(), "000 " + factoryName (0));
    EXPECT_EQ (params[1]->getCurrentValueAsText(), "100");

    for (int n : { 0, 1, 150, 299 })
        EXPECT_EQ (p.getProgramName (n), factoryName (n)) << n;
}

TEST_P (InstrumentLink, HostMidiReachesTheInstrumentInTheInstrumentEditionOnly)
{
    load();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 10);
    runBlock (midi);

    const Bytes noteOn { 0x90, 64, 90 };
    if (GetParam().isInstrument)
        EXPECT_TRUE (eventually ([&] { return containsMessage (instrument->received(), noteOn); }));
    else
    {
        // A message that should not come cannot be waited for, so the test allows a fixed time in
        // which a wrong one would show up.
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        EXPECT_FALSE (containsMessage (instrument->received(), noteOn));
    }
}

TEST_P (InstrumentLink, InstrumentNotesReachTheHost)
{
    load();
    runBlock();
    instrument->playNote (67, 100);

    bool heard = false;
    // The note arrives in some later block, so each block's output is searched, for about two
    // seconds at most.
    for (int block = 0; block < 200 && ! heard; ++block)
    {
        for (const auto meta : runBlock())
            heard = heard || (meta.getMessage().isNoteOn() && meta.getMessage().getNoteNumber() == 67);
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    EXPECT_TRUE (heard);
}

TEST_P (InstrumentLink, HostAutomationOfAVoiceParameterReachesTheInstrument)
{
    auto& p = load();
    auto* tempo = p.getParameters()[221 - 6];   // internal 221, TEMPO
    // Picks the far side of the middle, so the value moves by at least 0.25, whatever it was: 0.5
    // goes to 0.25, and 0.4 to 0.75.
    const float target = tempo->getValue() < 0.5f ? 0.75f : 0.25f;
    // Drops what loading sent, which could otherwise pass for the edit. No block runs in this
    // test, so the change has to go out without one.
    instrument->clearReceived();
    tempo->setValueNotifyingHost (target);

    EXPECT_TRUE (eventually ([&] {
        for (const auto& m : instrument->received())
            if (m.size() > 7 && m[0] == 0xF0 && m[1] == 0x42 && m[6] == 0x41)
                return true;
        return false;
    }));
}

TEST_P (InstrumentLink, ClockReachesTheInstrumentFromTheInstrumentEditionOnly)
{
    // Turn the clock on in the settings a first instance wrote.
    load();
    unload();
    const auto settingsFile = settingsFolder().getChildFile ("RavuZIDU_plugst.dat");
    juce::MemoryBlock settings;
    ASSERT_TRUE (settingsFile.loadFileAsData (settings));
    // Checked before byte 7 is changed, so that a file of another size stops the test instead of
    // being patched in the wrong place.
    ASSERT_EQ (settings.getSize(), 400u);
    settings[7] = 1;
    settingsFile.replaceWithData (settings.getData(), settings.getSize());

    auto& p = load();
    ScriptedPlayHead playHead;
    playHead.position.setBpm (120.0);
    playHead.position.setIsPlaying (true);
    p.setPlayHead (&playHead);

    for (int block = 0; block < 50; ++block)
    {
        // At 120 bpm two quarters pass per second, so a block of 480 samples moves the position by
        // 0.02. The 50 blocks cover about one quarter note, which is 24 ticks of MIDI clock, or
        // one roughly every two blocks.
        playHead.position.setPpqPosition (block * 480 * 2.0 / 48000.0);
        playHead.position.setTimeInSamples (block * 480);
        runBlock();
    }

    const Bytes tick { 0xF8 };
    if (GetParam().isInstrument)
        EXPECT_TRUE (eventually ([&] { return containsMessage (instrument->received(), tick); }));
    else
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        EXPECT_FALSE (containsMessage (instrument->received(), tick));
    }
}

// The last argument names the cases; GoogleTest accepts only letters, digits and underscores
// there, so the bundle path could not serve.
INSTANTIATE_TEST_SUITE_P (Editions, InstrumentLink,
                          ::testing::Values (Edition { QUOREL_INSTRUMENT_BUNDLE, true }, Edition { QUOREL_CONTROL_BUNDLE, false }),
                          [] (const ::testing::TestParamInfo<Edition>& info)
                          { return info.param.isInstrument ? std::string ("Instrument") : std::string ("Control"); });
