#pragma once

// A processor on a scratch settings folder, with optional virtual ports named
// in its port file so that it opens them at construction, and a recorder of
// what the host would hear from it.

#include <gtest/gtest.h>

#include "VirtualMidiHub.h"
#include "engine/PluginProcessor.h"
#include "engine/SettingsFiles.h"
#include "engine_state_probe.h"
#include "library/FileMan.h"
#include "support/ScratchSettingsFolder.h"

#include <map>

// What the host learns: gesture begins and ends, and values, by host index.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    struct Event
    {
        char kind;   // 'b' gesture begin, 'e' gesture end, 'v' value
        int hostIndex;
        float value;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ 'v', index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'b', index, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'e', index, 0.0f });
    }

    std::string kindsFor (int hostIndex) const
    {
        std::string kinds;
        for (const auto& e : events)
            if (e.hostIndex == hostIndex)
                kinds += e.kind;
        return kinds;
    }

    std::vector<Event> events;
};

inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until done() holds or timeoutMs passes; a loaded
// machine may take far longer than the quiet one the timings were seen on.
template <typename Predicate>
bool pumpUntil (Predicate done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        pumpMessages (10);
    }
    return true;
}

struct ProcessorFixture : ::testing::Test
{
    static juce::String testName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return juce::String (info->test_suite_name()) + "-" + info->name();
    }

    ScratchSettingsFolder settings { "processor-" + testName() };
    std::unique_ptr<VirtualMidi::RecordingSink> sound;
    std::unique_ptr<VirtualMidi::Source> keyboard;
    std::unique_ptr<QuorelAudioProcessor> processor;
    std::unique_ptr<UpdateCodeRecorder> window;
    HostRecorder host;

    // Virtual ports under the instrument's names, named in the port file.
    void withInstrumentPorts()
    {
        sound = std::make_unique<VirtualMidi::RecordingSink> ("DediROVE ZOV SOUND");
        keyboard = std::make_unique<VirtualMidi::Source> ("DediROVE ZOV KBD/KNOB");
        juce::StringArray ports { "DediROVE ZOV KBD/KNOB", "DediROVE ZOV SOUND", "NONE", "0" };
        FileMan::MidiPortsFile().create();
        FileMan::MidiPortsFile().replaceWithData (SettingsFiles::portFileBytes (ports).getData(),
                                                  SettingsFiles::portFileBytes (ports).getSize());
    }

    // A new processor, replacing (and first destroying) the last one.
    QuorelAudioProcessor& make (QuorelEdition edition = QuorelEdition::instrument)
    {
        destroyProcessor();
        processor = std::make_unique<QuorelAudioProcessor> (edition);
        window = std::make_unique<UpdateCodeRecorder> (processor->midiState);
        processor->addListener (&host);
        return *processor;
    }

    void destroyProcessor()
    {
        if (processor != nullptr)
            processor->removeListener (&host);
        window.reset();
        processor.reset();
    }

    void TearDown() override
    {
        destroyProcessor();
        keyboard.reset();
        sound.reset();
    }

    // Host index of an internal parameter, as the processor reports it.
    int hostIndexOf (int internalIndex) const { return processor->internalToHost[internalIndex]; }
};
