#pragma once

// The files the engine keeps in the settings folder: the settings block, the
// port file and the instrument data files. Plain functions over the block,
// the port strings and a path, so that the controller state's operations
// stay thin and every rule lives here once.

#include <juce_core/juce_core.h>

namespace SettingsFiles
{
// ---- Whole files ---------------------------------------------------------
// The whole file; empty for an empty path, a missing file, a folder or a
// failed read.
juce::MemoryBlock loadWholeFile (const juce::File& file);
// Replaces a regular file (or makes a missing one, with its folders) with the
// block; a folder in its place is left alone. A failed write keeps the old
// file. True when the new content is in place.
bool saveWholeFile (const juce::MemoryBlock& data, const juce::File& file);

// ---- Settings block --------------------------------------------------------
// The 400 default bytes.
void iniDefaults (juce::MemoryBlock& block);
// mode 0: the file becomes the block (a missing file gives the defaults,
// which are written; a file shorter than 400 bytes gives the defaults and
// stays as it is on disk; a velocity byte below 20 reads as 100).
// mode 1: the block replaces the file. A folder at the path is never
// written, and in mode 1 leaves the block unchanged.
// True when the file now holds the block.
bool readWriteIni (int mode, juce::MemoryBlock& block, const juce::File& file);
// Holds the stored window size (bytes 20-27) to the editor's limits: a
// width or height of 100 or more outside them becomes the nearest limit;
// a smaller one means that no size is stored, and stays. True when either
// changed.
bool holdWindowSize (juce::MemoryBlock& block, int minWidth, int maxWidth, int minHeight, int maxHeight);

// ---- Port file -----------------------------------------------------------------
// Entry defaults: input, output and third port name, piece switch.
juce::StringArray defaultPortStrings();
// Gives portStrings its four entries, keeping the existing ones.
void ensurePortStrings (juce::StringArray& portStrings);
// Each entry (one byte per character) followed by its separator 0x0F-0x12.
juce::MemoryBlock portFileBytes (const juce::StringArray& portStrings);
// Takes the fields of a port file of 3 bytes or more into portStrings. Entry
// 3 becomes the piece switch read from the file ("0" without one); a switch
// other than 0 is also stored in smallSysexPieces.
void parsePortFile (const juce::MemoryBlock& bytes, juce::StringArray& portStrings, int& smallSysexPieces);
// mode 0 reads the file (writing it when missing or shorter than 3 bytes),
// mode 1 writes it; entry 3 is written from smallSysexPieces.
void readWritePorts (int mode, juce::StringArray& portStrings, int& smallSysexPieces, const juce::File& file);
void savePortStrings (juce::StringArray& portStrings, int smallSysexPieces, const juce::File& file);

// ---- Instrument data -------------------------------------------------------------
// True for a file size that holds a bank: 300 whole records and less than one
// more (94,800 to 95,115 bytes).
bool isInstrumentDataSize (size_t size) noexcept;
} // namespace SettingsFiles
