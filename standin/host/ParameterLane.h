#pragma once

// The host's automation lanes: every gesture and value change the plug-in
// reports for a host parameter is logged, as a host would record it; and the
// script's own parameter changes go in the way a host's automation plays
// them, as one gesture each through the parameter objects.

#include "TrafficLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <mutex>

namespace HostKit
{
class ParameterLane final : private juce::AudioProcessorParameter::Listener
{
public:
    ParameterLane (juce::AudioPluginInstance& plugin, TrafficLog& log);
    ~ParameterLane() override;

    // A host change of parameter `index` to a normalised value, inside a
    // gesture. False when there is no such parameter.
    bool set (int index, float normalisedValue);

    juce::AudioProcessorParameter* parameter (int index) const;

    // Gestures the plug-in began, per parameter index, since the last mark.
    int gesturesSinceMark (int index) const;
    void mark();

private:
    void parameterValueChanged (int index, float value) override;
    void parameterGestureChanged (int index, bool starting) override;

    juce::AudioPluginInstance& plugin;
    TrafficLog& log;
    std::atomic<int> hostChanging { -1 };
    mutable std::mutex lock;
    std::map<int, int> gestures;
};
} // namespace HostKit
