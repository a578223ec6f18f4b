#pragma once

// Distinct program names of at most 12 characters that fit each kind of
// sound.

#include <set>

#include "ProgramDesigner.h"

class ProgramNames
{
public:
    // Reserves a name that is given elsewhere, so no made name repeats it.
    void reserve (const juce::String& name);

    juce::String make (Style style, Random& random);

private:
    std::set<juce::String> used;
};
