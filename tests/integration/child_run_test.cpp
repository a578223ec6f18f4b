// The integration tests that run a child process (module lifetime, damaged
// states) judge it by how it ended: a child that crashed passes in no case,
// though juce::ChildProcess reads a death by a signal as exit code 0.

#include <gtest/gtest.h>
#include "ChildRun.h"

TEST (ChildRun, OnlyAChildThatExitsWithZeroPasses)
{
    struct Case
    {
        const char* script;
        ChildRun::End end;
        bool passed;
    };
    const Case cases[] = {
        { "echo fine; exit 0", ChildRun::End::exited, true },
        { "exit 3", ChildRun::End::exited, false },
        { "kill -SEGV $$", ChildRun::End::signalled, false },
        { "kill -ABRT $$", ChildRun::End::signalled, false },
        { "sleep 30", ChildRun::End::timedOut, false },
    };

    for (const auto& c : cases)
    {
        const auto run = runChild ({ "/bin/sh", "-c", c.script }, std::chrono::seconds (2));
        EXPECT_EQ (run.end, c.end) << c.script << ": " << run.describe();
        EXPECT_EQ (run.passed(), c.passed) << c.script << ": " << run.describe();
    }

    const auto run = runChild ({ "/bin/sh", "-c", "echo to-out; echo to-err >&2" }, std::chrono::seconds (10));
    EXPECT_NE (run.output.find ("to-out"), std::string::npos);
    EXPECT_NE (run.output.find ("to-err"), std::string::npos);
}
