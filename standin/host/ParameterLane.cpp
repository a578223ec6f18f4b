/*
 * Tells the host's own parameter changes from the plug-in's by one shared index, hostChanging.
 * Listeners are called from within the parameter calls that set makes, so the callbacks see that
 * index and return early; other reports are logged, and gesture starts are counted until mark
 * clears them. The plug-in must outlive this object, whose destructor still unregisters from its
 * parameters.
 */
#include "ParameterLane.h"

namespace HostKit
{
ParameterLane::ParameterLane (juce::AudioPluginInstance& p, TrafficLog& l) : plugin (p), log (l)
{
    for (auto* param : plugin.getParameters())
        param->addListener (this);
}

ParameterLane::~ParameterLane()
{
    for (auto* param : plugin.getParameters())
        param->removeListener (this);
}

juce::AudioProcessorParameter* ParameterLane::parameter (int index) const
{
    const auto& params = plugin.getParameters();
    return juce::isPositiveAndBelow (index, params.size()) ? params[index] : nullptr;
}

bool ParameterLane::set (int index, float value)
{
    auto* param = parameter (index);
    if (param == nullptr)
        return false;

    // Clamped before logging, so the log shows the value the parameter gets.
    value = juce::jlimit (0.0f, 1.0f, value);
    log.event (Route::hostToPlugin, "param " + std::to_string (index) + " " + juce::String (value, 4).toStdString()
                                        + " (" + param->getName (64).toStdString() + ")");
    // Must come before the gesture begins. Only this index is muted, so another parameter the
    // plug-in moves in response is still logged.
    hostChanging = index;
    param->beginChangeGesture();
    param->setValueNotifyingHost (value);
    param->endChangeGesture();
    hostChanging = -1;
    return true;
}

int ParameterLane::gesturesSinceMark (int index) const
{
    std::lock_guard<std::mutex> g (lock);
    const auto found = gestures.find (index);
    // A lookup with find adds no entry for an index that had no gesture.
    return found == gestures.end() ? 0 : found->second;
}

void ParameterLane::mark()
{
    std::lock_guard<std::mutex> g (lock);
    gestures.clear();
}

void ParameterLane::parameterValueChanged (int index, float value)
{
    if (index == hostChanging)
        return;
    log.event (Route::pluginToHost, "param " + std::to_string (index) + " " + juce::String (value, 4).toStdString());
}

void ParameterLane::parameterGestureChanged (int index, bool starting)
{
    if (index == hostChanging)
        return;
    // Counting starts alone makes one begin and end pair count as 1.
    if (starting)
    {
        std::lock_guard<std::mutex> g (lock);
        ++gestures[index];
    }
    log.event (Route::pluginToHost, std::string (starting ? "gesture-begin " : "gesture-end ") + std::to_string (index));
}
} // namespace HostKit
