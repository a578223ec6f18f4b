#pragma once

// What the MIDI settings window, the channel menu and the latency panel
// change in the engine (the main component's settings commands). Each writes
// the engine field and its byte in the settings block together, under
// stateLock; ports are opened and closed without it.

#include <juce_core/juce_core.h>

class MidiCntrState;

namespace SettingsCommands
{
// "Clock ON/OFF": clockOn and settings byte 7.
void SetClock (MidiCntrState& state, bool on);
// "Control Program Change with Automation": pcAutomation and byte 11.
void SetProgramChangeAutomation (MidiCntrState& state, bool on);
// A channel 1-16 other than the current one: midiChannel, byte 6 and the
// channel-changed code. Returns whether anything changed.
bool SetChannel (MidiCntrState& state, int channel);
// The latency panel's preset and delays: the engine's copy and bytes 68-71
// (the marker), 172-195, 196-199 and 200-203 of the settings block.
void SetLatency (MidiCntrState& state, int preset, const juce::Array<int>& delays);
// After every settings command: the identity request, the settings file.
void PollAndSave (MidiCntrState& state);

// The instrument's input or output port, chosen by its name at the moment
// of choosing ("NONE": no port). The name is recorded in the port strings
// (the port file keeps it), the open port of that direction is closed, and
// the device of that name present now is opened; a device that has gone
// since the list was shown opens nothing. Returns whether a port of that
// direction is open afterwards.
bool ChoosePort (MidiCntrState& state, bool isInput, const juce::String& name);
} // namespace SettingsCommands
