#pragma once

// The text of a parameter value under its display kind. Pure: it reads only
// its arguments and constant tables.

#include <juce_core/juce_core.h>

// The text shown for display kinds that have no text of their own.
constexpr const char* kNoValueText = "*/*";

juce::String valueText (int kind, int value, bool neo);

// Oscillator-type names of each model; empty outside the model's types.
juce::String oscTypeNameOrg (int type);
juce::String oscTypeNameNeo (int type);

// Entry of the modulation-destination list (0-41), empty outside it.
juce::String destinationName (int destination);
constexpr int kDestinationCount = 42;
