// The processor's fixed answers to the host, checked headless.

#include <gtest/gtest.h>
#include "engine/PluginProcessor.h"

// Constructs the processor once per edition and checks that both give the host the same name, MIDI
// abilities, channel names and bus setup, straight after construction and without preparing
// playback.
TEST (ProcessorAnswers, NameBusesAndMidiAbilities)
{
    for (auto edition : { QuorelEdition::instrument, QuorelEdition::control })
    {
        QuorelAudioProcessor p (edition);
        EXPECT_EQ (p.getName(), "RavuZIDU Quorel");
        EXPECT_TRUE (p.acceptsMidi());
        EXPECT_TRUE (p.producesMidi());
        EXPECT_TRUE (p.hasEditor());
        EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
        EXPECT_TRUE (p.silenceInProducesSilenceOut());
        EXPECT_EQ (p.getInputChannelName (0), "1");
        EXPECT_EQ (p.getOutputChannelName (1), "2");

        // ASSERT leaves the test on a wrong count, because getBus returns null for a missing bus
        // and the lines below dereference it.
        ASSERT_EQ (p.getBusCount (true), 1);
        ASSERT_EQ (p.getBusCount (false), 1);
        EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
        EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
        EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_FALSE (p.getBus (true, 0)->isEnabledByDefault());
        EXPECT_FALSE (p.getBus (false, 0)->isEnabledByDefault());
    }
}
