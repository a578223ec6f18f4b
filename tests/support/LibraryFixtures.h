#pragma once

// Generated program data for the file and library tests: deterministic
// records with readable names, the dump forms the instrument uses, and small
// helpers to write fixture files into a scratch folder.

#include <juce_core/juce_core.h>
#include <cstring>
#include <vector>

#include "engine/InstrumentSysex.h"
#include "model/ProgramRecord.h"

namespace fixtures
{
using Bytes = std::vector<unsigned char>;

// A record named "<name>" (blank-padded) with category `category` and every
// other byte derived from `seed`, including values 128-255.
inline juce::MemoryBlock record (int seed, const char* name = nullptr, int category = -1)
{
    juce::MemoryBlock r ((size_t) kProgramRecordSize, true);
    auto* b = static_cast<unsigned char*> (r.getData());
    juce::uint32 x = 2166136261u ^ (juce::uint32) seed;
    for (int i = 0; i < kProgramRecordSize; ++i)
    {
        x = x * 1664525u + 1013904223u;
        b[i] = (unsigned char) (x >> 24);
    }

    const auto text = name != nullptr ? juce::String (name) : "Prog " + juce::String (seed);
    for (int i = 0; i < kProgramNameLength; ++i)
        b[i] = (unsigned char) (i < text.length() ? text[i] : ' ');
    b[kRecordCategoryByte] = (unsigned char) (category >= 0 ? category : seed % 8);
    return r;
}

// `count` distinct records, seeds first .. first + count - 1, back to back.
inline juce::MemoryBlock records (int count, int first = 0)
{
    juce::MemoryBlock all;
    for (int i = 0; i < count; ++i)
        all.append (record (first + i).getData(), (size_t) kProgramRecordSize);
    return all;
}

// `count` distinct records, fast enough for a library at its limit: one
// program with a number stamped into it (bytes 100-104), unlike any
// record() above.
inline juce::MemoryBlock distinctRecords (int count)
{
    const auto base = record (-1, "Filler");
    juce::MemoryBlock all ((size_t) count * (size_t) kProgramRecordSize, false);
    for (int i = 0; i < count; ++i)
    {
        auto* r = static_cast<char*> (all.getData()) + (size_t) i * (size_t) kProgramRecordSize;
        std::memcpy (r, base.getData(), (size_t) kProgramRecordSize);
        std::memcpy (r + 100, &i, sizeof (i));
        r[104] = (char) 0xA5;
    }
    return all;
}

inline juce::MemoryBlock recordAt (const juce::MemoryBlock& all, int i)
{
    return juce::MemoryBlock (static_cast<const char*> (all.getData()) + (size_t) i * kProgramRecordSize,
                              (size_t) kProgramRecordSize);
}

inline juce::MemoryBlock toBlock (const InstrumentSysex::Bytes& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

inline juce::MemoryBlock currentDump (const juce::MemoryBlock& r, int channel = 1)
{
    return toBlock (InstrumentSysex::currentProgramDumpMessage (channel, static_cast<const uint8_t*> (r.getData()), r.getSize()));
}

inline juce::MemoryBlock numberedDump (const juce::MemoryBlock& r, int program, int channel = 1)
{
    return toBlock (InstrumentSysex::numberedProgramDumpMessage (channel, program, static_cast<const uint8_t*> (r.getData()), r.getSize()));
}

// Numbered dumps of every record of `all`, programs first ...
inline juce::MemoryBlock dumps (const juce::MemoryBlock& all, int first = 0)
{
    juce::MemoryBlock out;
    for (int i = 0; i < (int) (all.getSize() / kProgramRecordSize); ++i)
        out.append (numberedDump (recordAt (all, i), first + i).getData(), 376);
    return out;
}

inline juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock out;
    for (auto v : values)
    {
        const auto b = (unsigned char) v;
        out.append (&b, 1);
    }
    return out;
}

inline juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock out;
    for (const auto& p : parts)
        out.append (p.getData(), p.getSize());
    return out;
}

inline juce::MemoryBlock text (const char* s)
{
    return juce::MemoryBlock (s, std::strlen (s));
}

inline juce::MemoryBlock zeros (size_t size)
{
    return juce::MemoryBlock (size, true);
}

inline juce::MemoryBlock slice (const juce::MemoryBlock& b, size_t from, size_t size)
{
    return juce::MemoryBlock (static_cast<const char*> (b.getData()) + from, size);
}

inline juce::File write (const juce::File& file, const juce::MemoryBlock& content)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (content.getData(), content.getSize());
    return file;
}

inline juce::MemoryBlock read (const juce::File& file)
{
    juce::MemoryBlock b;
    file.loadFileAsData (b);
    return b;
}
} // namespace fixtures
