#pragma once

// What every fuzz target shares: JUCE started once for the process, its log
// kept quiet (a fuzzer runs millions of inputs; JUCE's debug notes are not
// findings), and the settings folder moved to a scratch folder of this
// process, so that no run touches the user's own files.

#include <cstddef>
#include <cstdint>
#include <juce_core/juce_core.h>

namespace FuzzSupport
{
// Safe to call from every input; does its work once.
void initialise();

// The scratch settings folder of this process.
juce::File settingsFolder();

// Stops the run when a property that must hold does not: libFuzzer then
// keeps the input that broke it.
[[noreturn]] void fail (const char* what);
inline void require (bool holds, const char* what)
{
    if (! holds)
        fail (what);
}
} // namespace FuzzSupport
