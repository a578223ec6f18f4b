#pragma once

// What JUCE's VST3 client in the bundles asks a plug-in before it applies a
// state the host hands to IComponent::setState (cmake/juce-vst3-client.patch).
// The container the state travels in carries JUCE's own data too (the
// bypass); setStateInformation cannot say that it refused the plug-in's part,
// so a processor that refuses some states implements this, and for a state
// it refuses the client applies nothing of the container and answers the
// host kResultFalse. A processor without it takes every state, as before.
struct StateAcceptance
{
    virtual ~StateAcceptance() = default;

    // Whether setStateInformation (data, sizeInBytes) would take this state.
    // Called on the host's thread, before anything of the state is applied.
    virtual bool acceptsState (const void* data, int sizeInBytes) = 0;
};
