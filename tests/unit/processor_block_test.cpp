// The block callback: audio through, host MIDI to the instrument, the
// instrument's notes to the host, and MIDI clock from a scripted transport.

#include "processor_fixture.h"
#include "support/AllocationCounter.h"

namespace
{
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    ScriptedPlayHead() = default;
    // A transport playing at this tempo.
    explicit ScriptedPlayHead (double playingBpm)
    {
        position.setBpm (playingBpm);
        position.setIsPlaying (true);
    }

    juce::Optional<PositionInfo> getPosition() const override { return position; }

    PositionInfo position;
};

std::vector<uint8_t> bytesOf (std::initializer_list<int> values)
{
    return std::vector<uint8_t> (values.begin(), values.end());
}

bool containsByte (const std::vector<uint8_t>& bytes, uint8_t b)
{
    return std::find (bytes.begin(), bytes.end(), b) != bytes.end();
}
} // namespace

using ProcessorBlock = ProcessorFixture;

TEST_F (ProcessorBlock, AudioPassesThroughUntouched)
{
    for (auto edition : { QuorelEdition::instrument, QuorelEdition::control })
    {
        auto& p = make (edition);
        p.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> audio (2, 512), original (2, 512);
        juce::Random random (3);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                original.setSample (ch, i, random.nextFloat() - 0.5f);
        audio.makeCopyOf (original);
        juce::MidiBuffer midi;
        p.processBlock (audio, midi);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (audio.getReadPointer (ch), original.getReadPointer (ch), 512 * sizeof (float)), 0);
        // Only the instrument edition's clock runs a block behind; the
        // control edition's audio and MIDI are not delayed at all.
        EXPECT_EQ (p.getLatencySamples(), edition == QuorelEdition::instrument ? 512 : 0);
    }
}

TEST_F (ProcessorBlock, HostMidiKeepsItsOrderBehindTheLatencyDelay)
{
    withInstrumentPorts();
    auto& p = make();
    p.prepareToPlay (48000.0, 512);
    p.midiState.latencyMode = 401;   // SMALL: 62 ms at 48 kHz

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer first, second;
    first.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 128);
    second.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);

    const double handled = VirtualMidi::nowMs();
    p.processBlock (audio, first);
    p.processBlock (audio, second);

    ASSERT_TRUE (sound->waitForPackets (2, 2000));
    const auto arrivals = sound->arrivals();
    EXPECT_EQ (arrivals[0].bytes, bytesOf ({ 0x90, 60, 100 }));
    EXPECT_EQ (arrivals[1].bytes, bytesOf ({ 0x90, 62, 100 }));
    EXPECT_GE (arrivals[0].timeMs - handled, 62.0 + 128.0 * 1000.0 / 48000.0 - 1.0);
}

TEST_F (ProcessorBlock, HostProgramChangeSelectsTheBankedProgramAndIsNotForwarded)
{
    withInstrumentPorts();
    auto& p = make();
    p.prepareToPlay (48000.0, 512);
    p.midiState.pcAutomation = 0;
    window->forget();

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 2), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 6, 1), 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 98, 1), 2);
    midi.addEvent (juce::MidiMessage::programChange (1, 5), 3);
    p.processBlock (audio, midi);

    EXPECT_EQ (p.midiState.editBuffer.value[kParamProgram], 204);
    EXPECT_TRUE (window->contains (GuiUpdateCode::programReplaced));
    ASSERT_TRUE (sound->waitForPackets (3, 2000));
    pumpMessages (100);
    // Only the program selection itself goes out: bank select 0, bank 2, program 5.
    EXPECT_EQ (sound->bytes(), bytesOf ({ 0xB0, 0, 0, 0xB0, 32, 2, 0xC0, 5 }));
}

TEST_F (ProcessorBlock, InstrumentNotesReachTheHostSpreadOverTheBlock)
{
    for (auto edition : { QuorelEdition::instrument, QuorelEdition::control })
    {
        auto& p = make (edition);
        p.prepareToPlay (48000.0, 512);
        {
            const juce::ScopedLock sl (p.midiState.stateLock);
            p.midiState.hostMidiQueue.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 1000);
            p.midiState.hostMidiQueue.addEvent (juce::MidiMessage::noteOff (1, 60), 1010);
        }
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 1), 0);   // the host's own: not handed back
        p.processBlock (audio, midi);

        std::vector<int> positions;
        for (const auto meta : midi)
            positions.push_back (meta.samplePosition);
        EXPECT_EQ (positions, (std::vector<int> { 0, 465 }));
    }
}

TEST_F (ProcessorBlock, ClockReachesTheInstrumentFromTheInstrumentEditionOnly)
{
    for (auto edition : { QuorelEdition::instrument, QuorelEdition::control })
    {
        withInstrumentPorts();
        auto& p = make (edition);
        p.midiState.clockOn = 1;
        p.prepareToPlay (48000.0, 480);

        ScriptedPlayHead playHead (120.0);
        p.setPlayHead (&playHead);

        juce::AudioBuffer<float> audio (2, 480);
        for (int block = 0; block < 20; ++block)
        {
            playHead.position.setPpqPosition (block * 480 * 2.0 / 48000.0);
            juce::MidiBuffer midi;
            p.processBlock (audio, midi);
        }
        p.setPlayHead (nullptr);
        pumpMessages (200);

        const auto bytes = sound->bytes();
        if (edition == QuorelEdition::instrument)
        {
            EXPECT_TRUE (containsByte (bytes, 0xF8));
            EXPECT_TRUE (containsByte (bytes, 0xF2));
        }
        else
        {
            EXPECT_TRUE (bytes.empty());
        }
        TearDown();
    }
}

TEST_F (ProcessorBlock, ClockSwitchedInTheSettingsWindowTicksWithoutANewPreparation)
{
    // The host prepared the plug-in with the clock off; the user then
    // switches it on in the MIDI settings window and plays, and later off.
    withInstrumentPorts();
    auto& p = make();
    p.midiState.clockOn = 0;
    p.prepareToPlay (48000.0, 480);

    ScriptedPlayHead playHead (120.0);
    p.setPlayHead (&playHead);
    juce::AudioBuffer<float> audio (2, 480);
    int block = 0;
    auto play = [&] (int blocks)
    {
        for (int i = 0; i < blocks; ++i, ++block)
        {
            playHead.position.setPpqPosition (block * 480 * 2.0 / 48000.0);
            juce::MidiBuffer midi;
            p.processBlock (audio, midi);
        }
        // Blocks come faster than they play: wait until what they queued has left.
        pumpMessages (500);
    };

    play (5);
    EXPECT_TRUE (sound->bytes().empty());

    p.midiState.clockOn = 1;
    play (20);
    EXPECT_TRUE (containsByte (sound->bytes(), 0xF8));

    p.midiState.clockOn = 0;
    sound->clear();
    play (20);
    EXPECT_FALSE (containsByte (sound->bytes(), 0xF8));
    p.setPlayHead (nullptr);
}

TEST_F (ProcessorBlock, LaterBlocksNeverOvertakeTheClockOfEarlierOnes)
{
    // Hosts may hand over blocks back to back, faster than they play: what a
    // block sends leaves after everything an earlier block queued, its clock
    // ticks included, and keeps its own spacing.
    withInstrumentPorts();
    auto& p = make();
    p.midiState.clockOn = 1;
    p.prepareToPlay (48000.0, 4800);

    ScriptedPlayHead playHead;
    playHead.position.setBpm (120.0);
    playHead.position.setPpqPosition (0.0);
    playHead.position.setIsPlaying (true);
    p.setPlayHead (&playHead);

    juce::AudioBuffer<float> audio (2, 4800);
    juce::MidiBuffer first, second, third;
    p.processBlock (audio, first);    // the clock still sees the stopped start: stop, song position 0
    playHead.position.setIsPlaying (false);
    playHead.position.setPpqPosition (0.2);
    p.processBlock (audio, second);   // running from 0: continue, ticks at 0, 1000 ... 4000
    third.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    p.processBlock (audio, third);    // stopped at 0.2: stop, song position 1; then the host's note
    p.setPlayHead (nullptr);

    ASSERT_TRUE (sound->waitForPackets (11, 3000));
    EXPECT_EQ (sound->bytes(), bytesOf ({ 0xFC, 0xF2, 0, 0,
                                          0xFB, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8,
                                          0xFC, 0xF2, 1, 0,
                                          0x90, 60, 100 }));
}

TEST_F (ProcessorBlock, BypassStopsTheClockOnceReleasesNotesAndForwardsNothing)
{
    withInstrumentPorts();
    auto& p = make();
    p.midiState.clockOn = 1;
    p.prepareToPlay (48000.0, 4800);

    ScriptedPlayHead playHead (120.0);
    p.setPlayHead (&playHead);
    juce::AudioBuffer<float> audio (2, 4800);
    auto play = [&] (double ppq, bool bypassed, juce::MidiBuffer midi = {})
    {
        playHead.position.setPpqPosition (ppq);
        if (bypassed)
            p.processBlockBypassed (audio, midi);
        else
            p.processBlock (audio, midi);
        return midi;
    };

    play (0.0, false);
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    notes.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 90), 10);
    play (0.2, false, notes);
    ASSERT_TRUE (sound->waitForPackets (4, 3000));
    pumpMessages (100);
    sound->clear();

    // Bypassed: the running clock gets one stop with its song position, the
    // held notes their note-offs; the host's MIDI goes nowhere, and nothing
    // of the instrument comes back.
    {
        const juce::ScopedLock sl (p.midiState.stateLock);   // an instrument note queued for the host
        p.midiState.hostMidiQueue.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 90), 1000);
    }
    juce::MidiBuffer more;
    more.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
    const auto out = play (0.4, true, more);
    for (int block = 0; block < 3; ++block)
        play (0.6 + 0.2 * block, true);
    const uint8_t offOnOne[] = { 0x80, 60, 0 }, offOnTwo[] = { 0x81, 64, 0 };
    auto holds = [] (const std::vector<uint8_t>& bytes, const uint8_t* message)
    {
        return std::search (bytes.begin(), bytes.end(), message, message + 3) != bytes.end();
    };
    pumpUntil ([&]
    {
        const auto b = sound->bytes();
        return containsByte (b, 0xFC) && holds (b, offOnOne) && holds (b, offOnTwo);
    });
    pumpMessages (100);   // room for anything that should not come

    EXPECT_TRUE (out.isEmpty());
    const auto bytes = sound->bytes();
    EXPECT_EQ (std::count (bytes.begin(), bytes.end(), (uint8_t) 0xFC), 1);
    EXPECT_FALSE (containsByte (bytes, 0xF8));
    EXPECT_FALSE (containsByte (bytes, 0x90));   // the note-on of the bypassed block stays out
    EXPECT_TRUE (holds (bytes, offOnOne));
    EXPECT_TRUE (holds (bytes, offOnTwo));

    // Back from bypass the clock continues; notes are not released twice.
    sound->clear();
    play (1.4, false);
    play (1.6, false);
    p.setPlayHead (nullptr);
    pumpUntil ([&] { const auto b = sound->bytes(); return containsByte (b, 0xFB) && containsByte (b, 0xF8); });
    pumpMessages (100);
    const auto after = sound->bytes();
    EXPECT_TRUE (containsByte (after, 0xFB));
    EXPECT_TRUE (containsByte (after, 0xF8));
    EXPECT_FALSE (containsByte (after, 0x80));
}

TEST_F (ProcessorBlock, ControlEditionBypassPassesAudioAndDropsMidi)
{
    auto& p = make (QuorelEdition::control);
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256), original (2, 256);
    juce::Random random (9);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            original.setSample (ch, i, random.nextFloat() - 0.5f);
    audio.makeCopyOf (original);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    p.processBlockBypassed (audio, midi);
    EXPECT_TRUE (midi.isEmpty());
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (audio.getReadPointer (ch), original.getReadPointer (ch), 256 * sizeof (float)), 0);
    EXPECT_EQ (p.getLatencySamples(), 0);
}

// The block callback runs on the host's audio thread, where an allocation can
// stall the host: handing over a full note queue (with a note-off owed from a
// note the host holds) allocates nothing while the host's buffer has room.
TEST_F (ProcessorBlock, HandsTheHostAFullNoteQueueWithoutAllocating)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "the sanitizer owns operator new";

    for (auto edition : { QuorelEdition::instrument, QuorelEdition::control })
    {
        auto& p = make (edition);
        p.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (16 * 1024);

        auto& queue = p.midiState.hostMidiQueue;
        {
            const juce::ScopedLock sl (p.midiState.stateLock);
            queue.addEvent (juce::MidiMessage::noteOn (2, 50, (juce::uint8) 90), 1000);
        }
        p.processBlock (audio, midi);   // the host holds note 50 now
        {
            const juce::ScopedLock sl (p.midiState.stateLock);
            queue.addEvent (juce::MidiMessage::noteOff (2, 50), 1001);
            for (int i = 0; i < HostNoteQueue::capacity; ++i)
                queue.addEvent (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) 90), 1002 + i);
        }

        midi.clear();   // the host brings nothing of its own this time
        long allocations = 0;
        {
            AllocationCounter::Scope scope;
            p.processBlock (audio, midi);
            allocations = scope.count();
        }
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (midi.getNumEvents(), HostNoteQueue::capacity + 1);
        EXPECT_TRUE (midi.begin() != midi.end() && (*midi.begin()).getMessage().isNoteOff());
    }
}

// With the instrument connected, a playing transport's clock and the host's
// notes go out from the audio thread every block: queueing them for the
// sender allocates nothing either, and they all arrive.
TEST_F (ProcessorBlock, SendsClockAndHostNotesToTheInstrumentWithoutAllocating)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "the sanitizer owns operator new";

    withInstrumentPorts();
    auto& p = make();
    p.midiState.clockOn = 1;
    p.prepareToPlay (48000.0, 480);

    ScriptedPlayHead playHead (120.0);
    p.setPlayHead (&playHead);

    juce::AudioBuffer<float> audio (2, 480);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    long allocations = 0;
    constexpr int blocks = 20;
    for (int block = 0; block < blocks; ++block)
    {
        playHead.position.setPpqPosition (block * 480 * 2.0 / 48000.0);
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + block, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + block), 400);
        AllocationCounter::Scope scope;
        p.processBlock (audio, midi);
        allocations += scope.count();
    }
    p.setPlayHead (nullptr);
    EXPECT_EQ (allocations, 0);

    ASSERT_TRUE (sound->waitForPackets ((size_t) blocks * 2, 2000));
    pumpMessages (200);
    int notes = 0;
    for (const auto& arrival : sound->arrivals())
        notes += (arrival.bytes[0] & 0xF0) == 0x90 || (arrival.bytes[0] & 0xF0) == 0x80;
    EXPECT_EQ (notes, blocks * 2);
    EXPECT_TRUE (containsByte (sound->bytes(), 0xF8));
}
