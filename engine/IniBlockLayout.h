#pragma once

// Where each setting lives in the 400-byte settings block IniBlock, and the
// one codec for its 32-bit fields (signed, big-endian, all four bytes).

#include <juce_core/juce_core.h>

namespace IniBlockLayout
{
constexpr int blockSize = 400;

// Single bytes.
constexpr int midiChannel = 6;        // 1-16
constexpr int clockOn = 7;            // 1 on
constexpr int pcAutomation = 11;      // 1 on
constexpr int model = 211;            // 0 RavuZIDU, other DediROVE ZOV
constexpr int computerKeysPlay = 220; // 1 on
constexpr int octaveBase = 221;       // signed
constexpr int velocity = 222;         // signed; 5 or less: from the key position

// 32-bit fields.
constexpr int windowWidth = 20;
constexpr int windowHeight = 24;
constexpr int editorZoom = 28;        // zoom x 1000
constexpr int editorWidth = 36;
constexpr int editorHeight = 40;
constexpr int keyboardTop = 48;
constexpr int keyboardHeight = 56;
constexpr int latencyMarker = 68;     // latencyMarkerValue when 172-203 hold latency settings
constexpr int userDelays = 172;       // six delays, one per sample-rate index
constexpr int latencyPreset = 196;    // 400 USER, 401 SMALL, 402 MEDIUM, 403 LARGE
constexpr int userDelay = 200;        // the USER delay

constexpr int latencyMarkerValue = 333;
constexpr int userDelayCount = 6;

// Reads as 0 where the block is too short.
inline int readInt32 (const juce::MemoryBlock& block, int offset)
{
    if (offset < 0 || (size_t) offset + 4 > block.getSize())
        return 0;

    auto* b = static_cast<const juce::uint8*> (block.getData()) + offset;
    return (int) (((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16)
                  | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3]);
}

// Changes nothing where the block is too short.
inline void writeInt32 (juce::MemoryBlock& block, int offset, int value)
{
    if (offset < 0 || (size_t) offset + 4 > block.getSize())
        return;

    auto* b = static_cast<juce::uint8*> (block.getData()) + offset;
    const auto v = (juce::uint32) value;
    b[0] = (juce::uint8) (v >> 24);
    b[1] = (juce::uint8) (v >> 16);
    b[2] = (juce::uint8) (v >> 8);
    b[3] = (juce::uint8) v;
}

inline juce::uint8 readByte (const juce::MemoryBlock& block, int offset)
{
    return (offset >= 0 && (size_t) offset < block.getSize()) ? static_cast<const juce::uint8*> (block.getData())[offset] : 0;
}

inline void writeByte (juce::MemoryBlock& block, int offset, int value)
{
    if (offset >= 0 && (size_t) offset < block.getSize())
        static_cast<juce::uint8*> (block.getData())[offset] = (juce::uint8) value;
}
} // namespace IniBlockLayout
