/*
 * Recognises preset files and takes the processor's state blob out of them. extract tries the file
 * as it stands, then the chunk inside a container; whichever begins with the header of the
 * requested kind goes to checkBlob, which fills either state or problem, never both. Sizes are
 * compared before the bytes at an offset are read. Nothing is kept between calls.
 */
#include "library/FxPresetFiles.h"

#include <cstring>

#include "engine/PluginProcessor.h"
#include "engine/StateExtension.h"

namespace FxPresetFiles
{
namespace
{
// The standard FX chunk container: big-endian fields.
constexpr size_t programChunkSizeAt = 56;
constexpr size_t programChunkAt = 60;
constexpr size_t bankChunkSizeAt = 156;
constexpr size_t bankChunkAt = 160;

// The caller must have checked that four bytes exist at this offset. Each byte is widened to
// unsigned before its shift, so a first byte of 0x80 or more cannot overflow an int; 00 00 01 3C
// gives 316.
juce::uint32 bigEndianAt (const juce::MemoryBlock& file, size_t at)
{
    const auto* b = static_cast<const unsigned char*> (file.getData()) + at;
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3];
}

bool hasMagic (const juce::MemoryBlock& file, size_t at, const char* magic)
{
    return file.getSize() >= at + 4 && std::memcmp (static_cast<const char*> (file.getData()) + at, magic, 4) == 0;
}

bool startsWithHeader (Kind kind, const juce::MemoryBlock& bytes)
{
    const auto header = headerText (kind);
    const auto size = (size_t) header.length();
    if (bytes.getSize() < size)
        return false;

    const auto* b = static_cast<const unsigned char*> (bytes.getData());
    for (size_t i = 0; i < size; ++i)
        if (b[i] != (unsigned char) (header[(int) i] & 0xFF))
            return false;
    return true;
}

// Bytes after the bank layout must be the processor's intact extension; the
// processor would ignore the whole file otherwise, and the user should hear
// why.
bool hasDamagedExtension (const juce::MemoryBlock& bytes)
{
    const auto layout = (size_t) QuorelAudioProcessor::bankStateSize;
    // A blob that ends within the layout has no extension at all, which does not count as damage.
    if (bytes.getSize() <= layout)
        return false;

    std::vector<int> values;
    return StateExtension::read (static_cast<const char*> (bytes.getData()) + layout, bytes.getSize() - layout, values)
           == StateExtension::Read::malformed;
}

Blob checkBlob (Kind kind, juce::MemoryBlock bytes)
{
    Blob blob;
    // The header is tested before the size, so a short foreign file is called foreign rather than
    // cut short.
    if (! startsWithHeader (kind, bytes))
        blob.problem = kind == Kind::bank ? "it is not a preset bank of this plug-in"
                                          : "it is not a preset of this plug-in";
    else if (bytes.getSize() < minimumStateSize (kind))
        blob.problem = "the file is cut short (" + juce::String ((juce::int64) bytes.getSize()) + " bytes)";
    else if (kind == Kind::bank && hasDamagedExtension (bytes))
        blob.problem = "the part after its programs is damaged";
    else
        blob.state = std::move (bytes);
    return blob;
}

// The chunk of a "CcnK" container, or an empty block when the file is none.
juce::MemoryBlock unwrapContainer (const juce::MemoryBlock& file)
{
    if (! hasMagic (file, 0, "CcnK"))
        return {};

    size_t sizeAt = 0, dataAt = 0;
    if (hasMagic (file, 8, "FBCh"))
        sizeAt = bankChunkSizeAt, dataAt = bankChunkAt;
    else if (hasMagic (file, 8, "FPCh"))
        sizeAt = programChunkSizeAt, dataAt = programChunkAt;
    else
        return {};

    // The size field ends where the data begin (156 + 4 = 160), so this check also covers the read
    // below and keeps the subtraction from wrapping.
    if (file.getSize() < dataAt)
        return {};

    const auto chunkSize = (size_t) bigEndianAt (file, sizeAt);
    // Compared by subtraction because adding a huge stored size to dataAt could wrap where size_t
    // has 32 bits. Bytes after the chunk are ignored.
    if (chunkSize > file.getSize() - dataAt)
        return {};

    return juce::MemoryBlock (static_cast<const char*> (file.getData()) + dataAt, chunkSize);
}
} // namespace

juce::String headerText (Kind kind)
{
    return kind == Kind::bank ? QuorelAudioProcessor::Header_Bank() : QuorelAudioProcessor::Header_Patch();
}

size_t minimumStateSize (Kind kind)
{
    // The bank state restores the 300 records once it holds them; the
    // program state needs its whole record.
    return kind == Kind::bank ? (size_t) (24 + 300 * 316) : (size_t) QuorelAudioProcessor::programStateSize;
}

Blob extract (Kind kind, const juce::MemoryBlock& file)
{
    if (file.getSize() > maxFileSize)
    {
        Blob blob;
        blob.problem = "the file is too large for a preset";
        return blob;
    }

    if (startsWithHeader (kind, file))
        return checkBlob (kind, file);

    // The container's own type need not match kind; the header inside the chunk decides.
    auto chunk = unwrapContainer (file);
    if (chunk.getSize() > 0 && startsWithHeader (kind, chunk))
        return checkBlob (kind, std::move (chunk));

    // An empty block cannot match the header, so this returns the "not a preset" refusal.
    return checkBlob (kind, {});
}
} // namespace FxPresetFiles
