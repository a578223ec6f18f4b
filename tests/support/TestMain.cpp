// One JUCE GUI initialiser for the whole run (it opens no display until a
// window is made), and JUCE assertions turned into test failures.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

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
    juce::ScopedJuceInitialiser_GUI juce;
    AssertionsFailTests logger;
    juce::Logger::setCurrentLogger (&logger);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
