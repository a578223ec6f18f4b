#pragma once

// Short name tables shown without going through a parameter: category names
// of each model and the four-letter codes of the three effect types.

#include <juce_core/juce_core.h>

constexpr int kCategoryCount = 8;
constexpr int kFxTypeCount = 6;

extern const char* const categoryNamesOrg[kCategoryCount];
extern const char* const categoryNamesNeo[kCategoryCount];
extern const char* const preFxTypeCodes[kFxTypeCount];
extern const char* const modFxTypeCodes[kFxTypeCount];
extern const char* const revDlyTypeCodes[kFxTypeCount];

// Name of a category on a model; "*/*" for a category without a name
// (8 and above), as program lists show it.
juce::String categoryText (int category, bool neo);

// Code of an effect type, "*/*" outside 0-5.
juce::String fxTypeCode (const char* const (&codes)[kFxTypeCount], int type);
