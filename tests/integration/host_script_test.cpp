// The stand-in host's own parts that every script relies on: how a script
// line is read and dispatched, how a run ends, the transport the plug-in's
// clock follows, the options and the traffic log's marks.

#include <gtest/gtest.h>

#include "HostOptions.h"
#include "HostTransport.h"
#include "ScriptRunner.h"
#include "TrafficLog.h"

using namespace HostKit;

namespace
{
// Registers a handful of actions on a real runner and keeps each dispatched line in seen, so a
// test can check both what was parsed and how the run ended. The handlers capture this, so a
// Recorder has to stay where it was constructed.
struct Recorder
{
    ScriptRunner runner;
    std::vector<ScriptLine> seen;

    Recorder()
    {
        // Names of one, two and three words: the runner has to match a name that spans spaces
        // before it splits off the arguments.
        for (const auto* name : { "click", "host param", "expect not host-midi-out" })
            runner.add (name, "ARGS", 0, [this] (const ScriptLine& line, juce::String&)
            {
                seen.push_back (line);
                return StepResult::ok;
            });
        // fail and stop differ in their result alone: failed lets the run go on, error ends it.
        // Neither adds to seen, so what is in there came from the other actions.
        runner.add ("fail", "", 0, [] (const ScriptLine&, juce::String& m) { m = "expected x, seen y"; return StepResult::failed; });
        runner.add ("stop", "", 0, [] (const ScriptLine&, juce::String& m) { m = "cannot"; return StepResult::error; });
        // The 2 is the least number of arguments. With fewer, the runner reports a script error
        // without calling the handler.
        runner.add ("two", "A B", 2, [this] (const ScriptLine& line, juce::String&) { seen.push_back (line); return StepResult::ok; });
    }

    // Gives the runner's exit code: 0 when every step passed, 1 after a failed expectation, 2
    // after a script error.
    int run (std::initializer_list<const char*> lines)
    {
        juce::StringArray text;
        for (auto* l : lines)
            text.add (l);
        return runner.run (text, "test");
    }
};
} // namespace

TEST (HostScriptRunner, ReadsNamesArgumentsQuotesAndComments)
{
    Recorder r;
    r.runner.define ("SETTINGS", "/s");
    EXPECT_EQ (r.run ({ "# a comment line",
                        "",
                        "click 10 20 right   # trailing comment",
                        "host param 215 0.75",
                        "expect not host-midi-out 90 ...",
                        "click \"a # not a comment\" $SETTINGS/x" }), 0);
    // Six lines go in and four come out: the comment and the empty line reach no action.
    ASSERT_EQ (r.seen.size(), 4u);
    EXPECT_EQ (r.seen[0].args, juce::StringArray ({ "10", "20", "right" }));
    EXPECT_EQ (r.seen[1].args, juce::StringArray ({ "215", "0.75" }));    // the longest name wins
    EXPECT_EQ (r.seen[2].args, juce::StringArray ({ "90", "..." }));
    EXPECT_EQ (r.seen[3].args, juce::StringArray ({ "a # not a comment", "/s/x" }));
    // Line numbers start at 1 and count comments and empty lines too, so that they match the
    // script as written.
    EXPECT_EQ (r.seen[3].number, 6);
}

TEST (HostScriptRunner, FailedExpectationsGoOnErrorsStop)
{
    {
        Recorder r;
        // Two failures still give 1: the result is a code, not a count of failures.
        EXPECT_EQ (r.run ({ "fail", "click 1 2", "fail" }), 1);   // the run went on after the failure
        EXPECT_EQ (r.seen.size(), 1u);
    }
    // Three ways to a script error: a handler that returns error, an unknown name, and too few
    // arguments.
    for (auto* bad : { "stop", "nosuchaction 1", "two onlyone" })
    {
        Recorder r;
        EXPECT_EQ (r.run ({ bad, "click 1 2" }), 2) << bad;
        EXPECT_TRUE (r.seen.empty()) << bad;   // nothing after a script error runs
    }
}

TEST (HostTransportTest, RunsOnlyWhilePlayingAndWrapsAtTheLoopEnd)
{
    HostTransport t (120.0, false);
    t.advance (48000, 48000.0);
    EXPECT_EQ (*t.getPosition()->getPpqPosition(), 0.0);   // stopped: no movement

    t.play();
    t.advance (24000, 48000.0);   // half a second at 120 bpm: one quarter note
    auto pos = *t.getPosition();
    EXPECT_NEAR (*pos.getPpqPosition(), 1.0, 1e-9);
    EXPECT_EQ (*pos.getTimeInSamples(), 24000);
    EXPECT_TRUE (pos.getIsPlaying());

    t.setLoop (0.0, 4.0);
    t.locate (3.5);
    t.advance (48000, 48000.0);   // two quarters on: 5.5 wraps to 1.5
    pos = *t.getPosition();
    EXPECT_NEAR (*pos.getPpqPosition(), 1.5, 1e-9);
    EXPECT_TRUE (pos.getIsLooping());

    t.setTimeSignature (3, 4);
    // Bars of three quarters start at 0, 3 and 6, so 7.0 lies in the one from 6. The loop still
    // ends at 4: locating beyond it does not wrap.
    t.locate (7.0);
    EXPECT_NEAR (*t.getPosition()->getPpqPositionOfLastBarStart(), 6.0, 1e-9);
}

TEST (HostOptionsTest, ScriptOptionsComeFirstAndTheCommandLineWins)
{
    const juce::StringArray script { "#! --tempo 90 --play", "#! --instrument neo", "# comment", "#! --block 64" };
    // Only the leading run of option lines counts: the plain comment ends it, so --block 64 is
    // left out.
    auto args = scriptOptionLines (script);
    EXPECT_EQ (args, juce::StringArray ({ "--tempo", "90", "--play", "--instrument", "neo" }));

    // The command line is appended after the script's options, so its 140 is parsed later and
    // replaces the 90.
    args.addArray ({ "--tempo", "140" });
    HostOptions o;
    juce::String problem;
    ASSERT_TRUE (parseOptions (args, o, problem)) << problem;
    EXPECT_EQ (o.tempo, 140.0);
    EXPECT_TRUE (o.play);
    EXPECT_TRUE (o.neo());
    EXPECT_TRUE (o.simulated());

    // In turn: an unknown instrument, an unknown option, an unknown edition, and an option without
    // its value.
    for (auto bad : { juce::StringArray { "--instrument", "moog" }, juce::StringArray { "--frobnicate" },
                      juce::StringArray { "--edition", "both" }, juce::StringArray { "--rate" } })
    {
        HostOptions ignored;
        EXPECT_FALSE (parseOptions (bad, ignored, problem)) << bad.joinIntoString (" ");
    }

    HostOptions none;
    ASSERT_TRUE (parseOptions ({ "--system-midi" }, none, problem));
    EXPECT_FALSE (none.simulated());
}

TEST (HostTrafficLog, MarkHidesWhatCameBeforeAndRoutesStayApart)
{
    TrafficLog log;
    log.midi (Route::pluginToHost, { 0x90, 0x40, 0x64 });
    log.mark();
    log.midi (Route::pluginToHost, { 0x80, 0x40, 0x00 });
    log.midi (Route::hostToPlugin, { 0xB0, 0x01, 0x02 });

    const auto out = log.since (Route::pluginToHost);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (TrafficLog::hex (out[0].bytes), "80 40 00");
    EXPECT_EQ (log.since (Route::hostToPlugin).size(), 1u);
    EXPECT_TRUE (log.since (Route::instrumentToPlugin).empty());
}
