#pragma once

// What the editor reads of the edit buffer. The host's automation (on its
// audio thread) and the instrument (on the MIDI input thread) change values,
// limits, captions and shown flags at any moment, under the controller
// state's stateLock. The editor copies what it needs in one short hold of
// that lock and draws or decides from the copy: it never reads the table
// unlocked (a caption reassigned meanwhile may be freed under it), and it
// never holds the lock while it draws or shows a menu, where the audio and
// MIDI threads would wait for it. The table's fixed columns (groups, boxes,
// control and display kinds) are written once, as the engine is built, and
// are read directly.

#include <juce_core/juce_core.h>

#include <vector>

class MidiCntrState;

namespace ParamReading
{
// One parameter as its control shows and edits it.
struct Control
{
    bool shown = false;
    int value = 0;
    int minimum = 0;
    float maximum = 0.0f;
    // LAST STEP, by which the arpeggio's step cells are drawn.
    int lastStep = 0;
    // The program model's names are the DediROVE ZOV's.
    bool neoNames = false;
};
Control control (const MidiCntrState& state, int parameter);

// The value alone.
int value (const MidiCntrState& state, int parameter);

// The captions a group panel prints over its controls.
struct Caption
{
    int parameter = 0;
    juce::String shortName, longName;
    bool shown = false;
};
std::vector<Caption> captions (const MidiCntrState& state, const std::vector<int>& parameters);
} // namespace ParamReading
