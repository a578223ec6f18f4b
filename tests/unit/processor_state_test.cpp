// Host programs and the two state blobs.

#include "processor_fixture.h"
#include "engine/StateExtension.h"
#include "model/BankFolder.h"

#include <functional>

namespace
{
// 24 bytes of header, 300 records of 316 bytes, the edit buffer's record and one byte for the
// program: 24 + 94,800 + 316 + 1 = 95,141. The edit buffer therefore starts at 94824 and the
// program byte is the last one, at 95140.
constexpr int bankBlobSize = 95141;     // the layout FX bank files share
constexpr int savedStateSize = bankBlobSize + StateExtension::size;
// A 28-byte header and one record: 28 + 316.
constexpr int programBlobSize = 344;

juce::MemoryBlock bankBlob (QuorelAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

// Does no bounds check: the blob must hold a whole record from the offset on, so tests check the
// size first or use a blob the processor has just saved.
juce::MemoryBlock recordAt (const juce::MemoryBlock& blob, int offset)
{
    return juce::MemoryBlock (static_cast<const char*> (blob.getData()) + offset, kProgramRecordSize);
}

// Encodes the edit buffer in the form a blob holds it, so that the two can be compared byte for
// byte.
juce::MemoryBlock encodedEditBuffer (QuorelAudioProcessor& p)
{
    return p.midiState.editBuffer.PatchCollectMem();
}

// A record unlike any factory program: every value at its minimum.
juce::MemoryBlock distinctRecord (QuorelAudioProcessor& p)
{
    Patch_Class table;
    table.set_PAR_Voice();
    // The record is built for the same model as the processor under test, so that a difference
    // found later comes from the values and not from the model.
    table.neoModel = p.midiState.editBuffer.neoModel;
    for (int i = 0; i < kVoiceParamCount; ++i)
        table.value[i] = table.minValue[i];
    // The first twelve values are the characters of the name. They are written after the minimums,
    // which would otherwise overwrite them.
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
    // The saved bank is the plug-in's, while the edit buffer checked below comes from the
    // instrument's bank: the two have different sources in a fresh processor.
    EXPECT_EQ (std::memcmp (static_cast<const char*> (blob.getData()) + 24, bank.begin(), kBankDataSize), 0);

    // The edit buffer is the instrument bank's first program, as decoded.
    Patch_Class table;
    // The expected record takes the same way as the edit buffer, decoded by Patch_Set and encoded
    // again. Comparing with the bank's raw bytes would also demand that this round trip changes
    // nothing, which is not the point here.
    table.set_PAR_Voice();
    table.neoModel = p.midiState.editBuffer.neoModel;
    table.Patch_Set (p.midiState.instrumentBank->GetDataM (0));
    EXPECT_EQ (recordAt (blob, 94824), table.PatchCollectMem());
    EXPECT_EQ (static_cast<const juce::uint8*> (blob.getData())[95140], 0);
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

TEST_F (ProcessorState, CurrentProgramAndEditBufferComeBack)
{
    // The layout keeps one byte of the program: 0-255 come back from it as
    // themselves (a signed read would drop 128-255 and the edit buffer with
    // them). The extension holds the whole number, so 256-299 come back too;
    // from the layout alone they come back as their low eight bits.
    struct Case { int program; int stored; };
    // The second number is the program modulo 256: 270 - 256 = 14 and 299 - 256 = 43. The cases
    // sit on both sides of 127/128 and 255/256, where a signed or a single byte would go wrong.
    for (const auto& c : { Case { 7, 7 }, Case { 127, 127 }, Case { 200, 200 }, Case { 255, 255 },
                           Case { 256, 0 }, Case { 270, 14 }, Case { 299, 43 } })
    {
        auto& saver = make();
        saver.setCurrentProgram (c.program);
        const auto blob = bankBlob (saver);
        EXPECT_EQ (static_cast<const juce::uint8*> (blob.getData())[95140], c.stored);

        auto& loader = make();
        loader.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (loader.getCurrentProgram(), c.program);
        EXPECT_EQ (encodedEditBuffer (loader), recordAt (blob, 94824)) << c.program;
        // Saving again must give the same bytes, which covers the bank and the extension along
        // with the two parts checked above.
        EXPECT_EQ (bankBlob (loader), blob) << c.program;

        auto& fromLayout = make();
        // The same buffer with a shorter length: the extension's bytes are there but lie past the
        // size given, so the program can come only from the layout's byte.
        fromLayout.setStateInformation (blob.getData(), bankBlobSize);
        EXPECT_EQ (fromLayout.getCurrentProgram(), c.stored) << c.program;
        EXPECT_EQ (encodedEditBuffer (fromLayout), recordAt (blob, 94824)) << c.program;
    }
}

// Each part is taken only when the blob reaches its end. The three lengths used are one byte short
// of the bank's end, one byte short of the whole layout, and the whole layout.
TEST_F (ProcessorState, ShortAndOddBlobsAreTakenAsFarAsTheyGo)
{
    auto& p = make();
    auto blob = bankBlob (p);
    // A plug-in bank and an edit buffer unlike the fresh ones.
    const auto record = distinctRecord (p);
    // Program 5, counted from 0, starts at 24 + 5 * 316 = 1604.
    blob.copyFrom (record.getData(), 24 + 5 * kProgramRecordSize, kProgramRecordSize);
    blob.copyFrom (record.getData(), 94824, kProgramRecordSize);
    std::memset (blob.getData(), 'x', 24);   // headers are not compared

    auto& q = make();
    const auto editBefore = encodedEditBuffer (q);

    // The bank ends at 94824, so this is one byte too few and not even the complete records before
    // the cut are taken.
    q.setStateInformation (blob.getData(), 94823);
    EXPECT_NE (q.midiState.pluginBank->GetDataM (5), record);

    // The edit buffer's record is complete at this length, but the program byte after it is
    // missing, so the bank is taken and the edit buffer stays.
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
    // Longer than the 344 bytes needed, with zeros where the header would be: neither the surplus
    // nor the header's content keeps the record from being taken.
    juce::MemoryBlock longer (400, true);
    longer.copyFrom (record.getData(), 28, kProgramRecordSize);
    // Clears the codes recorded so far. The single code expected at the end then also shows that
    // the refused blob announced nothing.
    window->forget();

    // One byte short of 344, so the record is refused whole.
    p.setCurrentProgramStateInformation (longer.getData(), 343);
    EXPECT_NE (encodedEditBuffer (p), record);
    p.setCurrentProgramStateInformation (longer.getData(), 400);
    EXPECT_EQ (encodedEditBuffer (p), record);
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { GuiUpdateCode::programReplaced }));
}

TEST_F (ProcessorState, GarbageBlobsDoNoHarm)
{
    auto& p = make();
    // A fixed seed, so that a failure comes back with the same bytes on the next run.
    juce::Random random (7);
    // Sizes around the limits: nothing, less than the bank header, a program blob, part of a bank,
    // the bank without the edit buffer, the whole layout, and far more than either blob needs.
    for (int size : { 0, 1, 23, 344, 5000, 94824, 95141, 200000 })
    {
        juce::MemoryBlock garbage ((size_t) size);
        for (size_t n = 0; n < garbage.getSize(); ++n)
            garbage[n] = (char) random.nextInt (256);
        p.setStateInformation (garbage.getData(), size);
        p.setCurrentProgramStateInformation (garbage.getData(), size);
    }
    // A null pointer with a plausible size: the length alone must not lead to a read.
    p.setStateInformation (nullptr, 95141);
    // Random bytes may well have replaced the programs, so only what must hold in any case is
    // checked: the state can still be saved at full size and the program is within 0-299.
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
    // The list is compared whole, so the order counts too, and a further code would fail.
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { GuiUpdateCode::programReplaced, GuiUpdateCode::hostProgramChanged }));

    // A number below the range is brought up to 0 and not ignored: the program was 12 before.
    p.setCurrentProgram (-5);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    window->forget();
    p.changeProgramName (5, "Renamed");
    EXPECT_EQ (p.getProgramName (5), "Renamed");
    // Renaming a program also selects it: the current one was 0. Unlike setCurrentProgram, it
    // sends no hostProgramChanged.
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

// Writes straight into the edit buffer, past the host's entry and the panel's. The values are
// saved, but volume and pan do not count as chosen; a test that needs the choice calls hostSets as
// well.
void setHostOnlyValues (QuorelAudioProcessor& p)
{
    for (auto [i, v] : hostOnlyValues)
        p.midiState.editBuffer.value[i] = v;
}

// The host sets an internal parameter through its entry, as automation does.
void hostSets (QuorelAudioProcessor& p, int internalIndex, int value)
{
    // Tests name parameters by internal index, while the host has its own numbering and value
    // scale; both are converted here.
    const int h = p.internalToHost[internalIndex];
    p.setParameter (h, HostParameterMap::hostValue (internalIndex, value, p.midiState.editBuffer));
}

// The FNV-1a hash in 32 bits. The byte goes in by XOR before the multiplication, and the product
// is meant to wrap.
juce::uint32 fnv1a (const juce::uint8* bytes, size_t size)
{
    juce::uint32 hash = 2166136261u;
    for (size_t n = 0; n < size; ++n)
        hash = (hash ^ bytes[n]) * 16777619u;
    return hash;
}

// The state as the first version of the extension wrote it: the values
// alone after the head, 2,086 bytes.
juce::MemoryBlock asVersion1 (const juce::MemoryBlock& state)
{
    // Keeps the layout, the head and the values, and drops what follows them. With the four bytes
    // of the sum added below, the extension comes to 2,086 bytes.
    juce::MemoryBlock old (state.getData(), (size_t) (bankBlobSize + StateExtension::valuesEnd));
    auto* ext = static_cast<juce::uint8*> (old.getData()) + bankBlobSize;
    ext[4] = 1;
    ext[5] = 0;
    // The length is stored low byte first: 2,086 = 8 * 256 + 38 gives the bytes 38, 8, 0, 0.
    const juce::uint32 size = StateExtension::sizeOfVersion1;
    for (int n = 0; n < 4; ++n)
        ext[6 + n] = (juce::uint8) (size >> (8 * n));
    // The sum covers the head as well, so it has to be taken after the version and length are
    // rewritten. It is also taken before the appends, which may move the block and leave ext
    // pointing at freed memory.
    const auto sum = fnv1a (ext, (size_t) StateExtension::valuesEnd);
    for (int n = 0; n < 4; ++n)
    {
        const auto byte = (juce::uint8) (sum >> (8 * n));
        old.append (&byte, 1);
    }
    return old;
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
    EXPECT_EQ (ext[4] | (ext[5] << 8), 2);                       // version
    // Only the two low bytes of the length are read, which is enough here: 2,089 = 8 * 256 + 41.
    EXPECT_EQ (ext[6] | (ext[7] << 8), StateExtension::size);    // its own length
    // Pins the size as a number, so that a change of the extension's form cannot pass unnoticed
    // through the constant used elsewhere.
    EXPECT_EQ (StateExtension::size, 2089);

    StateExtension::Contents contents;
    ASSERT_EQ (StateExtension::read (ext, (size_t) StateExtension::size, contents), StateExtension::Read::wellFormed);
    // The extension's values start at firstIndex, hence the shift from the edit buffer's index.
    for (auto [i, v] : hostOnlyValues)
        EXPECT_EQ (contents.values[(size_t) (i - StateExtension::firstIndex)], v) << i;
    EXPECT_EQ (contents.hostProgram, 0);
    // Volume is 38 and pan 101 in the saved values, yet neither counts as chosen, because
    // setHostOnlyValues went past the entries that record a choice.
    EXPECT_FALSE (contents.volumeSet);
    EXPECT_FALSE (contents.panSet);

    // The program past 255 and the choice of pan, as the host made them.
    p.setCurrentProgram (270);
    // Pan was given 101 above already: it is the host's setting it that makes the choice, not a
    // change of value.
    hostSets (p, kParamPan, 101);
    const auto later = bankBlob (p);
    ASSERT_EQ (StateExtension::read (static_cast<const juce::uint8*> (later.getData()) + bankBlobSize,
                                     (size_t) StateExtension::size, contents),
               StateExtension::Read::wellFormed);
    EXPECT_EQ (contents.hostProgram, 270);
    EXPECT_FALSE (contents.volumeSet);
    EXPECT_TRUE (contents.panSet);
}

TEST_F (ProcessorState, ExtensionBringsBackWhatTheHostSeesAndTellsTheInstrumentOnce)
{
    auto& saver = make();
    setHostOnlyValues (saver);
    hostSets (saver, kParamVolume, 38);
    hostSets (saver, kParamPan, 101);
    // The host's program and the PROGRAM parameter are separate: this selects 17, while the
    // parameter must still come back as 123. The edit below has to follow, as selecting a program
    // replaces the edit buffer.
    saver.setCurrentProgram (17);
    saver.midiState.editBuffer.value[20] = 7;   // TRANSPOSE: an edit not in any bank
    const auto blob = bankBlob (saver);

    withInstrumentPorts();
    auto& loader = make();
    // Drops whatever the new processor sent on starting, so that the arrivals counted are those of
    // the restore.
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
    // Leaves time for a fourth message, which the wait above would not notice.
    pumpMessages (100);
    const auto arrivals = sound->arrivals();
    ASSERT_EQ (arrivals.size(), 3u);
    EXPECT_EQ (arrivals[0].bytes.front(), 0xF0);
    EXPECT_EQ (arrivals[0].bytes.back(), 0xF7);
    // A control change on channel 1: controller 7 is volume, and 10 in the next message is pan.
    EXPECT_EQ (arrivals[1].bytes, (std::vector<uint8_t> { 0xB0, 7, 38 }));
    EXPECT_EQ (arrivals[2].bytes, (std::vector<uint8_t> { 0xB0, 10, 101 }));
}

TEST_F (ProcessorState, RestoreSendsTheInstrumentOnlyWhatSomeoneChose)
{
    // A fresh instance's pan is 0, the far left: a project nobody panned
    // must not pan the instrument when it reopens. VOLUME and PAN go out
    // only where a musician (on the panel or the instrument) or the host
    // chose them; the program always does.
    struct Case
    {
        const char* what;
        std::function<void (QuorelAudioProcessor&)> choose;
        std::vector<std::vector<uint8_t>> controllers;   // what follows the program dump
    };
    // The host's pan of 0 equals a fresh instance's and is still sent, which tells a choice from a
    // mere difference in value. Where both are chosen, volume goes out before pan.
    const Case cases[] = {
        { "nothing chosen", [] (QuorelAudioProcessor&) {}, {} },
        { "pan by the host", [] (QuorelAudioProcessor& p) { hostSets (p, kParamPan, 0); }, { { 0xB0, 10, 0 } } },
        { "volume on the panel", [] (QuorelAudioProcessor& p) { p.ParValueChanged (kParamVolume, 90); }, { { 0xB0, 7, 90 } } },
        { "both on the instrument", [] (QuorelAudioProcessor& p)
          {
              p.midiState.Send_ParamInt (kParamVolume, 70);
              p.midiState.Send_ParamInt (kParamPan, 64);
              p.moonChangedMessage();
          },
          { { 0xB0, 7, 70 }, { 0xB0, 10, 64 } } },
    };

    for (const auto& c : cases)
    {
        auto& saver = make();
        c.choose (saver);
        // Lets the messages the choice has posted run before the state is saved.
        pumpMessages (50);
        const auto blob = bankBlob (saver);

        withInstrumentPorts();
        auto& loader = make();
        sound->clear();
        loader.setStateInformation (blob.getData(), (int) blob.getSize());
        // One packet for the program dump, then one for each controller expected.
        ASSERT_TRUE (sound->waitForPackets (1 + c.controllers.size(), 2000)) << c.what;
        pumpMessages (200);
        const auto arrivals = sound->arrivals();
        ASSERT_EQ (arrivals.size(), 1 + c.controllers.size()) << c.what;
        EXPECT_EQ (arrivals[0].bytes.front(), 0xF0) << c.what;
        for (size_t n = 0; n < c.controllers.size(); ++n)
            EXPECT_EQ (arrivals[n + 1].bytes, c.controllers[n]) << c.what;

        // Saved again, the choice stays with the project.
        EXPECT_EQ (bankBlob (loader), blob) << c.what;
        // The processor goes before the ports it has open, and both go before the next round,
        // whose saver is then made without an instrument.
        destroyProcessor();
        sound.reset();
        keyboard.reset();
    }
}

TEST_F (ProcessorState, FirstVersionOfTheExtensionLoadsAsBefore)
{
    // A project saved before the extension held the program and the choices:
    // its values come back, the program from the layout's byte, and only a
    // volume or pan unlike a fresh instance's counts as chosen.
    auto& saver = make();
    setHostOnlyValues (saver);
    // Puts pan back to a fresh instance's value while volume stays at 38, so that the old form has
    // one value that counts as chosen and one that does not.
    saver.midiState.editBuffer.value[kParamPan] = 0;
    saver.setCurrentProgram (270);
    const auto old = asVersion1 (bankBlob (saver));
    ASSERT_EQ ((int) old.getSize(), bankBlobSize + 2086);

    withInstrumentPorts();
    auto& loader = make();
    sound->clear();
    loader.setStateInformation (old.getData(), (int) old.getSize());
    for (auto [i, v] : hostOnlyValues)
        EXPECT_EQ (loader.midiState.editBuffer.value[i], i == kParamPan ? 0 : v) << i;
    // Without the whole number in the extension, 270 comes back as its low eight bits: 270 - 256.
    EXPECT_EQ (loader.getCurrentProgram(), 14);

    ASSERT_TRUE (sound->waitForPackets (2, 2000));
    pumpMessages (200);
    const auto arrivals = sound->arrivals();
    ASSERT_EQ (arrivals.size(), 2u);
    EXPECT_EQ (arrivals[0].bytes.front(), 0xF0);
    // Volume 38 differs from a fresh instance's and is sent; pan 0 does not and is left out.
    EXPECT_EQ (arrivals[1].bytes, (std::vector<uint8_t> { 0xB0, 7, 38 }));
}

TEST_F (ProcessorState, LayoutAloneRestoresAsBeforeAndSendsTheProgramAlone)
{
    auto& saver = make();
    setHostOnlyValues (saver);
    saver.setCurrentProgram (9);
    const auto layout = juce::MemoryBlock (bankBlob (saver).getData(), (size_t) bankBlobSize);

    withInstrumentPorts();
    auto& loader = make();
    // The values from 234 to 1267, taken before the load: a state without the extension must leave
    // them as they were.
    const auto before = std::vector<int> (loader.midiState.editBuffer.value + 234, loader.midiState.editBuffer.value + 1268);
    loader.setStateInformation (layout.getData(), (int) layout.getSize());

    EXPECT_EQ (loader.getCurrentProgram(), 9);
    // Only the layout's part is compared, since the loader adds an extension of its own when it
    // saves.
    EXPECT_EQ (juce::MemoryBlock (bankBlob (loader).getData(), (size_t) bankBlobSize), layout);
    EXPECT_EQ (std::vector<int> (loader.midiState.editBuffer.value + 234, loader.midiState.editBuffer.value + 1268), before);

    // The edit buffer it replaced goes to the instrument; the volume and the
    // pan, which the layout does not hold, do not.
    ASSERT_TRUE (sound->waitForPackets (1, 2000));
    pumpMessages (200);
    const auto arrivals = sound->arrivals();
    ASSERT_EQ (arrivals.size(), 1u);
    // The dump of the current program, two bytes shorter than the 376 of a numbered dump, which
    // carries the program's number in two bytes.
    EXPECT_EQ (arrivals[0].bytes.size(), 374u);
}

// A damaged extension has the whole state refused, the intact layout before it included. A blob
// that ends exactly with the layout is different: that one is loaded, as the test above shows.
TEST_F (ProcessorState, DamagedExtensionChangesNothing)
{
    auto& saver = make();
    setHostOnlyValues (saver);
    saver.setCurrentProgram (42);
    const auto saved = bankBlob (saver);

    struct Damage { const char* what; std::function<void (juce::MemoryBlock&)> apply; };
    // Length, tag and content are each damaged in turn. One surplus byte or one flipped bit is
    // enough for the state to be refused.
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

    // One loader serves all the cases: as none may change it, its first state stays the measure
    // throughout.
    auto& loader = make();
    const auto fresh = bankBlob (loader);
    for (const auto& damage : damages)
    {
        // A new copy each time, so that the damages do not add up.
        auto blob = saved;
        damage.apply (blob);
        loader.setStateInformation (blob.getData(), (int) blob.getSize());
        // The saved state has program 42 and the loader program 0, so even a load of the layout
        // alone would show here.
        EXPECT_EQ (bankBlob (loader), fresh) << damage.what;
    }
}
