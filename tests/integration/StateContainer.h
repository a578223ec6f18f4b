#pragma once

// The state a VST3 host keeps for the plug-in (IComponent::getState), taken
// apart and put together again, so that tests can damage one part of it:
//
//   16 bytes   "VstW", header length 8, version 1, bypass (big-endian)
//  160 bytes   bank header: "CcnK", byte size, "FBCh", version 2, plug-in id,
//              plug-in version, programs, 128 bytes reserved, content size
//   content    the plug-in's state, then the framework's private section:
//              8 zero bytes, a serialised tree, its size (64-bit
//              little-endian) and "JUCEPrivateData"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <optional>
#include <vector>

namespace StateContainer
{
using Bytes = std::vector<juce::uint8>;

constexpr size_t vstwSize = 16;
constexpr size_t bankHeaderSize = 160;
constexpr size_t contentSizeAt = 156;   // in the bank header
constexpr size_t byteSizeAt = 4;        // in the bank header
inline const std::string privateId = "JUCEPrivateData";

inline juce::uint32 readBE32 (const Bytes& b, size_t at)
{
    return ((juce::uint32) b[at] << 24) | ((juce::uint32) b[at + 1] << 16) | ((juce::uint32) b[at + 2] << 8) | b[at + 3];
}

inline void writeBE32 (Bytes& b, size_t at, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (juce::uint8) (v >> (24 - 8 * i));
}

inline void writeLE (Bytes& b, size_t at, juce::uint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + (size_t) i] = (juce::uint8) (v >> (8 * i));
}

inline void appendLE (Bytes& b, juce::uint64 v, int bytes)
{
    b.resize (b.size() + (size_t) bytes);
    writeLE (b, b.size() - (size_t) bytes, v, bytes);
}

inline void append (Bytes& b, const Bytes& more) { b.insert (b.end(), more.begin(), more.end()); }
inline void append (Bytes& b, const std::string& text) { b.insert (b.end(), text.begin(), text.end()); }

struct Parts
{
    Bytes vstw;          // the 16-byte header
    Bytes bankHeader;    // 160 bytes; its two size fields are set by assemble
    Bytes state;         // what the plug-in wrote
    Bytes privateTree;   // the framework's private tree
};

// Splits a container as the plug-in writes it; nothing when it has another form.
inline std::optional<Parts> split (const Bytes& c)
{
    const size_t tail = 8 + privateId.size();
    if (c.size() < vstwSize + bankHeaderSize + 8 + tail
        || std::memcmp (c.data(), "VstW", 4) != 0 || readBE32 (c, 4) != 8 || readBE32 (c, 8) != 1
        || std::memcmp (c.data() + vstwSize, "CcnK", 4) != 0 || std::memcmp (c.data() + vstwSize + 8, "FBCh", 4) != 0
        || readBE32 (c, vstwSize + 12) != 2
        || readBE32 (c, vstwSize + contentSizeAt) != c.size() - vstwSize - bankHeaderSize
        || readBE32 (c, vstwSize + byteSizeAt) != c.size() - vstwSize - 8
        || std::memcmp (c.data() + c.size() - privateId.size(), privateId.data(), privateId.size()) != 0)
        return std::nullopt;

    juce::uint64 treeSize = 0;
    for (int i = 0; i < 8; ++i)
        treeSize |= (juce::uint64) c[c.size() - tail + (size_t) i] << (8 * i);
    const size_t contentStart = vstwSize + bankHeaderSize;
    if (treeSize > c.size() - contentStart - tail - 8)
        return std::nullopt;

    const size_t treeStart = c.size() - tail - (size_t) treeSize;
    const size_t stateEnd = treeStart - 8;
    for (size_t i = stateEnd; i < treeStart; ++i)
        if (c[i] != 0)
            return std::nullopt;

    Parts p;
    p.vstw.assign (c.begin(), c.begin() + (long) vstwSize);
    p.bankHeader.assign (c.begin() + (long) vstwSize, c.begin() + (long) contentStart);
    p.state.assign (c.begin() + (long) contentStart, c.begin() + (long) stateEnd);
    p.privateTree.assign (c.begin() + (long) treeStart, c.end() - (long) tail);
    return p;
}

// The plug-in's state followed by the private section, whose size field
// says `declaredTreeSize` (by default the tree's true size).
inline Bytes content (const Parts& p, std::optional<juce::uint64> declaredTreeSize = {})
{
    Bytes b (p.state);
    appendLE (b, 0, 8);
    append (b, p.privateTree);
    appendLE (b, declaredTreeSize.value_or (p.privateTree.size()), 8);
    append (b, privateId);
    return b;
}

// A bank block (header and content) with size fields that match the content.
inline Bytes bankBlock (const Parts& p, const Bytes& body)
{
    Bytes b (p.bankHeader);
    writeBE32 (b, byteSizeAt, (juce::uint32) (bankHeaderSize - 8 + body.size()));
    writeBE32 (b, contentSizeAt, (juce::uint32) body.size());
    append (b, body);
    return b;
}

inline Bytes assemble (const Parts& p, const Bytes& body)
{
    Bytes b (p.vstw);
    append (b, bankBlock (p, body));
    return b;
}

inline Bytes assemble (const Parts& p) { return assemble (p, content (p)); }

// The container inside a VST3 preset file, as some hosts hand a whole preset
// to setState: header "VST3", version, class id, chunk-list offset, the data,
// then the chunk list with one "Comp" entry.
inline Bytes presetFile (const Bytes& component, juce::int64 compOffset = 48, std::optional<juce::int64> listOffset = {})
{
    Bytes b;
    append (b, std::string ("VST3"));
    appendLE (b, 1, 4);
    append (b, std::string (32, '0'));
    appendLE (b, (juce::uint64) listOffset.value_or (48 + (juce::int64) component.size()), 8);
    append (b, component);
    append (b, std::string ("List"));
    appendLE (b, 1, 4);
    append (b, std::string ("Comp"));
    appendLE (b, (juce::uint64) compOffset, 8);
    appendLE (b, component.size(), 8);
    return b;
}

// ---- The host's side: JUCE's hosting keeps the component state in an XML
// element of its own state, base64-encoded.

inline Bytes componentOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    juce::MemoryBlock bytes;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            bytes.fromBase64Encoding (component->getAllSubText());
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    return Bytes (data, data + bytes.getSize());
}
} // namespace StateContainer
