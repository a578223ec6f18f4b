// quorel-host: a stand-in for a plug-in host application, playing a user.
//
// Loads a bundle (the instrument edition by default) through its VST3 entry
// points, attaches a simulated instrument to the virtual MIDI ports under
// the real port names, runs an audio thread that calls processBlock with a
// transport and host MIDI, opens the editor and, with --script, acts as a
// user with real X input. `quorel-host --help` lists the options; the
// README lists the script actions.

#include "HostSession.h"
#include "JuceFileDialogs.h"
#include "ScriptActions.h"
#include "VirtualMidiHub.h"

#include <iostream>
#include <optional>
#include <unistd.h>

using namespace HostKit;

namespace
{
void describe (const HostSession& s)
{
    const auto& d = s.plugin.description;
    auto& p = *s.plugin.instance;
    std::cout << "plug-in:     " << d.name << " (" << d.manufacturerName << ", version " << d.version << ")\n"
              << "category:    " << d.category << (d.isInstrument ? ", instrument" : "") << "\n"
              << "buses:       " << p.getBusCount (true) << " in, " << p.getBusCount (false) << " out\n"
              << "MIDI:        " << (p.acceptsMidi() ? "in " : "") << (p.producesMidi() ? "out" : "") << "\n"
              << "parameters:  " << p.getParameters().size() << "\n"
              << "programs:    " << p.getNumPrograms() << "\n"
              << "audio:       " << s.options.sampleRate << " Hz, " << s.options.blockSize << " samples a block, "
              << s.options.tempo << " bpm, " << (s.options.play ? "playing" : "stopped") << std::endl;
}

juce::StringArray readScript (const juce::String& script, bool& ok)
{
    ok = true;
    juce::StringArray lines;
    if (script == "-")
    {
        std::string line;
        while (std::getline (std::cin, line))
            lines.add (juce::String::fromUTF8 (line.c_str()));
        return lines;
    }
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (script);
    ok = file.existsAsFile();
    if (ok)
        file.readLines (lines);
    return lines;
}

int run (juce::StringArray args)
{
    HostSession s;
    s.options.bundle = juce::File (QUOREL_INSTRUMENT_BUNDLE);

    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usageText();
        return 0;
    }

    // A script's own "#!" options come first, the command line after them.
    juce::String scriptName;
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--script")
            scriptName = args[i + 1];
    juce::StringArray scriptLines;
    if (scriptName.isNotEmpty())
    {
        bool ok = false;
        scriptLines = readScript (scriptName, ok);
        if (! ok)
        {
            std::cerr << "cannot read script " << scriptName << std::endl;
            return 2;
        }
        auto withScriptOptions = scriptOptionLines (scriptLines);
        withScriptOptions.addArray (args);
        args = withScriptOptions;
    }

    juce::String problem;
    if (! parseOptions (args, s.options, problem))
    {
        std::cerr << problem << "\n" << usageText();
        return 2;
    }
    const auto& o = s.options;
    if (o.log != juce::File() && ! s.log.writeTo (o.log.getFullPathName().toStdString()))
    {
        std::cerr << "cannot write the log " << o.log.getFullPathName() << std::endl;
        return 2;
    }

    bool scratch = false;
    const auto home = settingsHomeFor (o, juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {}), scratch);
    if (home != juce::File())
        ::setenv ("QUOREL_APPDATA_DIR", home.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);

    // The product looks for the virtual ports once, when it first needs
    // MIDI: offer them only when the instrument is simulated.
    VirtualMidi::offerToProduct (o.simulated());
    if (o.simulated())
    {
        s.rig = std::make_unique<InstrumentRig> (o.neo(), s.log);
        s.rig->prepareSettings (pluginSettingsFolder(), o.clock);
        std::cout << "instrument:  SIMULATED " << s.rig->modelName() << " (no real instrument), on virtual ports \""
                  << s.rig->inputPortName() << "\" and \"" << s.rig->outputPortName() << "\"\n";
    }
    else
        std::cout << "instrument:  none simulated; the plug-in uses the system's MIDI ports\n";
    std::cout << "settings:    " << pluginSettingsFolder().getFullPathName() << (scratch ? " (scratch, removed at exit)" : "")
              << std::endl;
    if (o.windowWidth > 0)
    {
        if (seedWindowSize (pluginSettingsFolder(), { o.windowWidth, o.windowHeight }))
            std::cout << "window:      " << o.windowWidth << " x " << o.windowHeight << ", as a user left it\n";
        else
            std::cerr << "--window: no settings file to hold the size yet; the editor opens at its own size\n";
    }
    std::optional<JuceFileDialogsOnly> juceDialogs;
    if (! o.nativeDialogs)
        juceDialogs.emplace();

    const bool hasDisplay = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    const bool showEditor = o.editor && hasDisplay;

    // With an editor, the plug-in is prepared only once its editor is
    // attached: until then a JUCE plug-in on Linux runs its messages on a
    // thread of its own, and its latency notice from prepareToPlay would
    // reach this host from there instead of from the host's own thread.
    s.plugin = loadBundle (o.bundle, o.sampleRate, o.blockSize, ! showEditor);
    if (! s.plugin)
    {
        std::cerr << "cannot load " << o.bundle.getFullPathName() << ": " << s.plugin.error << std::endl;
        return 3;
    }
    describe (s);

    auto& plugin = *s.plugin.instance;
    s.transport = std::make_unique<HostTransport> (o.tempo, o.play);
    s.lane = std::make_unique<ParameterLane> (plugin, s.log);
    s.audio = std::make_unique<AudioThread> (plugin, *s.transport, s.log, o.sampleRate, o.blockSize);

    int result = 0;
    if (showEditor && ! s.openEditor())
    {
        std::cerr << "the plug-in gave no editor" << std::endl;
        result = 3;
    }
    if (showEditor)
    {
        pumpFor (100);
        plugin.prepareToPlay (o.sampleRate, o.blockSize);
    }
    else if (o.editor)
        std::cerr << "no display: the editor stays closed (run under xvfb-run to open it)" << std::endl;
    s.audio->start();

    if (result == 0)
    {
        ScriptRunner runner;
        addUserActions (runner, s);
        addInstrumentAndHostActions (runner, s);
        addExpectations (runner, s);
        runner.define ("SETTINGS", pluginSettingsFolder().getFullPathName());

        if (o.screenshot != juce::File())
        {
            scriptLines = { "wait " + juce::String (o.waitMs), "shot \"" + o.screenshot.getFullPathName() + "\"" };
            scriptName = "--screenshot";
        }

        if (scriptName.isNotEmpty())
            result = runner.run (scriptLines, scriptName);
        else if (s.window != nullptr)
        {
            while (! s.window->wasCloseRequested())
                pumpFor (50);
        }
    }

    // A host's order at the end: the editor goes, then the audio stops, then
    // the plug-in is released, and last the instrument is unplugged.
    s.closeEditor();
    s.audio->stop();
    s.lane.reset();
    plugin.releaseResources();
    s.plugin.instance.reset();
    s.rig.reset();
    if (scratch)
        home.deleteRecursively();

    std::cout << (result == 0 ? "done" : result == 1 ? "done: an expectation FAILED" : "stopped: error") << std::endl;
    return result;
}
} // namespace

int main (int argc, char* argv[])
{
    prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    return run (args);
}
