#pragma once

// Hosts whose editor windows follow the plug-in's own size changes: their
// application path, folders included, contains "Live" or "Cubase" (compared
// case-sensitively).

#include <juce_core/juce_core.h>

inline bool hostResizesItself (const juce::String& hostApplicationPath)
{
    return hostApplicationPath.contains ("Live") || hostApplicationPath.contains ("Cubase");
}
