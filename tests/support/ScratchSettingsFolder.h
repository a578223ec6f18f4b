#pragma once

// Redirects the settings folder to a fresh scratch place for the lifetime of
// the object, so a test never touches the user's own settings. Files written
// by the engine land in folder() ("QuorelSettings" beside the redirected
// application-data folder).

#include <juce_core/juce_core.h>
#include <cstdlib>

#include "library/CloseWrites.h"
#include "library/FileMan.h"

class ScratchSettingsFolder
{
public:
    explicit ScratchSettingsFolder (const juce::String& name)
    {
        const auto scratch = juce::SystemStats::getEnvironmentVariable ("QUOREL_TEST_TMP",
                                 juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName());
        root = juce::File (scratch).getChildFile ("settings-" + name);
        root.deleteRecursively();
        root.createDirectory();

        previous = juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {});
        const auto appData = root.getChildFile ("appdata");
        ::setenv ("QUOREL_APPDATA_DIR", appData.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchSettingsFolder()
    {
        // A library page's write outlives its instance and lands in this
        // folder: removed under it, the write would fail halfway, or make
        // the folder again after it is gone.
        DefaultLibrary::closeWrites().waitUntilDone();
        if (previous.isNotEmpty())
            ::setenv ("QUOREL_APPDATA_DIR", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("QUOREL_APPDATA_DIR");
        root.deleteRecursively();
    }

    juce::File folder() const { return FileMan::SettingsFolder(); }
    juce::File file (const juce::String& name) const { return folder().getChildFile (name); }

private:
    juce::File root;
    juce::String previous;
};
