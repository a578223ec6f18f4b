// One JUCE GUI initialiser for the whole run (it opens no display until a
// window is made), JUCE assertions turned into test failures, and the
// settings folder kept away from the user's own.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <cstdlib>

namespace
{
class AssertionsFailTests final : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        std::cerr << message << std::endl;
        if (message.contains ("JUCE Assertion failure"))
            ADD_FAILURE() << message;
    }
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Any engine a test builds without a scratch folder of its own writes
    // its settings here rather than beside the user's application data.
    const auto* scratch = std::getenv ("QUOREL_TEST_TMP");
    const auto base = scratch != nullptr ? juce::File (scratch) : juce::File::getSpecialLocation (juce::File::tempDirectory);
    ::setenv ("QUOREL_APPDATA_DIR", base.getChildFile ("default-appdata").getFullPathName().toRawUTF8(), 0);

    juce::ScopedJuceInitialiser_GUI juce;
    AssertionsFailTests logger;
    juce::Logger::setCurrentLogger (&logger);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
