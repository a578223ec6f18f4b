// What a host pays for the processor, beside an empty JUCE processor built
// the same way, all in one run:
//   - construction plus destruction (hosts build throw-away instances),
//   - saving and restoring the bank state,
//   - the block callback, with a running transport and a few host events.
//
//   bench_processor [iterations]     default 200 constructions, 20,000 blocks
//
// The settings folder is redirected to a temporary place for the run, and the
// processor sends to a virtual port, so that the clock and the forwarded host
// MIDI run as they do with an instrument connected.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "VirtualMidiHub.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/PluginProcessor.h"

namespace
{
// The baseline: a processor with the same buses that does nothing.
class EmptyProcessor : public juce::AudioProcessor
{
public:
    // The last argument leaves both buses disabled until a host enables them.
    EmptyProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), false))
    {
    }

    const juce::String getName() const override { return "Empty"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer&) override
    {
        // Clears just the outputs that have no matching input. With equally wide buses the range
        // is empty, so the baseline leaves the audio untouched.
        for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
            audio.clear (ch, 0, audio.getNumSamples());
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Hands the processor a copy of whatever position holds. The tempo and playing flag set in main
// stay as they are, while blockCost moves the musical position before each block.
class RunningTransport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

// Gives the mean over all passes, loop overhead included: 200 passes in 50,000 us come to 250 us
// each.
template <typename Work>
double microsecondsEach (int count, Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        work (i);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / count;
}

// A baseline of zero means there is none to compare with: the ratio is left out, which also avoids
// dividing by zero. The save and restore figures are printed this way.
void report (const char* what, double us, double baselineUs)
{
    if (baselineUs > 0.0)
        std::printf ("%-44s %12.2f us   baseline %10.2f us   %8.1fx\n", what, us, baselineUs, us / baselineUs);
    else
        std::printf ("%-44s %12.2f us\n", what, us);
}

// Keeps a host's order: play head and prepareToPlay before the first block, releaseResources after
// the last. Only the callbacks are timed. The play head is detached at the end, so the processor
// keeps no pointer to a transport it does not own.
double blockCost (juce::AudioProcessor& processor, int blocks, RunningTransport& transport)
{
    constexpr int blockSize = 256;
    constexpr double rate = 48000.0;
    processor.setPlayHead (&transport);
    processor.prepareToPlay (rate, blockSize);
    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    juce::MidiBuffer midi;

    const double us = microsecondsEach (blocks, [&] (int i)
    {
        // The 2.0 is quarter notes per second at the 120 BPM set in main, and the two must change
        // together. Block 1 starts at 256 * 2 / 48000 = 0.0107 quarter notes.
        transport.position.setPpqPosition (i * blockSize * 2.0 / rate);
        // The buffer is reused and the processor may have written to it, so without this events
        // would pile up from block to block.
        midi.clear();
        // One note-on in every 16th block, at sample 17 rather than on the block's edge. Blocks 0,
        // 16 and 32 give notes 60, 64 and 68, then block 48 gives 60 again.
        if (i % 16 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 12, (juce::uint8) 100), 17);
        processor.processBlock (audio, midi);
    });
    processor.releaseResources();
    processor.setPlayHead (nullptr);
    return us;
}
} // namespace

int main (int argc, char** argv)
{
    const int constructions = argc > 1 ? std::atoi (argv[1]) : 200;
    // The one argument scales the whole run: 200 constructions mean 20,000 blocks per processor
    // and 2,000 saves and restores.
    const int blocks = constructions * 100;

    // Declared ahead of the processors, so it is destroyed after them and JUCE stays initialised
    // for their whole life.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::createTempFile ("quorel-bench");
    scratch.createDirectory();
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);

    std::printf ("processor benchmark: %d constructions, %d blocks of 256 samples at 48 kHz\n\n", constructions, blocks);

    const double emptyLife = microsecondsEach (constructions, [] (int) { EmptyProcessor p; });
    for (auto edition : { QuorelEdition::instrument, QuorelEdition::control })
    {
        const double life = microsecondsEach (constructions, [edition] (int) { QuorelAudioProcessor p (edition); });
        report (edition == QuorelEdition::instrument ? "construct + destroy (instrument edition)"
                                                     : "construct + destroy (control edition)",
                life, emptyLife);
    }

    // The port has to exist before connect looks it up by name. It discards what it receives, and
    // being declared before the connected processors it outlives them.
    VirtualMidi::Sink instrumentPort ("DediROVE ZOV SOUND", [] (const VirtualMidi::Packet&) {});
    auto connect = [] (QuorelAudioProcessor& p)
    {
        auto& ports = *p.midiState.portManager;
        // Refreshed before the lookup, so that the port created just above can be found.
        ports.updateDeviceList (false);
        p.midiState.open_Device (false, ports.findDevice (false, "DediROVE ZOV SOUND"));
        p.midiState.clockOn = 1;
    };

    QuorelAudioProcessor processor (QuorelEdition::instrument);
    connect (processor);
    juce::MemoryBlock state;
    const double save = microsecondsEach (constructions * 10, [&] (int)
    {
        // Each save starts from an empty block. The last one's contents are what the restore loop
        // reads back.
        state.reset();
        processor.getStateInformation (state);
    });
    const double restore = microsecondsEach (constructions * 10, [&] (int)
    {
        processor.setStateInformation (state.getData(), (int) state.getSize());
    });
    report ("save bank state (95,141 bytes)", save, 0.0);
    report ("restore bank state", restore, 0.0);

    RunningTransport transport;
    transport.position.setBpm (120.0);
    transport.position.setIsPlaying (true);
    EmptyProcessor empty;
    // Measured once and used as the baseline for both editions. The transport is shared too, but
    // its position starts again from zero in each blockCost run.
    const double emptyBlock = blockCost (empty, blocks, transport);
    report ("block callback (instrument edition, clock on)", blockCost (processor, blocks, transport), emptyBlock);
    QuorelAudioProcessor control (QuorelEdition::control);
    connect (control);
    report ("block callback (control edition)", blockCost (control, blocks, transport), emptyBlock);

    scratch.deleteRecursively();
    return 0;
}
