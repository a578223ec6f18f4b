#pragma once

// FX preset files: ".fxb" holds the processor's bank state and ".fxp" its
// program state, byte for byte as the processor writes them. Loading hands
// the blob to the processor's own state functions, which know its layout;
// here a file is only recognised and, when a host has wrapped the blob in a
// standard FX chunk container ("CcnK" with an "FBCh" or "FPCh" chunk),
// unwrapped.

#include <juce_core/juce_core.h>

namespace FxPresetFiles
{
enum class Kind
{
    bank,      // ".fxb"
    program    // ".fxp"
};

// Room for the blob, a wrapping container and versioned additions after the
// blob's layout; anything larger is no preset of ours.
constexpr size_t maxFileSize = 4 * 1024 * 1024;

struct Blob
{
    juce::MemoryBlock state;   // what the processor's state function takes
    juce::String problem;      // why the file was refused; empty when accepted

    bool accepted() const noexcept { return problem.isEmpty() && state.getSize() > 0; }
};

// The state blob a file of this kind holds, or the reason it holds none: the
// system's own header of the kind, at least the size that restores
// something.
Blob extract (Kind kind, const juce::MemoryBlock& file);

// The smallest blob of each kind that the processor restores from.
size_t minimumStateSize (Kind kind);
juce::String headerText (Kind kind);
} // namespace FxPresetFiles
