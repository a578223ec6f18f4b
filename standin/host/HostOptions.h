#pragma once

// quorel-host's command line. A script may add options of its own in lines
// that begin with "#!" at its top; the command line comes after them, so it
// wins.

#include <juce_core/juce_core.h>

namespace HostKit
{
struct HostOptions
{
    juce::File bundle;
    juce::String instrument = "ravu";   // ravu, neo or none
    bool systemMidi = false;
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tempo = 120.0;
    bool play = false;
    int clock = -1;                     // settings' clock switch: 1 on, 0 off, -1 as it is
    juce::String script;                // a file, or "-" for standard input
    juce::File log;
    juce::File settingsHome;            // holds the plug-in's QuorelSettings folder
    juce::File screenshot;              // a picture after waitMs, then exit
    int waitMs = 1500;
    bool editor = true;
    int windowWidth = 0, windowHeight = 0;   // the editor window's stored size; 0: as the settings hold it
    bool nativeDialogs = false;         // let JUCE use zenity or kdialog when installed

    bool simulated() const { return instrument != "none" && ! systemMidi; }
    bool neo() const { return instrument == "neo"; }
};

// Where the plug-in keeps its settings for this run: the folder named by
// --settings-home, else the one QUOREL_APPDATA_DIR (given as appDataEnv)
// already names (an empty folder returned: leave it as it is), else a
// scratch folder of this process (`scratch` set), whatever the instrument:
// a run with the system's ports must not write the user's own
// ~/QuorelSettings either.
juce::File settingsHomeFor (const HostOptions& options, const juce::String& appDataEnv, bool& scratch);

// Parses the arguments into options; false with a message on a bad one.
bool parseOptions (const juce::StringArray& args, HostOptions& options, juce::String& problem);

// The "#!" option lines at the top of a script, as arguments.
juce::StringArray scriptOptionLines (const juce::StringArray& scriptLines);

juce::String usageText();
} // namespace HostKit
