#pragma once

// quorel-host --ardour-pattern: the stand-in host calls the plug-in as
// Ardour does, where JUCE's hosting would not:
//  - it instantiates and activates a plug-in on its message thread, and at
//    the first cycle after the insert deactivates and activates it again on
//    its audio thread, holding the host's process lock, as it holds that lock
//    around every cycle; a removal deactivates on the audio thread too;
//  - it answers the plug-in's restartComponent on its message thread under
//    the same lock (a call from another thread is handed to the message
//    thread, and waits there);
//  - its message thread is kept busy meanwhile (redrawing, as a GUI does),
//    in chunks longer than a cycle;
//  - it reads each block's output parameter changes into its lanes, and
//    sends every edit the controller performs back to the processor in the
//    next block.
// A watchdog ends the run when any call takes longer than a few seconds.
// The run fails when the plug-in calls the host on a thread it does not
// expect (restartComponent, beginEdit, performEdit, endEdit off the message
// thread), and exits 4 when the watchdog ends it.

#include <juce_core/juce_core.h>

namespace HostKit
{
struct ArdourPatternOptions
{
    juce::Array<juce::File> bundles;
    int inserts = 100;         // per bundle
    int cycles = 4;            // audio cycles each insert runs
    int watchdogMs = 10000;
    double sampleRate = 48000.0;
    int blockSize = 1024;
};

// True when args ask for the pattern (--ardour-pattern); problem says what
// is wrong with the rest.
bool parseArdourPattern (const juce::StringArray& args, ArdourPatternOptions& options, juce::String& problem);
juce::String ardourPatternUsage();

// Runs it; the process exit code.
int runArdourPattern (const ArdourPatternOptions& options);
} // namespace HostKit
