#include "FuzzSupport.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
class QuietLogger final : public juce::Logger
{
    void logMessage (const juce::String&) override {}
};
} // namespace

namespace FuzzSupport
{
juce::File scratchFolder()
{
    static const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                         .getChildFile ("quorel-fuzz-" + juce::String ((int) ::getpid()));
    return folder;
}

juce::File settingsFolder()
{
    // The settings folder lies beside the application-data folder.
    return scratchFolder().getChildFile ("QuorelSettings");
}

void initialise()
{
    static const bool done = []
    {
        // Read by the settings folder's lookup before anything opens a file.
        const auto appData = scratchFolder().getChildFile ("appdata");
        appData.createDirectory();
        ::setenv ("QUOREL_APPDATA_DIR", appData.getFullPathName().toRawUTF8(), 1);

        // Never torn down, on purpose: libFuzzer exits from inside its loop
        // while engines made for the run still live, and JUCE's shutdown
        // would log to a logger already gone.
        static auto* juce = new juce::ScopedJuceInitialiser_GUI();
        static auto* quiet = new QuietLogger();
        juce::Logger::setCurrentLogger (quiet);
        (void) juce;
        std::atexit ([] { scratchFolder().deleteRecursively(); });
        return true;
    }();
    (void) done;
}

void fail (const char* what)
{
    std::fprintf (stderr, "property broken: %s\n", what);
    std::abort();
}
} // namespace FuzzSupport
