#pragma once

// Composes plausible programs in the edit buffer of a Patch_Class whose table
// is built: every value is put through its parameter's limits, so each
// program the designer makes is a valid record.

#include "model/Patch_Class.h"
#include "Random.h"

// Kinds of sound; each category of each model maps to one.
enum class Style { Synth, Lead, Bass, Brass, Strings, Pad, Piano, Keys, Bell, Motion, Effect, Misc };

Style styleOfCategory (int category, bool neo);

// A complete program of a style. The name and category are left to the caller.
void designProgram (Patch_Class& patch, Style style, Random& random);

// The plain starting program: one saw through an open filter.
void designInitProgram (Patch_Class& patch);

// Name characters (blank-padded to 12) and category.
void setNameAndCategory (Patch_Class& patch, const juce::String& name, int category);
