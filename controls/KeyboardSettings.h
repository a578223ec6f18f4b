#pragma once

// The keyboard's settings bytes and channel, read and written under the
// controller state's lock: the one place the keyboard widgets reach them.

#include "engine/IniBlockLayout.h"
#include "engine/MidiCntrState.h"

namespace KeyboardSettings
{
inline int signedByte (MidiCntrState& state, int offset)
{
    const juce::ScopedLock sl (state.stateLock);
    return static_cast<juce::int8> (IniBlockLayout::readByte (state.IniBlock, offset));
}

inline void writeByte (MidiCntrState& state, int offset, int value)
{
    const juce::ScopedLock sl (state.stateLock);
    IniBlockLayout::writeByte (state.IniBlock, offset, value);
}

// Byte 221: the note of the lowest piano key and of the letter z.
inline int octaveBase (MidiCntrState& state) { return signedByte (state, IniBlockLayout::octaveBase); }
// Byte 222: 6 or more is a fixed note velocity, 5 or less lets the key's press height decide.
inline int velocity (MidiCntrState& state) { return signedByte (state, IniBlockLayout::velocity); }
// Byte 220: exactly 1 lets Shift plus a letter play notes.
inline bool computerKeysOn (MidiCntrState& state) { return signedByte (state, IniBlockLayout::computerKeysPlay) == 1; }

inline int channel (MidiCntrState& state)
{
    const juce::ScopedLock sl (state.stateLock);
    return state.midiChannel;
}

// The window's screen height as the main window recorded it; 0 when none.
inline int monitorHeight (MidiCntrState& state) { return juce::jmax (0, state.monitorArea.getHeight()); }
} // namespace KeyboardSettings
