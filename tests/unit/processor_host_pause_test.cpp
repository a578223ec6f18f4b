// Reports to the host stop while the host has the plug-in deactivated: a
// VST3 host tears the plug-in down on its own thread after deactivating it,
// and on Linux the plug-in's timers and the instrument's changes report from
// the plug-in's own message thread. Here the test's main thread plays that
// message thread, and the fixture's recorder plays JUCE's edit controller.

#include "processor_fixture.h"

#include <thread>

using ProcessorHostPause = ProcessorFixture;

namespace
{
std::string kindsAfter (const HostRecorder& host, size_t first)
{
    std::string kinds;
    for (size_t n = first; n < host.events.size(); ++n)
        kinds += host.events[n].kind;
    return kinds;
}
} // namespace

TEST_F (ProcessorHostPause, DeactivatedHostHearsNothingThenCatchesUpWithoutGestures)
{
    auto& p = make();
    p.prepareToPlay (48000.0, 256);
    const int i = 50, h = hostIndexOf (50);

    // A panel drag still open when the host deactivates ends at once.
    p.ParValueChanged (i, 33);
    EXPECT_EQ (host.kindsFor (h), "bv");
    p.releaseResources();
    EXPECT_EQ (host.kindsFor (h), "bve");

    // Deactivated: edits and a program change go into the engine, and the
    // host hears nothing of them, however long it waits.
    const auto heard = host.events.size();
    p.setCurrentProgram (5);
    pumpMessages (100);
    p.ParValueChanged (i, 40);
    p.ParValueChanged (kParamControllerFirst + 74, 90);
    pumpMessages (400);
    EXPECT_EQ (kindsAfter (host, heard), "");
    EXPECT_EQ (p.midiState.editBuffer.value[i], 40);
    EXPECT_EQ (p.midiState.editBuffer.value[kParamControllerFirst + 74], 90);

    // Active again: every value the host no longer knows reaches it, as a
    // replacement, without a gesture.
    p.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (pumpUntil ([&] { return host.events.size() > heard; }));
    pumpMessages (300);
    const auto caughtUp = kindsAfter (host, heard);
    EXPECT_EQ (caughtUp.find_first_not_of ('v'), std::string::npos) << caughtUp;
    bool heardController = false;
    for (size_t n = heard; n < host.events.size(); ++n)
        heardController |= host.events[n].hostIndex == hostIndexOf (kParamControllerFirst + 74);
    EXPECT_TRUE (heardController);

    // And reports run as before.
    const auto resumed = host.events.size();
    p.ParValueChanged (i, 41);
    EXPECT_EQ (kindsAfter (host, resumed), "bv");
}

TEST_F (ProcessorHostPause, TeardownOnTheHostsThreadCrossesNoReport)
{
    // The host's order at the end, on a thread of its own while the message
    // thread runs on: it changes the program, deactivates the plug-in and
    // takes its controller off the listener list (JUCE's terminate()). The
    // program's values and the open gesture were still to be reported; none
    // of it may reach the list after it changed (ThreadSanitizer tells a
    // report that crosses the removal), and the gesture ends before it.
    auto& p = make();
    p.prepareToPlay (48000.0, 256);
    const int h = hostIndexOf (50);
    p.ParValueChanged (50, 33);

    std::thread hostThread ([&]
    {
        p.setCurrentProgram (5);
        p.releaseResources();
        p.removeListener (&host);
    });
    // Long enough for the host view's ticks and the gesture's end to fall
    // after the removal; the thread is joined only afterwards, so nothing
    // but the pause orders the two threads.
    pumpMessages (600);
    hostThread.join();

    EXPECT_EQ (host.kindsFor (h), "bve");
}
