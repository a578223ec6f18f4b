#pragma once

// What the hosted benchmarks share: the bundles loaded through their VST3
// entry points as a host loads them (the product's two editions and the
// baseline bundle), and the scene a musician has around them.

#include "HostKit.h"
#include "InstrumentRig.h"
#include "TrafficLog.h"

#include <memory>

namespace HostedBench
{
juce::File instrumentBundle();
juce::File controlBundle();
juce::File baselineBundle();

// The plug-in type the bundle offers; the program ends with a message when
// the bundle is missing or offers none.
juce::PluginDescription describe (const juce::File& bundle);

// A new instance with its buses enabled, not yet prepared; the program ends
// with a message when it cannot be made.
std::unique_ptr<juce::AudioPluginInstance> create (const juce::PluginDescription& type,
                                                   double sampleRate = 48000.0, int blockSize = 256);

// A scratch settings folder for the plug-ins (removed again at the end), and,
// unless told otherwise, the simulated DediROVE ZOV on the virtual ports with
// the plug-in set up for it: its ports chosen and the MIDI clock switched on,
// so that the clock and the forwarded host MIDI run as with an instrument
// connected. Made before the first instance.
class Scene
{
public:
    explicit Scene (bool withInstrument = true);
    ~Scene();

private:
    juce::File scratch;
    HostKit::TrafficLog log;
    std::unique_ptr<HostKit::InstrumentRig> rig;
};
} // namespace HostedBench
