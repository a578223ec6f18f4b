#include "engine/SettingsFiles.h"

#include <limits>

#include "engine/IniBlockLayout.h"
#include "engine/SafeFileWriter.h"
#include "model/ProgramRecord.h"

namespace SettingsFiles
{
juce::MemoryBlock loadWholeFile (const juce::File& file)
{
    juce::MemoryBlock result;

    if (file != juce::File() && file.existsAsFile() && ! file.loadFileAsData (result))
        result.reset();

    return result;
}

bool saveWholeFile (const juce::MemoryBlock& data, const juce::File& file)
{
    return SafeFileWriter::replaceWithData (file, data);
}

void iniDefaults (juce::MemoryBlock& block)
{
    using namespace IniBlockLayout;

    block.setSize (blockSize);
    block.fillWith (0);
    writeByte (block, 0, 0xFF);
    writeByte (block, 1, 0xFF);
    writeByte (block, 2, 0xFF);
    writeByte (block, 3, 100);
    writeByte (block, pcAutomation, 1);
    writeInt32 (block, editorZoom, 1000);
    writeInt32 (block, 60, 1);
    writeByte (block, model, 1);
    writeByte (block, velocity, 100);
}

bool readWriteIni (int mode, juce::MemoryBlock& block, const juce::File& file)
{
    using namespace IniBlockLayout;

    if (file.isDirectory())
    {
        if (mode == 0)
            iniDefaults (block);
        return false;
    }

    if (mode != 0)
        return saveWholeFile (block, file);

    if (! file.existsAsFile())
    {
        iniDefaults (block);
        return saveWholeFile (block, file);
    }

    block = loadWholeFile (file);

    if (block.getSize() < (size_t) blockSize)
    {
        // The short file stays on disk as it is until the next write.
        iniDefaults (block);
        return false;
    }

    const bool asStored = (juce::int8) readByte (block, velocity) >= 20;

    if (! asStored)
        writeByte (block, velocity, 100);

    return asStored;
}

bool holdWindowSize (juce::MemoryBlock& block, int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    using namespace IniBlockLayout;

    bool changed = false;
    const auto hold = [&] (int offset, int lowest, int highest)
    {
        const int stored = readInt32 (block, offset);
        if (stored < 100)
            return;
        const int held = juce::jlimit (lowest, highest, stored);
        changed = changed || held != stored;
        writeInt32 (block, offset, held);
    };
    hold (windowWidth, minWidth, maxWidth);
    hold (windowHeight, minHeight, maxHeight);
    return changed;
}

juce::StringArray defaultPortStrings()
{
    return { "NONE", "NONE", "NONE", "0" };
}

void ensurePortStrings (juce::StringArray& portStrings)
{
    const auto defaults = defaultPortStrings();

    for (int i = portStrings.size(); i < defaults.size(); ++i)
        portStrings.add (defaults[i]);
}

namespace
{
constexpr juce::uint8 separators[] = { 0x0F, 0x10, 0x11, 0x12 };

// Position of the last occurrence of a byte; -1 when it is absent. A
// separator at position 0 closes an empty first field: a port file written
// with no input name starts with one.
int lastPosition (const juce::uint8* bytes, int size, juce::uint8 value)
{
    for (int i = size; --i >= 0;)
        if (bytes[i] == value)
            return i;

    return -1;
}

// A field's bytes read as UTF-8. Bytes that are not valid UTF-8 are read one
// character per byte, the way they were written, so that a name with
// characters up to U+00FF comes back as it was stored.
juce::String field (const juce::uint8* bytes, int from, int to)
{
    auto* text = reinterpret_cast<const char*> (bytes + from);
    const int size = to - from;

    if (size <= 0)
        return {};

    if (juce::CharPointer_UTF8::isValidString (text, size))
        return juce::String::fromUTF8 (text, size);

    juce::String latin;
    latin.preallocateBytes ((size_t) size * 2);

    for (int i = 0; i < size; ++i)
        latin += juce::String::charToString ((juce::juce_wchar) bytes[from + i]);

    return latin;
}

// A decimal number after optional blanks and a sign; no digits give 0, and
// a number too large for an int is held at the int's limit.
int parseSwitch (const juce::uint8* bytes, int from, int to)
{
    while (from < to && (bytes[from] == ' ' || bytes[from] == '\t'))
        ++from;

    bool negative = false;

    if (from < to && (bytes[from] == '-' || bytes[from] == '+'))
        negative = bytes[from++] == '-';

    juce::int64 value = 0;

    for (; from < to && bytes[from] >= '0' && bytes[from] <= '9'; ++from)
        value = juce::jmin ((juce::int64) std::numeric_limits<int>::max(), value * 10 + (bytes[from] - '0'));

    return (int) (negative ? -value : value);
}
} // namespace

juce::MemoryBlock portFileBytes (const juce::StringArray& portStrings)
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < 4; ++i)
    {
        for (auto c : portStrings[i])
            out.writeByte ((char) (juce::uint8) (c & 0xFF));

        out.writeByte ((char) separators[i]);
    }

    return out.getMemoryBlock();
}

void parsePortFile (const juce::MemoryBlock& file, juce::StringArray& portStrings, int& smallSysexPieces)
{
    ensurePortStrings (portStrings);

    auto* bytes = static_cast<const juce::uint8*> (file.getData());
    const int size = (int) file.getSize();
    int p[4];

    for (int i = 0; i < 4; ++i)
        p[i] = size > 0 ? lastPosition (bytes, size, separators[i]) : -1;

    // A field counts only with its closing separator and, after the first,
    // its opening separator in front of it; otherwise the entry keeps its value.
    auto between = [&p] (int i) { return p[i] >= 0 && p[i - 1] >= 0 && p[i - 1] < p[i]; };

    if (p[0] >= 0)
        portStrings.set (0, field (bytes, 0, p[0]));

    if (p[2] >= 0)
    {
        if (between (1))
            portStrings.set (1, field (bytes, p[0] + 1, p[1]));

        if (between (2))
            portStrings.set (2, field (bytes, p[1] + 1, p[2]));
    }

    portStrings.set (3, "0");

    if (between (3))
    {
        const int pieces = parseSwitch (bytes, p[2] + 1, p[3]);
        portStrings.set (3, juce::String (pieces));

        if (pieces != 0)
            smallSysexPieces = pieces;
    }
}

void savePortStrings (juce::StringArray& portStrings, int smallSysexPieces, const juce::File& file)
{
    ensurePortStrings (portStrings);
    portStrings.set (3, juce::String (smallSysexPieces));
    saveWholeFile (portFileBytes (portStrings), file);
}

void readWritePorts (int mode, juce::StringArray& portStrings, int& smallSysexPieces, const juce::File& file)
{
    ensurePortStrings (portStrings);

    if (mode != 0 || ! file.existsAsFile())
    {
        savePortStrings (portStrings, smallSysexPieces, file);
        return;
    }

    const auto bytes = loadWholeFile (file);

    if (bytes.getSize() < 3)
        savePortStrings (portStrings, smallSysexPieces, file);
    else
        parsePortFile (bytes, portStrings, smallSysexPieces);
}

bool isInstrumentDataSize (size_t size) noexcept
{
    return size / (size_t) kProgramRecordSize == (size_t) kBankProgramCount;
}
} // namespace SettingsFiles
