// The integration tests run as a host would: X is prepared before anything
// (the loaded bundles open their own X connections), then JUCE starts.

#include <gtest/gtest.h>
#include "HostKit.h"

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // The bundles run in this process: their settings folder goes to scratch.
    const auto* scratch = std::getenv ("QUOREL_TEST_TMP");
    const auto base = scratch != nullptr ? juce::File (scratch) : juce::File::getSpecialLocation (juce::File::tempDirectory);
    ::setenv ("QUOREL_APPDATA_DIR", base.getChildFile ("integration-appdata").getFullPathName().toRawUTF8(), 0);
    HostKit::prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
