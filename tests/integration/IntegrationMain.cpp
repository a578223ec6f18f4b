// The integration tests run as a host would: X is prepared before anything
// (the loaded bundles open their own X connections), then JUCE starts.

#include <gtest/gtest.h>
#include "HostKit.h"

#include <cstdlib>
#include <unistd.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // The bundles run in this process: their settings folder goes to scratch.
    const auto* scratch = std::getenv ("QUOREL_TEST_TMP");
    const auto base = scratch != nullptr ? juce::File (scratch) : juce::File::getSpecialLocation (juce::File::tempDirectory);
    // One folder per process, so that test programs running side by side
    // never share settings files.
    const auto appData = base.getChildFile ("integration-" + juce::String ((int) ::getpid())).getChildFile ("appdata");
    ::setenv ("QUOREL_APPDATA_DIR", appData.getFullPathName().toRawUTF8(), 0);
    HostKit::prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    appData.getParentDirectory().deleteRecursively();
    return result;
}
