#pragma once

// One run of the stand-in host: the plug-in as loaded, the simulated
// instrument, the transport and audio thread, the automation lanes, the
// editor window and the X input that plays the user. main() builds it,
// the script actions act on it.

#include "AudioThread.h"
#include "HostKit.h"
#include "HostOptions.h"
#include "HostTransport.h"
#include "InstrumentRig.h"
#include "ParameterLane.h"
#include "TrafficLog.h"
#include "XInput.h"

#include <map>
#include <memory>

namespace HostKit
{
struct HostSession
{
    HostOptions options;
    TrafficLog log;
    std::unique_ptr<InstrumentRig> rig;
    LoadedPlugin plugin;
    std::unique_ptr<HostTransport> transport;
    std::unique_ptr<ParameterLane> lane;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<EditorWindow> window;
    std::unique_ptr<XInput> input;
    int expectTimeoutMs = 5000;
    std::map<juce::String, juce::MemoryBlock> savedStates;   // host project snapshots by name

    juce::String windowTitle() const;
    bool openEditor();
    void closeEditor();

    // Screen position of a point given in the editor's own coordinates.
    juce::Point<int> editorToScreen (int x, int y) const;
};

// Writes a window size into the plug-in's settings file in `settingsFolder`,
// where the plug-in keeps the size its window had when a user last resized
// it, so the next editor opens at that size. False when there is no
// settings file yet (the plug-in writes one when it first runs).
bool seedWindowSize (const juce::File& settingsFolder, juce::Point<int> size);
} // namespace HostKit
