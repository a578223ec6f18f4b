// Both bundles in a real host: Debian's Ardour (7.3), headless, through its
// Lua session (ardour7-lua) on the "None (Dummy)" audio backend, after
// Ardour's own VST3 scanner has indexed them. The scripts are in
// tests/integration/ardour/. Skipped, with a message, where Ardour is not
// installed (scripts/setup.sh installs it).
//
// A watchdog ends a run whose script makes no progress for a minute (a
// frozen host: audio, GUI and session stop and take unsaved work with them)
// and says where it stood, with the threads' stacks where gdb is at hand.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "ChildRun.h"

#include <functional>
#include <map>

namespace
{
struct Edition
{
    const char* name;      // as Ardour lists it
    const char* bundle;
};

const Edition editions[] = {
    { "RavuZIDU Quorel Instrument", QUOREL_INSTRUMENT_BUNDLE },
    { "RavuZIDU Quorel Control", QUOREL_CONTROL_BUNDLE },
};

const juce::File luaSession ("/usr/bin/ardour7-lua");
const juce::File vst3Scanner ("/usr/lib/ardour7/ardour-vst3-scanner");
constexpr int stallLimitMs = 60000;

struct HostRun
{
    ChildRun end;              // how the program ended (its output is in `output`)
    bool stalled = false;
    juce::String output;       // everything, stdout and stderr
    juce::String lastStep;
    std::map<juce::String, juce::String> results;

    juce::String result (const juce::String& key) const
    {
        const auto found = results.find (key);
        return found == results.end() ? juce::String() : found->second;
    }
};

class ArdourHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! luaSession.existsAsFile() || ! vst3Scanner.existsAsFile())
            GTEST_SKIP() << "Debian's Ardour is not installed (package ardour; scripts/setup.sh installs it)";

        const auto tmp = juce::SystemStats::getEnvironmentVariable ("QUOREL_TEST_TMP", juce::File::getSpecialLocation (
                                                                        juce::File::tempDirectory).getFullPathName());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = juce::File (tmp).getChildFile ("ardour-" + juce::String (info->name()));
        scratch.deleteRecursively();
        ASSERT_TRUE (scratch.getChildFile ("home/.config/ardour7").createDirectory());
        scratch.getChildFile ("appdata").createDirectory();

        // Debian hides the dummy backend until the option says otherwise;
        // the plug-ins are found where the build put them.
        juce::StringArray folders;
        for (const auto& e : editions)
            folders.add (juce::File (e.bundle).getParentDirectory().getFullPathName());
        scratch.getChildFile ("home/.config/ardour7/config").replaceWithText (
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ardour>\n  <Config>\n"
            "    <Option name=\"hide-dummy-backend\" value=\"0\"/>\n"
            "    <Option name=\"plugin-path-vst3\" value=\"" + folders.joinIntoString (":") + "\"/>\n"
            "  </Config>\n</Ardour>\n");

        for (const auto& e : editions)
        {
            const auto scan = runWithWatchdog ({ vst3Scanner.getFullPathName(), "-f", e.bundle });
            ASSERT_TRUE (scan.end.passed()) << "Ardour's VST3 scanner refused " << e.name << " (" << scan.end.describe() << "):\n" << scan.output;
        }
    }

    void TearDown() override
    {
        if (! HasFailure())
            scratch.deleteRecursively();
    }

    juce::File sessionFolder (const Edition& e) const
    {
        return scratch.getChildFile (juce::String (e.name).fromLastOccurrenceOf (" ", false, false));
    }

    // Runs one script of tests/integration/ardour after common.lua, with the
    // settings given as the table QUOREL.
    HostRun runScript (const juce::String& script, const juce::StringPairArray& settings)
    {
        const juce::File scripts (QUOREL_ARDOUR_SCRIPTS_DIR);
        juce::String text = "QUOREL = {\n";
        for (const auto& key : settings.getAllKeys())
            text << "    " << key << " = " << settings[key] << ",\n";
        text << "}\n" << scripts.getChildFile ("common.lua").loadFileAsString() << "\n"
             << scripts.getChildFile (script).loadFileAsString();
        const auto file = scratch.getChildFile (script);
        file.replaceWithText (text);
        return runWithWatchdog ({ luaSession.getFullPathName(), file.getFullPathName() });
    }

    static juce::String quoted (const juce::String& s) { return "\"" + s + "\""; }

    // Runs a program of Ardour's in the scratch home, reading its output as
    // it comes; kills it when no step is heard of for stallLimitMs.
    HostRun runWithWatchdog (const juce::StringArray& command)
    {
        const auto home = scratch.getChildFile ("home");
        // The plug-ins' JUCE opens the X display, and takes :0 where DISPLAY
        // is unset: with no display of the test's own they run without one,
        // rather than on whatever server another program left at :0.
        auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        if (display.isEmpty())
            display = ":65535";
        const std::vector<std::string> environment {
            ("DISPLAY=" + display).toStdString(),
            ("HOME=" + home.getFullPathName()).toStdString(),
            ("XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName()).toStdString(),
            ("XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName()).toStdString(),
            ("QUOREL_APPDATA_DIR=" + scratch.getChildFile ("appdata").getFullPathName()).toStdString(),
            "LD_LIBRARY_PATH=/usr/lib/ardour7",
        };
        std::vector<std::string> args;
        for (const auto& word : command)
            args.push_back (word.toStdString());

        HostRun run;
        // Ardour says a lot; all of it is kept, for the lines the checks read.
        ChildProcessRunner child (64 * 1024 * 1024);
        if (! child.start (args, environment))
        {
            run.output = "could not start " + command[0];
            return run;
        }

        auto lastProgress = juce::Time::getMillisecondCounter();
        size_t read = 0;
        juce::String dump;
        for (;;)
        {
            const bool ended = child.poll (std::chrono::hours (1));
            const auto& output = child.result.output;
            for (auto end = output.find ('\n', read); end != std::string::npos; end = output.find ('\n', read))
            {
                const juce::String line (output.substr (read, end - read));
                read = end + 1;
                if (line.startsWith ("step: "))
                {
                    run.lastStep = line.substring (6);
                    lastProgress = juce::Time::getMillisecondCounter();
                }
                if (line.startsWith ("result: "))
                {
                    const auto rest = line.substring (8);
                    run.results[rest.upToFirstOccurrenceOf (" ", false, false)] = rest.fromFirstOccurrenceOf (" ", false, false);
                }
            }
            if (ended)
                break;
            if (juce::Time::getMillisecondCounter() - lastProgress >= (juce::uint32) stallLimitMs)
            {
                run.stalled = true;
                dump = threadsOf (child.processId());
                child.stop();
                break;
            }
            juce::Thread::sleep (20);
        }

        run.output = juce::String (child.result.output);
        run.end = child.result;
        run.end.output.clear();
        if (run.stalled)
            run.output << "\nWATCHDOG: no progress for " << stallLimitMs / 1000 << " s after \"" << run.lastStep
                       << "\": the host froze. Its threads:\n" << dump;
        return run;
    }

    // The threads of a process: their names and what the kernel says they
    // wait in, and their stacks where gdb is installed.
    static juce::String threadsOf (int pid)
    {
        if (pid <= 0)
            return "(process unknown)\n";
        juce::String text;
        for (const auto& task : juce::File ("/proc/" + juce::String (pid) + "/task")
                                    .findChildFiles (juce::File::findDirectories, false))
            text << "  thread " << task.getFileName() << " " << task.getChildFile ("comm").loadFileAsString().trim()
                 << ", waiting in " << task.getChildFile ("wchan").loadFileAsString().trim() << "\n";
        const juce::File gdb ("/usr/bin/gdb");
        if (gdb.existsAsFile())
        {
            juce::ChildProcess stacks;
            if (stacks.start (juce::StringArray { gdb.getFullPathName(), "-p", juce::String (pid), "-batch",
                                                  "-ex", "thread apply all bt 30" }))
                text << stacks.readAllProcessOutput();
        }
        return text;
    }

    static void expectClean (const HostRun& run, const juce::String& what)
    {
        EXPECT_FALSE (run.stalled) << what << "\n" << run.output;
        EXPECT_TRUE (run.end.passed()) << what << " stopped after \"" << run.lastStep << "\" (" << run.end.describe() << "):\n" << run.output;

        // JUCE's VST3 client notes where the host calls it out of order
        // (Ardour activates buses of an active plug-in); any other assertion
        // is the plug-in's.
        juce::StringArray lines;
        lines.addLines (run.output);
        for (const auto& line : lines)
            if (line.contains ("JUCE Assertion") && ! line.contains ("juce_VST3_Wrapper.cpp"))
                ADD_FAILURE() << what << ": " << line;
    }

    // The plug-in's state as the session file keeps it: the VST3 chunk of
    // its processor, decoded.
    static juce::MemoryBlock savedState (const juce::File& sessionFile)
    {
        juce::MemoryBlock bytes;
        const auto xml = juce::XmlDocument::parse (sessionFile);
        if (xml == nullptr)
            return bytes;
        std::function<const juce::XmlElement*(const juce::XmlElement&)> findChunk = [&] (const juce::XmlElement& e)
            -> const juce::XmlElement*
        {
            if (e.hasTagName ("Processor") && e.getStringAttribute ("type") == "vst3")
                if (auto* vst3 = e.getChildByName ("vst3"))
                    if (auto* chunk = vst3->getChildByName ("chunk"))
                        return chunk;
            for (auto* child : e.getChildIterator())
                if (auto* found = findChunk (*child))
                    return found;
            return nullptr;
        };
        if (auto* chunk = findChunk (*xml))
        {
            juce::MemoryOutputStream out (bytes, false);
            juce::Base64::convertFromBase64 (out, chunk->getAllSubText().trim());
        }
        return bytes;
    }

    juce::File scratch;
};

// The plug-in's own state inside a host's container: the bank layout
// (95,141 bytes) and the extension after it (StateExtension.h in engine/).
struct QuorelState
{
    static constexpr int layoutSize = 95141, valuesAt = 14, values = 1034, firstIndex = 234;

    explicit QuorelState (const juce::MemoryBlock& container)
    {
        const juce::String header ("RAVOQuorelBankVersion100");
        const auto* bytes = static_cast<const juce::uint8*> (container.getData());
        const auto size = (int) container.getSize();
        for (int at = 0; at + layoutSize + 10 <= size; ++at)
            if (std::memcmp (bytes + at, header.toRawUTF8(), (size_t) header.length()) == 0)
            {
                layout = bytes + at;
                extension = layout + layoutSize;
                extensionSize = (int) (extension[6] | (extension[7] << 8) | (extension[8] << 16) | (extension[9] << 24));
                if (at + layoutSize + extensionSize > size)
                    layout = nullptr;
                break;
            }
    }

    bool found() const { return layout != nullptr; }
    int programByte() const { return layout[layoutSize - 1]; }
    // Record n of the plug-in bank, and the edit buffer after the 300.
    std::vector<juce::uint8> record (int n) const { return { layout + 24 + 316 * n, layout + 24 + 316 * (n + 1) }; }
    std::vector<juce::uint8> editBuffer() const { return record (300); }
    int bytesNotOfRecord (int n) const
    {
        const auto edit = editBuffer(), wanted = record (n);
        int wrong = 0;
        for (size_t b = 0; b < edit.size(); ++b)
            wrong += edit[b] != wanted[b] ? 1 : 0;
        return wrong;
    }
    int version() const { return extension[4] | (extension[5] << 8); }
    int value (int internalIndex) const
    {
        const auto* p = extension + valuesAt + 2 * (internalIndex - firstIndex);
        return (juce::int16) (p[0] | (p[1] << 8));
    }
    int hostProgram() const { const auto* p = extension + valuesAt + 2 * values; return p[0] | (p[1] << 8); }
    int chosen() const { return extension[valuesAt + 2 * values + 2]; }

    const juce::uint8* layout = nullptr;
    const juce::uint8* extension = nullptr;
    int extensionSize = 0;
};
} // namespace

TEST_F (ArdourHost, BothEditionsInsertAndRemoveWithoutFreezing)
{
    for (const auto& e : editions)
    {
        juce::StringPairArray settings;
        settings.set ("session", quoted (sessionFolder (e).getFullPathName()));
        settings.set ("name", quoted (e.name));
        settings.set ("inserts", "20");
        const auto run = runScript ("inserts.lua", settings);
        expectClean (run, juce::String (e.name) + ", 20 inserts");
        EXPECT_EQ (run.result ("inserts"), "20") << run.output;

        // With its window never opened, the host knows the instrument
        // edition's one block of latency (its clock runs a block behind);
        // the control edition has none.
        const bool instrument = juce::String (e.name).endsWith ("Instrument");
        EXPECT_EQ (run.result ("latency"), instrument ? run.result ("block") : juce::String ("0")) << e.name;
        EXPECT_NE (run.result ("block"), "") << run.output;
    }
}

TEST_F (ArdourHost, AProjectReopensAsSaved)
{
    // Host program 270 lies past the one byte the bank layout keeps for it;
    // VOLUME and PAN live in the extension only.
    for (const auto& e : editions)
    {
        juce::StringPairArray settings;
        settings.set ("session", quoted (sessionFolder (e).getFullPathName()));
        settings.set ("name", quoted (e.name));

        const auto saving = runScript ("save.lua", settings);
        expectClean (saving, juce::String (e.name) + ", saving");
        const auto reopening = runScript ("reopen.lua", settings);
        expectClean (reopening, juce::String (e.name) + ", reopening");
        if (HasFailure())
            return;

        const auto saved = savedState (sessionFolder (e).getChildFile ("quorel.ardour"));
        const auto again = savedState (sessionFolder (e).getChildFile ("reopened.ardour"));
        ASSERT_GT (saved.getSize(), 0u) << e.name;
        EXPECT_EQ (again, saved) << e.name << ": the state saved after reopening differs from the one reopened";

        const QuorelState state (saved);
        ASSERT_TRUE (state.found()) << e.name;
        EXPECT_EQ (state.version(), 2) << e.name;
        EXPECT_EQ (state.hostProgram(), 270) << e.name;
        EXPECT_EQ (state.programByte(), 270 & 0xFF) << e.name;
        EXPECT_EQ (state.value (1001), 90) << e.name << ": VOLUME";
        EXPECT_EQ (state.value (1002), 20) << e.name << ": PAN";
        EXPECT_EQ (state.chosen(), 3) << e.name << ": VOLUME and PAN were set by the host";
        // The program chosen stands whole: the values the host read at the
        // insert and sent back with its first block undid none of it.
        EXPECT_EQ (state.bytesNotOfRecord (270), 0) << e.name << ": bytes of the edit buffer that are not program 270's";

        EXPECT_NEAR (reopening.result ("volume").getFloatValue(), 90.0f / 127.0f, 1.0e-4f) << e.name;
        EXPECT_NEAR (reopening.result ("pan").getFloatValue(), 20.0f / 127.0f, 1.0e-4f) << e.name;
    }
}

TEST_F (ArdourHost, AProgramChosenWhileTheEngineIsStoppedStandsWhole)
{
    // Ardour sends the values it read at the insert with the first block,
    // however long after the program was chosen that block comes.
    const auto& e = editions[0];
    juce::StringPairArray settings;
    settings.set ("session", quoted (sessionFolder (e).getFullPathName()));
    settings.set ("name", quoted (e.name));
    settings.set ("stopped", "true");
    const auto saving = runScript ("save.lua", settings);
    expectClean (saving, juce::String (e.name) + ", saving with the engine stopped at the insert");
    if (HasFailure())
        return;

    const QuorelState state (savedState (sessionFolder (e).getChildFile ("quorel.ardour")));
    ASSERT_TRUE (state.found());
    EXPECT_EQ (state.hostProgram(), 270);
    EXPECT_EQ (state.bytesNotOfRecord (270), 0) << "bytes of the edit buffer that are not program 270's";
}
