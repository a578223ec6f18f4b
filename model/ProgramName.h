#pragma once

// The rules for the twelve name bytes at the head of a record: one place for
// writing a name and for reading it back in the two forms the holders use.

#include <juce_core/juce_core.h>

#include "model/ProgramRecord.h"

// Byte stored for one name character: its code for 20-159, a blank otherwise.
unsigned char programNameByte (juce::juce_wchar c) noexcept;

// Writes a name, cut or blank-padded to 12 characters, at `start`. A byte
// whose position lies at or past the end of `data` is appended instead;
// nothing is written at negative positions.
void writeProgramName (ByteArray& data, juce::int64 start, const juce::String& name);

// Name as a bank lists it: zero bytes and missing bytes add nothing, bytes
// from 128 read as U+0080-U+00FF, trailing white space is removed.
juce::String readBankProgramName (const ByteArray& data, juce::int64 start);

// Name as the one-program holder shows it: always 12 characters, a byte of
// 31 or less or a missing byte shows as "A", nothing is trimmed.
juce::String readHeldProgramName (const ByteArray& data);
