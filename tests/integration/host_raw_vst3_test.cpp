// The instrument edition driven as a VST3 host drives it, through the
// plug-in's own interfaces (standin/host/DirectVst3.h), with a simulated
// instrument on the virtual ports: program changes on the edit controller,
// automation and echoes as a block's input parameter changes, reports read
// from a block's output parameter changes. The editor stays closed, so the
// plug-in reports with the blocks, as it does in a host most of the time.
//
// A host may send back every value it was told (with its next blocks, or
// from its edit controller while stopped) or not; it may be playing or not.
// Each case runs every way.

#include <gtest/gtest.h>

#include "DirectVst3.h"
#include "InstrumentPorts.h"

#include <cstring>
#include <map>
#include <mutex>
#include <thread>

using instrument_sim::Bytes;
using instrument_sim::InstrumentPorts;
using instrument_sim::LinkSettings;
using instrument_sim::SimulatedInstrument;

namespace
{
juce::File settingsFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {})).getSiblingFile ("QuorelSettings");
}

void namePorts()
{
    juce::MemoryOutputStream out;
    const juce::String entries[] = { "DediROVE ZOV KBD/KNOB", "DediROVE ZOV SOUND", "NONE", "0" };
    for (int i = 0; i < 4; ++i)
    {
        out.write (entries[i].toRawUTF8(), entries[i].getNumBytesAsUTF8());
        out.writeByte ((char) (0x0F + i));
    }
    settingsFolder().createDirectory();
    settingsFolder().getChildFile ("kkplports.dat").replaceWithData (out.getData(), out.getDataSize());
}

Bytes factoryRecord (int program)
{
    juce::MemoryBlock data;
    juce::File (QUOREL_FACTORY_DATA_NEO).loadFileAsData (data);
    const auto* bytes = static_cast<const uint8_t*> (data.getData()) + 13 + 316 * program;
    return Bytes (bytes, bytes + 316);
}

bool isParameterChange (const Bytes& m) { return m.size() > 6 && m[0] == 0xF0 && m[1] == 0x42 && m[6] == 0x41; }
bool isCurrentDump (const Bytes& m) { return m.size() > 6 && m[0] == 0xF0 && m[1] == 0x42 && m[6] == 0x40; }

// Where the edit buffer lies in a state the plug-in saved: the record after
// the 300 of the bank layout; 0 when the state holds no layout.
size_t editBufferOffset (const juce::MemoryBlock& state)
{
    const char* header = "RAVOQuorelBankVersion100";
    const auto* bytes = static_cast<const uint8_t*> (state.getData());
    for (size_t at = 0; at + 95141 <= state.getSize(); ++at)
        if (std::memcmp (bytes + at, header, 24) == 0)
            return at + 24 + 300 * 316;
    return 0;
}

Bytes editBufferIn (const juce::MemoryBlock& state)
{
    const auto at = editBufferOffset (state);
    const auto* bytes = static_cast<const uint8_t*> (state.getData());
    return at > 0 ? Bytes (bytes + at, bytes + at + 316) : Bytes {};
}

struct Way
{
    bool echoes;    // the host sends back what it was told
    bool playing;
};

void PrintTo (const Way& w, std::ostream* os)
{
    *os << (w.echoes ? "echoing" : "not echoing") << ", " << (w.playing ? "playing" : "stopped");
}

// The host's side: nothing of it is judged here (the Ardour pattern test
// checks the threads); performed edits go with the next block.
struct Host final : HostKit::DirectHost
{
    void restartComponent (int) override {}
    void beginEdit (juce::uint32) override {}
    void endEdit (juce::uint32) override {}
    void performEdit (juce::uint32 id, double value) override
    {
        const std::lock_guard<std::mutex> g (lock);
        edits.push_back ({ id, value });
    }
    std::vector<HostKit::DirectVst3::Change> takeEdits()
    {
        const std::lock_guard<std::mutex> g (lock);
        return std::exchange (edits, {});
    }
    std::mutex lock;
    std::vector<HostKit::DirectVst3::Change> edits;
};

class HostRawVst3 : public ::testing::TestWithParam<Way>
{
protected:
    void SetUp() override { start (LinkSettings::fast()); }

    void start (LinkSettings link, int maxBlock = blockSize)
    {
        plugin.reset();
        ports.reset();
        instrument.reset();
        settingsFolder().deleteRecursively();
        namePorts();
        SimulatedInstrument::Options options;
        options.link = link;
        instrument = std::make_unique<SimulatedInstrument> (options);
        ports = std::make_unique<InstrumentPorts> (*instrument, true, link.bytesPerSecond > 0.0);

        juce::String error;
        plugin = HostKit::DirectVst3::create (juce::File (QUOREL_INSTRUMENT_BUNDLE), host, error);
        ASSERT_NE (plugin, nullptr) << error;
        ASSERT_TRUE (plugin->setupProcessing (48000.0, maxBlock));
        ASSERT_TRUE (plugin->setActive (true));
        ASSERT_TRUE (plugin->setProcessing (true));
        for (const auto& p : plugin->parameters())
            if (p.programChange)
                programId = p.id;
    }

    void TearDown() override
    {
        if (plugin != nullptr)
        {
            plugin->setProcessing (false);
            plugin->setActive (false);
        }
        plugin.reset();
        ports.reset();
        instrument.reset();
        settingsFolder().deleteRecursively();
    }

    juce::uint32 idOf (int hostIndex) const { return plugin->parameters()[(size_t) hostIndex].id; }

    // The host selects a program, as from its program list: on its edit
    // controller, on its own thread.
    void selectProgram (int n) { plugin->setControllerValue (programId, n / 299.0); }

    // Blocks in real time for about ms; writes go with the first. What the
    // plug-in reports is kept as the host's lanes keep it and, when the host
    // echoes, sent back: with the next block, and while stopped also through
    // the edit controller, as a host's window updates it.
    void play (int ms, std::vector<HostKit::DirectVst3::Change> writes = {})
    {
        for (int elapsed = 0; elapsed < ms; elapsed += blockMs)
        {
            auto in = std::exchange (writes, {});
            for (const auto& e : host.takeEdits())
                in.push_back (e);
            if (GetParam().echoes)
                in.insert (in.end(), echo.begin(), echo.end());
            const auto out = plugin->process (blockSize, in, GetParam().playing, ppq);
            ppq += blockSize / 48000.0 * 2.0;
            for (const auto& c : out)
                told[c.id] = c.value;
            echo = out;
            if (GetParam().echoes && ! GetParam().playing)
                for (const auto& c : out)
                    plugin->setControllerValue (c.id, c.value);
            std::this_thread::sleep_for (std::chrono::milliseconds (blockMs));
        }
    }

    std::vector<Bytes> received (bool (*kind) (const Bytes&)) const
    {
        std::vector<Bytes> found;
        for (const auto& m : instrument->received())
            if (kind (m))
                found.push_back (m);
        return found;
    }

    static constexpr int blockSize = 480, blockMs = 10;
    // Longer than any echo is due: a quarter of a second, or four blocks.
    static constexpr int pastEchoesMs = 500;

    Host host;
    std::unique_ptr<SimulatedInstrument> instrument;
    std::unique_ptr<InstrumentPorts> ports;
    std::unique_ptr<HostKit::DirectVst3> plugin;
    juce::uint32 programId = 0;
    double ppq = 0.0;
    std::map<juce::uint32, double> told;
    std::vector<HostKit::DirectVst3::Change> echo;
};
} // namespace

TEST_P (HostRawVst3, AnEarlierProgramsValueWrittenLaterIsAnEdit)
{
    // Host program 1, then 2; a while later the host's automation writes
    // program 1's value of a voice parameter that program 2 changed.
    play (100);
    std::map<juce::uint32, double> ofProgram1;
    for (const auto& p : plugin->parameters())
        ofProgram1[p.id] = plugin->controllerValue (p.id);
    selectProgram (1);
    play (300);
    for (const auto& [id, value] : told)
        ofProgram1[id] = value;
    told.clear();
    selectProgram (2);
    play (300);

    int chosen = -1;
    for (int h = 7; h < 228 && chosen < 0; ++h)
    {
        const auto id = idOf (h);
        if (plugin->parameters()[(size_t) h].automatable && told.count (id) != 0
            && std::abs (told[id] - ofProgram1[id]) > 0.05)
            chosen = h;
    }
    ASSERT_GE (chosen, 0) << "programs 1 and 2 should differ in a voice parameter";
    play (pastEchoesMs);
    const auto program2 = editBufferIn (plugin->getState());

    instrument->clearReceived();
    play (300, { { idOf (chosen), ofProgram1[idOf (chosen)] } });
    EXPECT_EQ (received (isParameterChange).size(), 1u) << "host " << chosen << " written back to program 1's value";
    EXPECT_NE (editBufferIn (plugin->getState()), program2) << "host " << chosen;
}

TEST_P (HostRawVst3, AHostThatReadsEveryValueAfterAProgramChangeHoldsThem)
{
    // After each program change the host brings its edit controller in line
    // with the plug-in (setComponentState, then getParamNormalized of each
    // value): it holds program 2's values, so that writing program 1's
    // values back at once, with its next block, is its own edit.
    play (100);
    selectProgram (1);
    plugin->syncController();
    std::map<juce::uint32, double> ofProgram1;
    for (const auto& p : plugin->parameters())
        ofProgram1[p.id] = plugin->controllerValue (p.id);
    play (300);

    selectProgram (2);
    plugin->syncController();
    std::vector<HostKit::DirectVst3::Change> writes;
    for (int h = 7; h < 228 && writes.size() < 8; ++h)
    {
        const auto id = idOf (h);
        if (plugin->parameters()[(size_t) h].automatable && std::abs (plugin->controllerValue (id) - ofProgram1[id]) > 0.05)
            writes.push_back ({ id, ofProgram1[id] });
    }
    ASSERT_EQ (writes.size(), 8u) << "programs 1 and 2 should differ in 8 voice parameters";

    instrument->clearReceived();
    play (300, writes);
    EXPECT_EQ (received (isParameterChange).size(), writes.size());
    EXPECT_NE (editBufferIn (plugin->getState()), factoryRecord (2));
}

TEST_P (HostRawVst3, EchoesAreAwaitedForFourOfTheHostsBlocksWhateverBlockCameLast)
{
    // A host of 8192-sample blocks (171 ms each) that splits one at a loop
    // point: program 1's reports come back 400 ms after they reached it,
    // within four of its blocks, after program 2 and the short block.
    constexpr int hostBlock = 8192;
    start (LinkSettings::fast(), hostBlock);
    const auto block = [this] (int samples, const std::vector<HostKit::DirectVst3::Change>& in)
    {
        const auto out = plugin->process (samples, in, GetParam().playing, ppq);
        ppq += samples / 48000.0 * 2.0;
        return out;
    };
    block (hostBlock, {});
    selectProgram (1);
    const auto program1 = block (hostBlock, {});
    ASSERT_GT (program1.size(), 20u);
    selectProgram (2);
    block (64, {});
    std::this_thread::sleep_for (std::chrono::milliseconds (400));

    instrument->clearReceived();
    block (hostBlock, program1);
    block (hostBlock, {});
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_TRUE (received (isParameterChange).empty()) << received (isParameterChange).size() << " values undone";
    EXPECT_EQ (editBufferIn (plugin->getState()), factoryRecord (2));
}

TEST_P (HostRawVst3, AVolumeTheInstrumentSentBeforeIsAnEditLater)
{
    // The instrument sends CC7 90, then 64; later the host writes 90.
    play (100);
    instrument->moveController (7, 90);
    play (100);
    instrument->moveController (7, 64);
    play (pastEchoesMs);
    EXPECT_TRUE (received (isParameterChange).empty());

    instrument->clearReceived();
    const int volume = 995;
    play (300, { { idOf (volume), 90.0 / 127.0 } });
    const Bytes cc7 { 0xB0, 7, 90 };
    const auto all = instrument->received();
    EXPECT_NE (std::find (all.begin(), all.end(), cc7), all.end()) << "VOLUME 90 written by the host";
}

TEST_P (HostRawVst3, EchoesOfEarlierProgramsChangeNothing)
{
    // Programs 20 ms apart: whatever comes back of them is no edit.
    play (100);
    instrument->clearReceived();
    for (int n : { 3, 150, 7, 42, 299, 12 })
    {
        selectProgram (n);
        play (20);
    }
    play (pastEchoesMs);
    EXPECT_TRUE (received (isParameterChange).empty());
    EXPECT_EQ (editBufferIn (plugin->getState()), factoryRecord (12));
}

TEST_P (HostRawVst3, BothEntriesOfVolumeShowWhatTheHostWrote)
{
    // The host writes VOLUME's second entry; the first shows the same, and
    // the entry written is not told back what the host wrote.
    play (100);
    told.clear();
    play (300, { { idOf (995), 50.0 / 127.0 } });
    ASSERT_EQ (told.count (idOf (1)), 1u) << "the first VOLUME entry was not told";
    EXPECT_NEAR (told[idOf (1)], 50.0 / 127.0, 1.0e-4);
    EXPECT_EQ (told.count (idOf (995)), 0u);
    play (pastEchoesMs);
    EXPECT_NEAR (told[idOf (1)], 50.0 / 127.0, 1.0e-4);
}

TEST_P (HostRawVst3, AProgramChosenBeforeTheFirstBlockStandsWhole)
{
    // As Ardour inserts a plug-in: it reads every value from the edit
    // controller, and sends those that differ from their defaults with the
    // first block, after a program chosen meanwhile.
    std::vector<HostKit::DirectVst3::Change> readAtInsert;
    for (const auto& p : plugin->parameters())
    {
        const double value = plugin->controllerValue (p.id);
        if (! p.programChange && std::abs (value - p.defaultValue) > 1.0e-6)
            readAtInsert.push_back ({ p.id, value });
    }
    ASSERT_FALSE (readAtInsert.empty());
    selectProgram (270);

    play (300, readAtInsert);
    EXPECT_TRUE (received (isParameterChange).empty());
    EXPECT_EQ (editBufferIn (plugin->getState()), factoryRecord (270));
}

TEST_P (HostRawVst3, TheInstrumentPlaysTheProgramTheHostChose)
{
    // Over a 5-pin cable, where a program takes 120 ms: programs chosen 20
    // ms apart leave only the latest waiting, so the instrument ends on the
    // last one, and never on one before it.
    start (LinkSettings::din());
    play (100);
    const int programs[] = { 3, 150, 7, 42, 299, 12, 0, 5, 77, 256 };
    for (int n : programs)
    {
        selectProgram (n);
        play (20);
    }
    play (1500);
    instrument->link().drain();

    const auto dumps = received (isCurrentDump);
    ASSERT_FALSE (dumps.empty());
    EXPECT_LT (dumps.size(), std::size (programs)) << "a backlog of programs went out";
    EXPECT_EQ (instrument->editBuffer(), factoryRecord (256));
}

TEST_P (HostRawVst3, AReopenedProjectSendsTheInstrumentItsProgramAlone)
{
    // A host reopening a project chooses its program, then restores the
    // state a few milliseconds later, as Ardour does. Over a 5-pin cable a
    // program takes 120 ms: the instrument gets the restored edit buffer
    // alone, not first the bank's record of the program for that long.
    start (LinkSettings::din());
    play (100);
    selectProgram (17);
    play (300);
    auto saved = plugin->getState();
    ASSERT_EQ (editBufferIn (saved), factoryRecord (17));
    // An edit the bank's record does not have: the program renamed.
    std::memcpy (static_cast<char*> (saved.getData()) + editBufferOffset (saved), "Reopened    ", 12);
    const auto restored = editBufferIn (saved);
    ASSERT_NE (restored, factoryRecord (17));

    start (LinkSettings::din());
    play (100);
    instrument->clearReceived();
    selectProgram (17);
    std::this_thread::sleep_for (std::chrono::milliseconds (5));
    ASSERT_TRUE (plugin->setState (saved));
    play (600);
    instrument->link().drain();

    EXPECT_EQ (received (isCurrentDump).size(), 1u);
    EXPECT_EQ (instrument->editBuffer(), restored);
}

INSTANTIATE_TEST_SUITE_P (Ways, HostRawVst3,
                          ::testing::Values (Way { true, true }, Way { true, false }, Way { false, true }, Way { false, false }),
                          [] (const ::testing::TestParamInfo<Way>& info)
                          {
                              return std::string (info.param.echoes ? "Echoing" : "NotEchoing")
                                     + (info.param.playing ? "Playing" : "Stopped");
                          });
