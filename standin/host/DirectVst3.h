#pragma once

// A VST3 plug-in driven through its own interfaces, without JUCE's hosting:
// for the habits of hosts that JUCE's hosting cannot play. It activates and
// deactivates the plug-in on whatever thread the caller runs (JUCE's hosting
// insists on the message thread), hands every call the plug-in makes to the
// host to a Host the caller gives, and reads the output parameter changes
// of each block, which JUCE's hosting (7.0.5) does not pass to the host.

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace HostKit
{
// What the plug-in asks of the host. Each call comes on whatever thread the
// plug-in makes it from; it is the host's to judge.
struct DirectHost
{
    virtual ~DirectHost() = default;
    virtual void restartComponent (int flags) = 0;
    virtual void beginEdit (juce::uint32 paramId) = 0;
    virtual void performEdit (juce::uint32 paramId, double value) = 0;
    virtual void endEdit (juce::uint32 paramId) = 0;
};

class DirectVst3
{
public:
    // The restart flags a host must answer.
    static constexpr int latencyChanged = 1 << 3, paramValuesChanged = 1 << 1;

    struct Parameter
    {
        juce::uint32 id = 0;
        juce::String title;
        bool automatable = false, programChange = false, bypass = false;
        int steps = 0;
        double defaultValue = 0.0;
    };

    struct Change
    {
        juce::uint32 id;
        double value;
    };

    // Loads the bundle's module (kept loaded while any instance lives) and
    // makes an instance of its plug-in: component and edit controller,
    // initialised, connected, the controller told the component's state.
    // Null with a reason when any step fails.
    static std::unique_ptr<DirectVst3> create (const juce::File& bundle, DirectHost& host, juce::String& error);
    ~DirectVst3();   // terminates and releases both halves

    juce::String name() const { return className; }
    const std::vector<Parameter>& parameters() const { return params; }
    int indexOf (juce::uint32 paramId) const;

    // ---- Processing (the caller's thread) ------------------------------------------------
    bool setupProcessing (double sampleRate, int maxBlock);
    bool setActive (bool active);
    bool setProcessing (bool processing);
    // One block of silence through the plug-in, with the host's parameter
    // changes; the plug-in's output parameter changes come back (the last
    // point of each).
    std::vector<Change> process (int numSamples, const std::vector<Change>& changes, bool playing, double ppq);
    int latencySamples();

    // ---- The edit controller (the host's message thread) ------------------------------
    double controllerValue (juce::uint32 paramId);
    void setControllerValue (juce::uint32 paramId, double value);
    // The edit controller told the component's state, as at the start and
    // as some hosts do after a program change: it reads every value.
    void syncController();

    // ---- State (the host's message thread) -------------------------------------------------
    juce::MemoryBlock getState();
    bool setState (const juce::MemoryBlock& state);

private:
    struct Impl;
    static void syncControllerOf (Impl& impl);
    explicit DirectVst3 (std::unique_ptr<Impl>);
    std::unique_ptr<Impl> impl;
    juce::String className;
    std::vector<Parameter> params;
};
} // namespace HostKit
