#pragma once

// A processor on a scratch settings folder for the kit's widgets that read
// the engine (program grid, program display, bank panel, write dialog), with
// helpers to write known bytes into the instrument bank.

#include "kit_test_support.h"

#include "engine/PluginProcessor.h"
#include "support/ScratchSettingsFolder.h"

#include <map>

struct KitProcessorFixture : kittest::KitFixture
{
    static juce::String testName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return juce::String (info->test_suite_name()) + "-" + info->name();
    }

    ScratchSettingsFolder settings { "kit-" + testName() };
    QuorelAudioProcessor processor { QuorelEdition::instrument };

    Bank_Program& bank() { return *processor.midiState.instrumentBank; }

    // Sets bytes of record p (offset -> value).
    void setBytes (int p, const std::map<int, int>& bytes)
    {
        for (const auto& [offset, value] : bytes)
            bank().data.set (p * kProgramRecordSize + offset, (unsigned char) value);
    }

    // Every record of the bank gets this category.
    void setAllCategories (int category)
    {
        for (int p = 0; p < kBankProgramCount; ++p)
            setBytes (p, { { kRecordCategoryByte, category } });
    }
};
