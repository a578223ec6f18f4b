// Host programs and the two state blobs.

#include "processor_fixture.h"
#include "engine/StateExtension.h"
#include "model/BankFolder.h"

#include <functional>

namespace
{
constexpr int bankBlobSize = 95141;     // the layout FX bank files share
constexpr int savedStateSize = bankBlobSize + StateExtension::size;
constexpr int programBlobSize = 344;

juce::MemoryBlock bankBlob (QuorelAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

juce::MemoryBlock recordAt (const juce::MemoryBlock& blob, int offset)
{
    return juce::MemoryBlock (static_cast<const char*> (blob.getData()) + offset, kProgramRecordSize);
}

juce::MemoryBlock encodedEditBuffer (QuorelAudioProcessor& p)
{
    return p.midiState.editBuffer.PatchCollectMem();
}

// A record unlike any factory program: every value at its minimum.
juce::MemoryBlock distinctRecord (QuorelAudioProcessor& p)
{
    Patch_Class table;
    table.set_PAR_Voice();
    table.neoModel = p.midiState.editBuffer.neoModel;
    for (int i = 0; i < kVoiceParamCount; ++i)
        table.value[i] = table.minValue[i];
    for (int i = 0; i < 12; ++i)
        table.value[i] = 'Q';
    return table.PatchCollectMem();
}
} // namespace

using ProcessorState = ProcessorFixture;

TEST_F (ProcessorState, FreshBankBlobHoldsFactoryProgramsAndTheEditBuffer)
{
    auto& p = make();
    const auto blob = bankBlob (p);
    ASSERT_EQ ((int) blob.getSize(), savedStateSize);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), 24), "RAVOQuorelBankVersion100");

    const auto& bank = p.midiState.pluginBank->data;
    ASSERT_EQ (bank.size(), kBankDataSize);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (blob.getData()) + 24, bank.begin(), kBankDataSize), 0);

    // The edit buffer is the instrument bank's first program, as decoded.
    Patch_Class table;
    table.set_PAR_Voice();
    table.neoModel = p.midiState.editBuffer.neoModel;
    table.Patch_Set (p.midiState.instrumentBank->GetDataM (0));
    EXPECT_EQ (recordAt (blob, 94824), table.PatchCollectMem());
    EXPECT_EQ (static_cast<const juce::uint8*> (blob.getData())[95140], 0);
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

TEST_F (ProcessorState, CurrentProgramAndEditBufferComeBack)
{
    // One byte holds the program: 0-255 come back as themselves (a signed
    // read would drop 128-255 and the edit buffer with them); 256-299 come
    // back as their low eight bits, as the layout stores them.
    struct Case { int program; int stored; };
    for (const auto& c : { Case { 7, 7 }, Case { 127, 127 }, Case { 200, 200 }, Case { 255, 255 }, Case { 299, 43 } })
    {
        auto& saver = make();
        saver.setCurrentProgram (c.program);
        const auto blob = bankBlob (saver);
        EXPECT_EQ (static_cast<const juce::uint8*> (blob.getData())[95140], c.stored);

        auto& loader = make();
        loader.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (loader.getCurrentProgram(), c.stored) << c.program;
        EXPECT_EQ (encodedEditBuffer (loader), recordAt (blob, 94824)) << c.program;
        EXPECT_EQ (bankBlob (loader), blob) << c.program;
    }
}

TEST_F (ProcessorState, ShortAndOddBlobsAreTakenAsFarAsTheyGo)
{
    auto& p = make();
    auto blob = bankBlob (p);
    // A plug-in bank and an edit buffer unlike the fresh ones.
    const auto record = distinctRecord (p);
    blob.copyFrom (record.getData(), 24 + 5 * kProgramRecordSize, kProgramRecordSize);
    blob.copyFrom (record.getData(), 94824, kProgramRecordSize);
    std::memset (blob.getData(), 'x', 24);   // headers are not compared

    auto& q = make();
    const auto editBefore = encodedEditBuffer (q);

    q.setStateInformation (blob.getData(), 94823);
    EXPECT_NE (q.midiState.pluginBank->GetDataM (5), record);

    q.setStateInformation (blob.getData(), 95140);   // records only
    EXPECT_EQ (q.midiState.pluginBank->GetDataM (5), record);
    EXPECT_EQ (encodedEditBuffer (q), editBefore);

    q.setStateInformation (blob.getData(), bankBlobSize);
    EXPECT_EQ (encodedEditBuffer (q), record);
}

TEST_F (ProcessorState, ProgramBlobIsTheEditBuffer)
{
    auto& p = make();
    juce::MemoryBlock blob;
    p.getCurrentProgramStateInformation (blob);
    ASSERT_EQ ((int) blob.getSize(), programBlobSize);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), 28), "RAVOQuorelSettingsVersion100");
    EXPECT_EQ (recordAt (blob, 28), encodedEditBuffer (p));

    const auto record = distinctRecord (p);
    juce::MemoryBlock longer (400, true);
    longer.copyFrom (record.getData(), 28, kProgramRecordSize);
    window->forget();

    p.setCurrentProgramStateInformation (longer.getData(), 343);
    EXPECT_NE (encodedEditBuffer (p), record);
    p.setCurrentProgramStateInformation (longer.getData(), 400);
    EXPECT_EQ (encodedEditBuffer (p), record);
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { GuiUpdateCode::programReplaced }));
}

TEST_F (ProcessorState, GarbageBlobsDoNoHarm)
{
    auto& p = make();
    juce::Random random (7);
    for (int size : { 0, 1, 23, 344, 5000, 94824, 95141, 200000 })
    {
        juce::MemoryBlock garbage ((size_t) size);
        for (size_t n = 0; n < garbage.getSize(); ++n)
            garbage[n] = (char) random.nextInt (256);
        p.setStateInformation (garbage.getData(), size);
        p.setCurrentProgramStateInformation (garbage.getData(), size);
    }
    p.setStateInformation (nullptr, 95141);
    EXPECT_EQ ((int) bankBlob (p).getSize(), savedStateSize);
    EXPECT_TRUE (juce::isPositiveAndBelow (p.getCurrentProgram(), 300));
}

TEST_F (ProcessorState, HostProgramsAreThePluginBank)
{
    auto& p = make();
    EXPECT_EQ (p.getNumPrograms(), 300);
    for (int n : { 0, 150, 299 })
        EXPECT_EQ (p.getProgramName (n), p.midiState.pluginBank->get_ProgramName (n));

    window->forget();
    p.setCurrentProgram (12);
    EXPECT_EQ (p.getCurrentProgram(), 12);
    EXPECT_EQ (encodedEditBuffer (p), p.midiState.pluginBank->GetDataM (12));
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { GuiUpdateCode::programReplaced, GuiUpdateCode::hostProgramChanged }));

    p.setCurrentProgram (-5);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    window->forget();
    p.changeProgramName (5, "Renamed");
    EXPECT_EQ (p.getProgramName (5), "Renamed");
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { GuiUpdateCode::programReplaced }));
}

// ---- What the layout cannot hold ------------------------------------------------------------

namespace
{
// Host-visible values the program record does not hold, set unlike a fresh
// instance's.
const std::pair<int, int> hostOnlyValues[] = {
    { kParamProgram, 123 }, { kParamVolume, 38 }, { kParamPan, 101 }, { 1004, 77 }, { 500, 5 },
    { kParamControllerFirst + 74, 90 }, { kParamControllerFirst + 64, 127 }, { kParamPolyPressureFirst + 60, 33 },
    { kParamPitchBend, 12000 }, { kParamChannelPressure, 64 },
};

void setHostOnlyValues (QuorelAudioProcessor& p)
{
    for (auto [i, v] : hostOnlyValues)
        p.midiState.editBuffer.value[i] = v;
}
} // namespace

TEST_F (ProcessorState, ExtensionFollowsTheLayoutWithTagAndVersion)
{
    auto& p = make();
    setHostOnlyValues (p);
    const auto blob = bankBlob (p);
    ASSERT_EQ ((int) blob.getSize(), savedStateSize);

    const auto* ext = static_cast<const juce::uint8*> (blob.getData()) + bankBlobSize;
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (ext), 4), "QRLX");
    EXPECT_EQ (ext[4] | (ext[5] << 8), 1);                       // version
    EXPECT_EQ (ext[6] | (ext[7] << 8), StateExtension::size);    // its own length

    std::vector<int> values;
    ASSERT_EQ (StateExtension::read (ext, (size_t) StateExtension::size, values), StateExtension::Read::wellFormed);
    for (auto [i, v] : hostOnlyValues)
        EXPECT_EQ (values[(size_t) (i - StateExtension::firstIndex)], v) << i;
}

TEST_F (ProcessorState, ExtensionBringsBackWhatTheHostSeesAndTellsTheInstrumentOnce)
{
    auto& saver = make();
    setHostOnlyValues (saver);
    saver.setCurrentProgram (17);
    saver.midiState.editBuffer.value[20] = 7;   // TRANSPOSE: an edit not in any bank
    const auto blob = bankBlob (saver);

    withInstrumentPorts();
    auto& loader = make();
    sound->clear();
    loader.setStateInformation (blob.getData(), (int) blob.getSize());

    for (auto [i, v] : hostOnlyValues)
        EXPECT_EQ (loader.midiState.editBuffer.value[i], v) << i;
    EXPECT_EQ (loader.midiState.editBuffer.value[20], 7);
    EXPECT_EQ (loader.getCurrentProgram(), 17);
    EXPECT_EQ (bankBlob (loader), blob);

    // The edit buffer as the instrument's current program, then volume and
    // pan: three messages, nothing of the controllers.
    ASSERT_TRUE (sound->waitForPackets (3, 2000));
    pumpMessages (100);
    const auto arrivals = sound->arrivals();
    ASSERT_EQ (arrivals.size(), 3u);
    EXPECT_EQ (arrivals[0].bytes.front(), 0xF0);
    EXPECT_EQ (arrivals[0].bytes.back(), 0xF7);
    EXPECT_EQ (arrivals[1].bytes, (std::vector<uint8_t> { 0xB0, 7, 38 }));
    EXPECT_EQ (arrivals[2].bytes, (std::vector<uint8_t> { 0xB0, 10, 101 }));
}

TEST_F (ProcessorState, LayoutAloneRestoresAsBeforeAndSendsNothing)
{
    auto& saver = make();
    setHostOnlyValues (saver);
    saver.setCurrentProgram (9);
    const auto layout = juce::MemoryBlock (bankBlob (saver).getData(), (size_t) bankBlobSize);

    withInstrumentPorts();
    auto& loader = make();
    const auto before = std::vector<int> (loader.midiState.editBuffer.value + 234, loader.midiState.editBuffer.value + 1268);
    loader.setStateInformation (layout.getData(), (int) layout.getSize());

    EXPECT_EQ (loader.getCurrentProgram(), 9);
    EXPECT_EQ (juce::MemoryBlock (bankBlob (loader).getData(), (size_t) bankBlobSize), layout);
    EXPECT_EQ (std::vector<int> (loader.midiState.editBuffer.value + 234, loader.midiState.editBuffer.value + 1268), before);
    pumpMessages (200);
    EXPECT_TRUE (sound->arrivals().empty());
}

TEST_F (ProcessorState, DamagedExtensionChangesNothing)
{
    auto& saver = make();
    setHostOnlyValues (saver);
    saver.setCurrentProgram (42);
    const auto saved = bankBlob (saver);

    struct Damage { const char* what; std::function<void (juce::MemoryBlock&)> apply; };
    const Damage damages[] = {
        { "cut by one byte", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 1); } },
        { "cut inside the head", [] (juce::MemoryBlock& b) { b.setSize ((size_t) bankBlobSize + 6); } },
        { "a byte appended", [] (juce::MemoryBlock& b) { b.append ("x", 1); } },
        { "a value changed", [] (juce::MemoryBlock& b) { b[(size_t) bankBlobSize + 40] ^= 0x01; } },
        { "another tag", [] (juce::MemoryBlock& b) { b[(size_t) bankBlobSize] = 'X'; } },
        { "garbage after the layout", [] (juce::MemoryBlock& b) {
              juce::Random r (5);
              for (size_t n = (size_t) bankBlobSize; n < b.getSize(); ++n)
                  b[n] = (char) r.nextInt (256);
          } },
    };

    auto& loader = make();
    const auto fresh = bankBlob (loader);
    for (const auto& damage : damages)
    {
        auto blob = saved;
        damage.apply (blob);
        loader.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (bankBlob (loader), fresh) << damage.what;
    }
}
