#pragma once

// The program, bank and data file formats, as plain functions over bytes.
//
//   program file  ".kkprg": the 316-byte record, raw
//                 ".syx":   SysEx; the first well-formed program dump of this
//                           instrument counts (374-byte current or 376-byte
//                           numbered); other messages before it are skipped
//   bank file     ".kkubn": 100 records, raw (31,600 bytes)
//                 ".syx":   100 numbered program dumps (37,600 bytes)
//   data file     ".kkdat": 300 records, raw (94,800 bytes); also read: a
//                           13-byte head tag before the whole records (the
//                           factory layout of 94,852 bytes among them; a file
//                           that stops inside the records is refused) and 300
//                           numbered dumps (112,800 bytes)
//
// Readers take the file's bytes, not its name, so a file is judged by what it
// holds. Everything they refuse comes back with the reason, and nothing a
// reader refuses is ever handed on as programs.

#include <juce_core/juce_core.h>

namespace ProgramFiles
{
// The largest file each reader opens. A program ".syx" may be a whole data
// dump, of which the first program counts.
constexpr size_t maxProgramFileSize = 112800;
constexpr size_t maxBankFileSize = 37600;
constexpr size_t maxDataFileSize = 112800;

constexpr size_t bankSysexSize = 100 * 376;        // 37,600
constexpr size_t dataSysexSize = 300 * 376;        // 112,800
constexpr size_t dataHeadTagSize = 13;

struct Records
{
    // 316, 31,600 or 94,800 bytes when accepted, else empty.
    juce::MemoryBlock records;
    // Why the bytes were refused; empty when accepted.
    juce::String problem;

    bool accepted() const noexcept { return problem.isEmpty() && records.getSize() > 0; }
};

Records readProgram (const juce::MemoryBlock& file);
Records readBank (const juce::MemoryBlock& file);
Records readData (const juce::MemoryBlock& file);

// The record of a 374-byte current or 376-byte numbered program dump whose
// first `length` bytes are given; empty for any other length or a shorter
// message. Frames and headers are not checked here: callers that read files
// use isProgramDump first.
juce::MemoryBlock UnPackData_Prg (const juce::MemoryBlock& message, int length);

// True for a complete program dump of this instrument: F0, this maker's and
// model's header, function 0x40 in 374 bytes or 0x4C in 376 bytes, data
// bytes below 0x80, F7.
bool isProgramDump (const unsigned char* message, size_t size);
bool isNumberedProgramDump (const unsigned char* message, size_t size);

// ---- Writers ---------------------------------------------------------------
// Each writer's bytes read back through the reader above to the same records.

// A ".syx" name means SysEx, any other name raw records.
bool isSysexFile (const juce::File& file);

// One record: raw, or one current-program dump on the channel.
juce::MemoryBlock programFile (const juce::MemoryBlock& record, bool sysex, int midiChannel);

// 100 records: raw, or 100 numbered dumps for programs firstProgram to
// firstProgram + 99 (so the instrument stores them where they came from).
juce::MemoryBlock bankFile (const juce::MemoryBlock& records, bool sysex, int midiChannel, int firstProgram);

// 300 records, raw.
juce::MemoryBlock dataFile (const juce::MemoryBlock& records);
} // namespace ProgramFiles
