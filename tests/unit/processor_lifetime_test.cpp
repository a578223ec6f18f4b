// Construction and destruction: files in, ports last; files out, ports closed.

#include "processor_fixture.h"
#include "model/BankFolder.h"
#include "engine/MIDI_PORTS_Control.h"

using ProcessorLifetime = ProcessorFixture;

TEST_F (ProcessorLifetime, ThrowAwayInstanceWritesItsFilesAndOpensNothing)
{
    const auto settingsFile = settings.file ("RavuZIDU_plugst.dat");
    const auto portFile = settings.file ("kkplports.dat");
    const auto dataFile = settings.file ("RavuZIDU_Neo_data.dat");

    auto& p = make();
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_TRUE (portFile.existsAsFile());
    // The bank file is still absent after construction; the checks after TearDown() expect it
    // there, so teardown is what writes it.
    EXPECT_FALSE (dataFile.exists());
    EXPECT_FALSE (p.midiState.portManager->inOpen);
    EXPECT_FALSE (p.midiState.portManager->outOpen);

    // Copied before TearDown(), because p must not be used afterwards. GoogleTest calls TearDown()
    // again after the body, so it has to bear a second call.
    const auto bank = p.midiState.instrumentBank->data;
    TearDown();

    juce::MemoryBlock written;
    ASSERT_TRUE (dataFile.loadFileAsData (written));
    // An assertion, not an expectation: a short file ends the test here, before memcmp could read
    // past its end.
    ASSERT_EQ ((int) written.getSize(), kBankDataSize);
    EXPECT_EQ (std::memcmp (written.getData(), bank.begin(), kBankDataSize), 0);
    EXPECT_EQ (settingsFile.getSize(), 400);
}

TEST_F (ProcessorLifetime, ValuesAfterConstruction)
{
    auto& p = make();
    const auto& v = p.midiState.editBuffer.value;
    EXPECT_EQ (v[kParamPitchBend], 8191);
    EXPECT_EQ (v[kParamControllerFirst + 10], 63);
    EXPECT_EQ (v[kParamVolume], 100);
    EXPECT_EQ (v[kParamControllerFirst + 7], 100);
    EXPECT_EQ (v[kParamPan], 0);
    EXPECT_EQ (p.playHeadSnapshot.bpm, 120.0);
    EXPECT_EQ (p.playHeadSnapshot.timeSigNumerator, 4);
    EXPECT_EQ (p.playHeadSnapshot.timeSigDenominator, 4);
    // No prepareToPlay() has run yet, so no block size has set a latency.
    EXPECT_EQ (p.getLatencySamples(), 0);
}

TEST_F (ProcessorLifetime, StoredPortsOpenLast)
{
    // Must precede make(), since the ports open during construction.
    withInstrumentPorts();
    auto& p = make();
    EXPECT_TRUE (p.midiState.portManager->inOpen);
    EXPECT_TRUE (p.midiState.portManager->outOpen);

    // The input is live: an instrument note reaches the host queue.
    const uint8_t noteOn[] = { 0x90, 60, 100 };
    keyboard->send (noteOn, sizeof (noteOn));
    // Polls for about a second, 200 tries 5 ms apart, as the note arrives asynchronously.
    for (int tries = 0; tries < 200; ++tries)
    {
        {
            // The inner scope frees the lock before the sleep, so the queue can be filled
            // meanwhile.
            const juce::ScopedLock sl (p.midiState.stateLock);
            if (! p.midiState.hostMidiQueue.isEmpty())
                return;
        }
        juce::Thread::sleep (5);
    }
    FAIL() << "the instrument's note never arrived";
}

TEST_F (ProcessorLifetime, ConstructionAndDestructionRepeat)
{
    withInstrumentPorts();
    for (int n = 0; n < 5; ++n)
    {
        // Rounds 0, 2 and 4 build the instrument edition, 1 and 3 the control edition.
        make (n % 2 == 0 ? QuorelEdition::instrument : QuorelEdition::control);
        TearDown();
    }
    SUCCEED();
}
