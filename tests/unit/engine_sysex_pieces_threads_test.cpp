// The SysEx piece size is switched in the MIDI settings window, on the
// message thread, while the MIDI input thread sends requests to the
// instrument: the switch and the sends meet without a data race (the
// ThreadSanitizer job fails this test on one), and a dump sent after the
// switch leaves in pieces of the size chosen.

#include "processor_fixture.h"

#include "engine/MIDI_PORTS_Control.h"
#include "window/MIDI_Setup.h"

#include <atomic>
#include <thread>

using SysexPiecesThreads = ProcessorFixture;

TEST_F (SysexPiecesThreads, TheWindowsSwitchMeetsTheSendsOfOtherThreads)
{
    withInstrumentPorts();
    make();
    auto& state = processor->midiState;
    ASSERT_TRUE (state.portManager->outOpen);
    MIDI_Setup window (state, true);

    // The instrument's thread asks for programs meanwhile (a follow-up
    // request of a bank receive goes out from there).
    std::atomic<bool> started { false };
    std::thread midiInput ([&]
    {
        started = true;
        for (int n = 0; n < 300; ++n)
            state.Send_REQUEST (InstrumentSysex::numberedProgramRequest, n);
    });
    while (! started)
        std::this_thread::yield();
    for (int n = 0; n < 300; ++n)
        window.chooseSysexSize (1 + n % 2);   // "SySex Size", "256"
    midiInput.join();

    window.chooseSysexSize (2);
    ASSERT_TRUE (sound->waitForPackets (300, 10000));
    sound->clear();

    ByteArray record;
    {
        const juce::ScopedLock sl (state.stateLock);
        record = state.editBuffer.KK_Encode();
    }
    state.SEND_PROGRAM (false, 0, record);   // a 374-byte dump
    ASSERT_TRUE (sound->waitForPackets (2, 5000));
    const auto arrivals = sound->arrivals();
    EXPECT_EQ (arrivals[0].bytes.size(), 256u);
    EXPECT_EQ (arrivals[1].bytes.size(), 118u);
}
