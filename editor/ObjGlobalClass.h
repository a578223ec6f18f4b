#pragma once

// The texts of the global settings' values. Holds no data.

#include <juce_core/juce_core.h>

class ObjGlobalClass
{
public:
    // The text of value under a value-text id of the global settings panel;
    // "*/*" for a value the id has no text for.
    static juce::String MainValDes (int id, int value);
    // The name of an alternative tuning; another value as a number.
    static juce::String MasterScale (int value);

    ObjGlobalClass() = delete;
};
