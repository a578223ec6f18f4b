// The processor's timer polls every 20 ms, on the plug-in's own message
// thread, for the host to take over the run loop of an editor it has made.
// The host closes the editor on its own thread, which stops the timer, while
// a tick may be under way there or already taken off JUCE's list. No such
// tick may start the timer again: it would go on ticking after the editor
// has gone, into a processor the host may be removing. (The closing waits
// for a tick under way; a tick that comes after it finds the timer closed.)

#include "processor_fixture.h"

#include <thread>

using ProcessorReportTimer = ProcessorFixture;

TEST_F (ProcessorReportTimer, ATickLeftOverFromBeforeTheEditorClosedStartsNothing)
{
    auto& p = make();
    p.setMessageThreadIsPrivate (true);
    auto& timer = p.reportTimer();

    for (int round = 0; round < 3; ++round)
    {
        // The host makes the editor on a thread of its own and has not
        // handed over its run loop yet: the timer waits for it.
        std::thread ([&] { p.editorOpened(); }).join();
        ASSERT_TRUE (timer.isTimerRunning()) << round;

        // A tick on the plug-in's message thread meanwhile keeps polling.
        timer.timerCallback();
        ASSERT_TRUE (timer.isTimerRunning()) << round;

        // The host closes the editor; the tick JUCE took off its list just
        // before then runs.
        std::thread ([&] { p.editorClosing(); }).join();
        timer.timerCallback();
        EXPECT_FALSE (timer.isTimerRunning()) << round;
    }

    // Messages still due (a report, a held value) start nothing either.
    p.midiState.Send_ParamInt (50, 20);
    pumpMessages (100);
    EXPECT_FALSE (timer.isTimerRunning());
}
