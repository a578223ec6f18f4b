#pragma once

// A processor on a scratch settings folder, with optional virtual ports named
// in its port file so that it opens them at construction, and a recorder of
// what the host would hear from it.

#include <gtest/gtest.h>

#include "VirtualMidiHub.h"
#include "engine/PluginProcessor.h"
#include "engine/SettingsFiles.h"
#include "engine_state_probe.h"
#include "library/CloseWrites.h"
#include "library/FileMan.h"
#include "support/ScratchSettingsFolder.h"

#include <map>
#include <mutex>
#include <thread>

// What the host learns: gesture begins and ends, values and restarts (a new
// latency), by host index, with the thread each came on. It plays JUCE's
// VST3 edit controller, which listens to the processor in the same way.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    struct Event
    {
        char kind;   // 'b' gesture begin, 'e' gesture end, 'v' value, 'l' latency
        int hostIndex;
        float value;
        std::thread::id thread = std::this_thread::get_id();
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        add ({ 'v', index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            add ({ 'l', -1, (float) p->getLatencySamples() });
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        add ({ 'b', index, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        add ({ 'e', index, 0.0f });
    }

    // A copy, safe while other threads report.
    std::vector<Event> snapshot() const
    {
        const std::lock_guard<std::mutex> g (lock);
        return events;
    }

    void add (const Event& e)
    {
        const std::lock_guard<std::mutex> g (lock);
        events.push_back (e);
    }

    std::string kindsFor (int hostIndex) const
    {
        std::string kinds;
        for (const auto& e : snapshot())
            if (e.hostIndex == hostIndex)
                kinds += e.kind;
        return kinds;
    }

    std::vector<Event> events;   // read directly only while no other thread reports
    mutable std::mutex lock;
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
        // A library page's write outlives its instance: it lands in this
        // test's scratch folder, and what it had to say is this test's.
        DefaultLibrary::closeWrites().waitUntilDone();
        DefaultLibrary::closeWrites().takeNotes();
    }

    // Host index of an internal parameter, as the processor reports it.
    int hostIndexOf (int internalIndex) const { return processor->internalToHost[internalIndex]; }
};
