// What a host and the standard validators check of both bundles, checked
// here through JUCE's VST3 hosting, so the guard does not depend on the
// validators being at hand: titles, steps and defaults, state restoration of
// every automatable value, the host hearing of a program change, and a clean
// module unload.
//
// The plug-in reports to a host on the host's own threads only. On Linux the
// message thread is the host's while an editor is open; without one, reports
// go out with the blocks as output parameter changes, which JUCE's hosting
// (7.0.5) hands to the plug-in's edit controller but not to its own parameter
// objects. So the checks of what the host hears are made with the editor
// open here; the stand-in host's Ardour pattern checks the block's road.

#include <gtest/gtest.h>
#include "ChildRun.h"
#include "HostKit.h"

#include <map>

namespace
{
struct Edition
{
    const char* bundle;
    bool isInstrument;
};

const Edition editions[] = {
    { QUOREL_INSTRUMENT_BUNDLE, true },
    { QUOREL_CONTROL_BUNDLE, false },
};

void PrintTo (const Edition& edition, std::ostream* os)
{
    *os << (edition.isInstrument ? "instrument" : "control");
}

// JUCE's VST3 client adds parameters of its own (bypass, program, MIDI
// controller emulation); the plug-in's are the first 1258.
constexpr int ownParameters = 1258;

class HostConformance : public ::testing::TestWithParam<Edition>
{
protected:
    HostKit::LoadedPlugin load() const
    {
        auto plugin = HostKit::loadBundle (juce::File (GetParam().bundle));
        EXPECT_TRUE (plugin) << plugin.error;
        return plugin;
    }

    static std::vector<juce::AudioProcessorParameter*> automatable (juce::AudioProcessor& p)
    {
        std::vector<juce::AudioProcessorParameter*> result;
        const auto& all = p.getParameters();
        for (int h = 0; h < ownParameters; ++h)
            if (all[h]->isAutomatable())
                result.push_back (all[h]);
        return result;
    }

    // Values as the host shows them: texts, so that a value the plug-in
    // holds as one step compares equal however the host rounds it.
    static std::vector<juce::String> texts (const std::vector<juce::AudioProcessorParameter*>& parameters)
    {
        std::vector<juce::String> result;
        for (auto* p : parameters)
            result.push_back (p->getCurrentValueAsText());
        return result;
    }

    static void setRandomValues (const std::vector<juce::AudioProcessorParameter*>& parameters, juce::Random& random)
    {
        for (auto* p : parameters)
            p->setValue (random.nextFloat());
        // The plug-in tells the host of any value it had to limit.
        HostKit::pumpMessages (400);
    }

    static juce::MemoryBlock state (juce::AudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // An editor window, where there is a display to show it on.
    static std::unique_ptr<HostKit::EditorWindow> openEditor (juce::AudioProcessor& p)
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            return {};
        auto window = std::make_unique<HostKit::EditorWindow> (p, "Quorel");
        HostKit::pumpMessages (200);
        return window;
    }

    static bool hasDisplay() { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }
};
} // namespace

TEST_P (HostConformance, TitlesAreFilledDistinctAndWithoutTrailingBlanks)
{
    auto plugin = load();
    ASSERT_TRUE (plugin);
    const auto& parameters = plugin.instance->getParameters();
    ASSERT_GE (parameters.size(), ownParameters);

    std::map<juce::String, int> seen;
    for (int h = 0; h < parameters.size(); ++h)
    {
        const auto title = parameters[h]->getName (128);
        EXPECT_TRUE (title.isNotEmpty()) << "host " << h;
        EXPECT_EQ (title, title.trimEnd()) << "host " << h;
        const auto [it, inserted] = seen.emplace (title, h);
        EXPECT_TRUE (inserted) << "\"" << title << "\" at host " << h << " and " << it->second;
    }

    // Where the plug-in's names are empty or repeat, the title says what the
    // parameter is; the ones that were unique stay as they were.
    const std::pair<int, const char*> titles[] = {
        { 0, "PROGRAM" }, { 1, "VOLUME" }, { 2, "PAN" }, { 3, "Reserved 1003" },
        { 994, "PROGRAM (second entry)" }, { 995, "VOLUME (second entry)" }, { 997, "Reserved 1003 (second entry)" },
        { 228, "Unused 0234" }, { 993, "Unused 0999" },
        { 26, "Timbre A OSC1 CTRL 2" }, { 106, "Timbre B OSC1 CTRL 2" }, { 72, "Timbre A PATCH1 SOURCE" },
        { 7, "VOICE MODE" }, { 14, "Timbre A PITCH TRANSPOSE" }, { 1001, "MOD WHEEL" }, { 1007, "CC# 7 VOLUME" },
        { 10, "Timbre A VOICE ASSIGN" },
        { 1074, "CC# 74" }, { 1256, "PITCHBEND" },
    };
    for (const auto& [h, title] : titles)
        EXPECT_EQ (parameters[h]->getName (128), title) << "host " << h;
}

TEST_P (HostConformance, StepsAndNeutralDefaults)
{
    auto plugin = load();
    ASSERT_TRUE (plugin);
    const auto& parameters = plugin.instance->getParameters();

    for (int h = 0; h < ownParameters; ++h)
    {
        const auto* p = parameters[h];
        EXPECT_GE (p->getDefaultValue(), 0.0f) << h;
        EXPECT_LE (p->getDefaultValue(), 1.0f) << h;
        if (p->isDiscrete())
        {
            EXPECT_GT (p->getNumSteps(), 1) << h;
        }
    }

    // Switches and menus are discrete with their value count; knobs are not.
    struct Steps { int host; bool discrete; int steps; };
    for (const auto& c : { Steps { 7, true, 3 },        // VOICE MODE
                           Steps { 22, true, 139 },     // OSC TYPE
                           Steps { 19, true, 2 },       // PORTAMENTO SW
                           Steps { 994, true, 300 },    // PROGRAM
                           Steps { 14, false, 0 },      // TRANSPOSE, a knob
                           Steps { 1074, false, 0 } })  // a controller
    {
        EXPECT_EQ (parameters[c.host]->isDiscrete(), c.discrete) << c.host;
        if (c.discrete)
        {
            EXPECT_EQ (parameters[c.host]->getNumSteps(), c.steps) << c.host;
        }
    }

    // A reset never jumps to an extreme: signed parameters go to 0, the
    // others to the initial program's value.
    struct Default { int host; float value; };
    for (const auto& c : { Default { 14, 48.0f / 96.0f },        // TRANSPOSE -48..48
                           Default { 15, 50.0f / 100.0f },       // DETUNE -50..50
                           Default { 223, 100.0f / 200.0f },     // SWING -100..100
                           Default { 995, 100.0f / 127.0f },     // VOLUME
                           Default { 1007, 100.0f / 127.0f },    // controller 7
                           Default { 1010, 63.0f / 127.0f },     // controller 10
                           Default { 1256, 8191.0f / 16383.0f } }) // pitch bend
        EXPECT_NEAR (parameters[c.host]->getDefaultValue(), c.value, 1.0e-4f) << c.host;
}

TEST_P (HostConformance, OnlyEntriesThatDoSomethingCanBeAutomated)
{
    // Hosts offer a limited number of automation lanes (Ardour: the first
    // 512); unused and reserved entries must not take them.
    auto plugin = load();
    ASSERT_TRUE (plugin);
    const auto& parameters = plugin.instance->getParameters();
    const auto lanes = automatable (*plugin.instance);
    EXPECT_LE (lanes.size(), 512u);
    for (int h : { 228, 993, 6, 997, 0 })
        EXPECT_FALSE (parameters[h]->isAutomatable()) << parameters[h]->getName (64);
    for (int h : { 7, 994, 995, 996 })
        EXPECT_TRUE (parameters[h]->isAutomatable()) << parameters[h]->getName (64);
    EXPECT_EQ (parameters[1074]->isAutomatable(), GetParam().isInstrument);
}

TEST_P (HostConformance, StateBringsBackEveryAutomatableValue)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    for (int seed : { 11, 29 })
    {
        auto plugin = load();
        ASSERT_TRUE (plugin);
        auto& p = *plugin.instance;
        const auto editor = openEditor (p);
        const auto parameters = automatable (p);
        juce::Random random (seed);

        setRandomValues (parameters, random);
        const auto saved = state (p);
        const auto expected = texts (parameters);

        setRandomValues (parameters, random);
        p.setStateInformation (saved.getData(), (int) saved.getSize());
        HostKit::pumpMessages (200);

        const auto restored = texts (parameters);
        for (size_t n = 0; n < parameters.size(); ++n)
            EXPECT_EQ (restored[n], expected[n]) << parameters[n]->getName (64) << ", seed " << seed;

        // A fresh instance given the state saves it again byte for byte.
        auto fresh = load();
        ASSERT_TRUE (fresh);
        fresh.instance->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (state (*fresh.instance), saved) << "seed " << seed;
        EXPECT_EQ (texts (automatable (*fresh.instance)), expected) << "seed " << seed;
    }
}

TEST_P (HostConformance, ProgramChangeMakesTheHostReadTheNewValues)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    auto plugin = load();
    ASSERT_TRUE (plugin);
    auto& p = *plugin.instance;
    const auto editor = openEditor (p);
    const auto parameters = automatable (p);
    const auto before = texts (parameters);

    p.setCurrentProgram (5);
    HostKit::pumpMessages (400);
    const auto after = texts (parameters);
    EXPECT_NE (after, before) << "program 5 should differ from program 0";

    // What the host now shows is what the plug-in holds: a fresh instance
    // restored from this one's state reads every value from the plug-in.
    auto fresh = load();
    ASSERT_TRUE (fresh);
    const auto saved = state (p);
    fresh.instance->setStateInformation (saved.getData(), (int) saved.getSize());
    HostKit::pumpMessages (200);
    const auto truth = texts (automatable (*fresh.instance));
    for (size_t n = 0; n < parameters.size(); ++n)
        EXPECT_EQ (after[n], truth[n]) << parameters[n]->getName (64);

    // A host write of a value the parameter had before the change is a
    // change, and reaches the plug-in.
    std::vector<float> beforeValues;
    {
        auto original = load();
        ASSERT_TRUE (original);
        for (auto* parameter : automatable (*original.instance))
            beforeValues.push_back (parameter->getValue());
    }
    std::vector<size_t> changed;
    for (size_t n = 0; n < parameters.size(); ++n)
        if (after[n] != before[n])
        {
            parameters[n]->setValue (beforeValues[n]);
            changed.push_back (n);
        }
    ASSERT_FALSE (changed.empty());
    HostKit::pumpMessages (200);
    const auto written = state (p);
    auto check = load();
    ASSERT_TRUE (check);
    check.instance->setStateInformation (written.getData(), (int) written.getSize());
    HostKit::pumpMessages (200);
    const auto reread = texts (automatable (*check.instance));
    for (auto n : changed)
        EXPECT_EQ (reread[n], before[n]) << parameters[n]->getName (64);
}

TEST_P (HostConformance, LatencyIsTheClocksOnlyAndReachesTheHostOnItsThread)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // This host reads the latency before it activates the plug-in, and the
    // plug-in, prepared as it is activated before an editor is open, cannot
    // ask it to read it again on the host's thread: the notice waits, and
    // the host keeps what it read, until an editor is open. (A host asserts
    // when a restart comes from elsewhere; the module test below fails on
    // that.)
    auto plugin = load();
    ASSERT_TRUE (plugin);
    HostKit::pumpMessages (200);
    EXPECT_EQ (plugin.instance->getLatencySamples(), 0);

    const auto editor = openEditor (*plugin.instance);
    EXPECT_EQ (plugin.instance->getLatencySamples(), GetParam().isInstrument ? 256 : 0);
}

INSTANTIATE_TEST_SUITE_P (Editions, HostConformance, ::testing::ValuesIn (editions),
                          [] (const ::testing::TestParamInfo<Edition>& info)
                          { return info.param.isInstrument ? std::string ("Instrument") : std::string ("Control"); });

// ---- Module lifetime -------------------------------------------------------------------------

// Run only as the child of the test below: loads both bundles, plays a
// block, opens nothing else, and lets the process end, which unloads them.
TEST (DISABLED_ModuleLifetimeChild, LoadPlayAndUnload)
{
    for (const auto& edition : editions)
    {
        auto plugin = HostKit::loadBundle (juce::File (edition.bundle));
        ASSERT_TRUE (plugin) << plugin.error;
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        plugin.instance->processBlock (audio, midi);
        juce::MemoryBlock saved;
        plugin.instance->getStateInformation (saved);
        plugin.instance->setStateInformation (saved.getData(), (int) saved.getSize());
    }
}

// Runs the disabled child test `suite` of this program `runs` times, each in
// a process of its own. A child fails on a crash (juce::ChildProcess would
// report a child ended by a signal as exit code 0), a failed test, or any
// JUCE assertion it prints, the stand-in host's own among them: it asserts
// when the plug-in asks for a restart or makes an edit from a thread other
// than the host's.
static void expectCleanChildRuns (const std::string& suite, int runs)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    for (int n = 0; n < runs; ++n)
    {
        const auto run = runChild ({ self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + suite + ".*" },
                                   std::chrono::seconds (120));
        const juce::String output (run.output);
        EXPECT_TRUE (run.passed()) << "run " << n << ": " << run.describe() << "\n" << output;

        juce::StringArray lines;
        lines.addLines (output);
        for (const auto& line : lines)
            if (line.contains ("JUCE Assertion"))
                ADD_FAILURE() << "run " << n << ": " << line;
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST (ModuleLifetime, TwentyLoadsAndUnloadsPrintNoAssertion)
{
    expectCleanChildRuns ("DISABLED_ModuleLifetimeChild", 20);
}

// ---- An editor before its window ---------------------------------------------------------

// Run only as the child of the test below. A Linux host makes the plug-in's
// editor on its own thread and hands over its run loop only when it puts the
// editor in a window; meanwhile the plug-in's own message thread runs on.
// Nothing the editor sets going may reach the host from that thread.
TEST (DISABLED_EditorBeforeItsWindowChild, MadeWaitedForThenShown)
{
    for (const auto& edition : editions)
    {
        auto plugin = HostKit::loadBundle (juce::File (edition.bundle));
        ASSERT_TRUE (plugin) << plugin.error;
        HostKit::pumpMessages (200);

        auto* editor = plugin.instance->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        // The host is busy elsewhere: its own messages wait, the plug-in's run.
        juce::Thread::sleep (400);

        {
            juce::DocumentWindow window ("Quorel", juce::Colours::darkgrey, juce::DocumentWindow::closeButton);
            window.setUsingNativeTitleBar (false);
            window.setContentNonOwned (editor, true);
            window.setVisible (true);
            HostKit::pumpMessages (400);
            // The latency held back since preparation reaches the host now.
            EXPECT_EQ (plugin.instance->getLatencySamples(), edition.isInstrument ? 256 : 0) << edition.bundle;
            window.clearContentComponent();
        }
        plugin.instance->editorBeingDeleted (editor);
        delete editor;
        HostKit::pumpMessages (100);
    }
}

TEST (EditorBeforeItsWindow, NothingReachesTheHostFromThePluginsOwnThread)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    expectCleanChildRuns ("DISABLED_EditorBeforeItsWindowChild", 3);
}
