/*
 * Packs parameter values and a few flags into a checksummed byte block, and unpacks such a block
 * after checking it. append builds the block field by field and closes it with a hash of what it
 * has written. read tests length, tag, version, hash and index range in turn, and fills the
 * caller's contents only once all of them pass. Both sides share the put/get helpers, so byte
 * order does not depend on the machine.
 */
#include "engine/StateExtension.h"

#include <cstring>

namespace StateExtension
{
namespace
{
juce::uint32 fnv1a (const juce::uint8* bytes, size_t size)
{
    juce::uint32 hash = 2166136261u;
    for (size_t n = 0; n < size; ++n)
        hash = (hash ^ bytes[n]) * 16777619u;
    return hash;
}

void put16 (juce::MemoryBlock& dest, int value)
{
    const juce::uint8 bytes[] = { (juce::uint8) (value & 0xFF), (juce::uint8) ((value >> 8) & 0xFF) };
    dest.append (bytes, 2);
}

void put32 (juce::MemoryBlock& dest, juce::uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const auto byte = (juce::uint8) ((value >> shift) & 0xFF);
        dest.append (&byte, 1);
    }
}

// The cast through int16 restores the sign: bytes FF FF give -1, not 65535.
int get16 (const juce::uint8* p) { return (int) (juce::int16) (juce::uint16) (p[0] | (p[1] << 8)); }
juce::uint32 get32 (const juce::uint8* p)
{
    return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
}
} // namespace

void append (const int* values, int hostProgram, bool volumeSet, bool panSet, juce::MemoryBlock& dest)
{
    // Built apart from dest so that the checksum covers the extension alone, not the bytes dest
    // already holds.
    juce::MemoryBlock ext;
    ext.append (tag, 4);
    put16 (ext, version);
    put32 (ext, (juce::uint32) size);
    put16 (ext, firstIndex);
    put16 (ext, count);
    for (int i = firstIndex; i <= lastIndex; ++i)
        put16 (ext, juce::jlimit (-32768, 32767, values[i]));
    // A negative program is stored as 0, so -1 does not survive a round trip.
    put16 (ext, juce::jlimit (0, 0xFFFF, hostProgram));
    const auto set = (juce::uint8) ((volumeSet ? 1 : 0) | (panSet ? 2 : 0));
    ext.append (&set, 1);
    put32 (ext, fnv1a (static_cast<const juce::uint8*> (ext.getData()), ext.getSize()));
    dest.append (ext.getData(), ext.getSize());
}

Read read (const void* data, size_t available, Contents& contents)
{
    if (available == 0)
        return Read::absent;
    // This minimum makes the fixed header reads below stay in bounds.
    if (data == nullptr || available < (size_t) sizeOfVersion1)
        return Read::malformed;

    const auto* p = static_cast<const juce::uint8*> (data);
    const int written = get16 (p + 4);
    if (std::memcmp (p, tag, 4) != 0 || written < 1)
        return Read::malformed;

    // The extension says how long it is: exactly what follows the layout,
    // so a cut or padded state is never taken for an intact one. Each
    // version is at least as long as the fields it holds.
    const auto declared = (size_t) get32 (p + 6);
    const auto least = (size_t) (written == 1 ? sizeOfVersion1 : size);
    if (declared != available || declared < least)
        return Read::malformed;
    // declared is at least 2,086 here, so the subtraction cannot wrap.
    if (fnv1a (p, declared - checksumSize) != get32 (p + declared - checksumSize))
        return Read::malformed;
    if (get16 (p + 10) != firstIndex || get16 (p + 12) != count)
        return Read::malformed;

    // Clears what an earlier read left, so a version 1 block reports hostProgram -1 and no known
    // flags.
    contents = {};
    contents.version = written;
    contents.values.assign ((size_t) count, 0);
    for (int n = 0; n < count; ++n)
        contents.values[(size_t) n] = get16 (p + headerSize + 2 * n);

    if (written >= 2)
    {
        // Undoes get16's sign extension, since append stores up to 65535.
        contents.hostProgram = (int) (juce::uint16) get16 (p + valuesEnd);
        const auto set = p[valuesEnd + 2];
        contents.setByMusicianKnown = true;
        contents.volumeSet = (set & 1) != 0;
        contents.panSet = (set & 2) != 0;
    }
    return Read::wellFormed;
}

Read read (const void* data, size_t available, std::vector<int>& values)
{
    Contents contents;
    const auto result = read (data, available, contents);
    // On any other result the caller's values stay as they were.
    if (result == Read::wellFormed)
        values = std::move (contents.values);
    return result;
}
} // namespace StateExtension
