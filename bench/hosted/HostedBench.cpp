/*
 * Paths set at build time name the bundles; describe turns one into a plug-in type, and create
 * turns that type into an instance the caller owns. Scene redirects the settings folder through an
 * environment variable, which affects the whole process and stays set after the Scene is gone.
 */
#include "HostedBench.h"

#include <cstdio>
#include <cstdlib>

namespace HostedBench
{
juce::File instrumentBundle() { return juce::File (QUOREL_INSTRUMENT_BUNDLE); }
juce::File controlBundle() { return juce::File (QUOREL_CONTROL_BUNDLE); }
juce::File baselineBundle() { return juce::File (QUOREL_BASELINE_BUNDLE); }

juce::PluginDescription describe (const juce::File& bundle)
{
    auto types = HostKit::describeBundle (bundle);
    if (types.isEmpty())
    {
        std::fprintf (stderr, "no VST3 plug-in in %s (build it first)\n", bundle.getFullPathName().toRawUTF8());
        std::exit (1);
    }
    // Returned by value, as the list is local; if the bundle offers several types, the first is
    // taken.
    return *types.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> create (const juce::PluginDescription& type, double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (type, sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "cannot create %s: %s\n", type.name.toRawUTF8(), error.toRawUTF8());
        std::exit (1);
    }
    instance->enableAllBuses();
    return instance;
}

Scene::Scene (bool withInstrument)
    : scratch (juce::File::createTempFile ("quorel-hosted-bench"))
{
    // createTempFile only picks an unused name, so the folder has to be made here.
    scratch.createDirectory();
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
    if (withInstrument)
    {
        rig = std::make_unique<HostKit::InstrumentRig> (true, log);
        rig->prepareSettings (HostKit::pluginSettingsFolder(), 1);
    }
}

Scene::~Scene()
{
    // Reset by hand because members are destroyed only after this body, which would leave the rig
    // running while its folder is deleted.
    rig.reset();
    scratch.deleteRecursively();
}
} // namespace HostedBench
