// The integration tests run as a host would: X is prepared before anything
// (the loaded bundles open their own X connections), then JUCE starts.

#include <gtest/gtest.h>
#include "HostKit.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    HostKit::prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
