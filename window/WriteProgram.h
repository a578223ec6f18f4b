#pragma once

// WRITE of the write dialog: the edited program goes into a slot of the
// instrument, under the name and category chosen in the dialog.

#include <juce_core/juce_core.h>

class MidiCntrState;

namespace WriteProgram
{
// The edit buffer, renamed (12 characters, space-padded; an empty name
// keeps the program's own) and with the category byte set (0-7; anything
// else keeps the program's own), all taken at once, is stored
// as record slot of the instrument bank, sent to the instrument as the
// numbered-program dump of that slot, and becomes the current program: the
// instrument is told to select it and the host's program parameter follows.
// A slot outside 0-299 changes nothing and returns false.
bool Write (MidiCntrState& state, int slot, const juce::String& name, int category);

// The record Write stores, without storing it.
juce::MemoryBlock RecordToWrite (MidiCntrState& state, const juce::String& name, int category);
} // namespace WriteProgram
