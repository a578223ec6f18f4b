#pragma once

// The simulated instrument attached as a musician's would be: plugged into
// the virtual MIDI ports under its real port names, and the plug-in's
// settings folder prepared as that musician's would be after setting the
// plug-in up for it (ports chosen, model chosen, the instrument's bank
// received once), so the editor opens straight onto the instrument.

#include "InstrumentPorts.h"
#include "TrafficLog.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace HostKit
{
class InstrumentRig
{
public:
    InstrumentRig (bool neoModel, TrafficLog& log);
    ~InstrumentRig();

    instrument_sim::SimulatedInstrument& instrument() { return *sim; }
    bool isNeo() const noexcept { return neo; }
    juce::String modelName() const;
    juce::String inputPortName() const;    // the plug-in's input, the instrument's KBD/KNOB
    juce::String outputPortName() const;   // the plug-in's output, the instrument's SOUND

    // Writes into the plug-in's settings folder: the port file naming the
    // instrument's ports; the model, the channel and the clock switch (1 on,
    // 0 off, -1 as it was) in the settings block; and, when the folder holds
    // none yet, the instrument data file mirroring the instrument's memory.
    void prepareSettings (const juce::File& settingsFolder, int clock) const;

    // The cable pulled: the instrument's ports go from the system's list,
    // and what the plug-in sends them goes nowhere. It stays so.
    void unplug() { ports.reset(); }

private:
    const bool neo;
    std::unique_ptr<instrument_sim::SimulatedInstrument> sim;
    std::unique_ptr<instrument_sim::InstrumentPorts> ports;
};

// The plug-in's settings folder for the application-data folder it is given
// (QUOREL_APPDATA_DIR or the user's own).
juce::File pluginSettingsFolder();
} // namespace HostKit
