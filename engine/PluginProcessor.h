#pragma once

// The processor the host creates. It owns the whole engine by value: the
// controller state with the edit buffer, both banks, the settings block and
// the ports; the host parameter maps and the open host gestures; and, in the
// instrument edition, the MIDI clock.
//
// Where the bodies live:
//   PluginProcessor.cpp             construction, destruction, fixed answers, editor
//   PluginProcessor_Parameters.cpp  host parameters, automation and gestures
//   PluginProcessor_State.cpp       host programs and the two state blobs
//   PluginProcessor_Block.cpp       the block callback, host MIDI and the clock

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <vector>

#include "engine/Cable_Listener.h"
#include "engine/Edition.h"
#include "engine/HostParameterMap.h"
#include "engine/MidiCntrState.h"
#include "engine/VX_MidiClock.h"

class QuorelAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             private juce::Timer,
                             public Cable_Listener
{
public:
    static constexpr int numHostParameters = HostParameterMap::numHostParameters;
    static constexpr int numHostPrograms = 300;
    static constexpr int bankStateSize = 95141;
    static constexpr int programStateSize = 344;

    explicit QuorelAudioProcessor (QuorelEdition edition);
    ~QuorelAudioProcessor() override;

    QuorelEdition getEdition() const noexcept { return edition; }
    bool isInstrumentEdition() const noexcept { return edition == QuorelEdition::instrument; }

    // ---- Fixed answers to the host ---------------------------------------------
    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool silenceInProducesSilenceOut() const override { return true; }

    // ---- Block callback (PluginProcessor_Block.cpp) ------------------------------
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;

    // ---- Host programs and state (PluginProcessor_State.cpp) --------------------------
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    static juce::String Header_Bank();    // "RAVOQuorelBank" + "Version100"
    static juce::String Header_Patch();   // "RAVOQuorelSettings" + "Version100"
    // Appends the header's characters, one byte each, no terminator.
    static void addHeader (const juce::String& header, juce::MemoryBlock& destData);

    // ---- Host parameters (PluginProcessor_Parameters.cpp) ------------------------------
    // By host index 0-1257; the parameter objects the host sees forward here.
    int getNumParameters() override { return numHostParameters; }
    const juce::String getParameterName (int hostIndex) override;
    float getParameter (int hostIndex) override;
    const juce::String getParameterText (int hostIndex) override;
    void setParameter (int hostIndex, float normalisedValue) override;

    // The text of a host parameter for a given value of its internal parameter.
    juce::String hostParameterText (int hostIndex, int value);
    // Whether the host may automate a host parameter: in the control edition
    // the controllers, pressures and pitch bend are the instrument's own.
    bool isHostAutomatable (int hostIndex) const noexcept;
    int internalIndexOf (int hostIndex) const noexcept;

    // What the host shows of a parameter, fixed for the instance's life:
    // its title, steps and whether it is discrete, and its default (the
    // neutral value, normalised).
    const HostParameterMap::HostTraits& hostTraits (int hostIndex) const;
    float hostDefault (int hostIndex) const;

    // Tells the host, without a gesture, of every parameter whose value it
    // no longer knows: after the edit buffer is replaced as a whole (a
    // program chosen, a program or bank from the instrument, a file or a
    // library program loaded). It runs by itself ten times a second on the
    // message thread, the road by which JUCE's VST3 client brings a value
    // to both the host and its own edit controller; call it to tell the
    // host at once.
    void tellHostOfReplacedValues();
    // The host holds this value of a parameter now (it sent it, or read it).
    void noteHostKnows (int hostIndex, float normalisedValue) const;

    void ParValueChanged (int index, int value) override;
    void AUTO_PAR_CHANGE (int index, float normalisedValue, bool = false);
    void moonChangedMessage() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // ---- The engine ----------------------------------------------------------------------
    // The last play-head position the block callback read; the next block's
    // clock runs from it.
    juce::AudioPlayHead::CurrentPositionInfo playHeadSnapshot;
    MidiCntrState midiState;
    // For each voice parameter, the index of its control inside its group
    // panel; kept here across editor windows.
    juce::Array<int> paramGroupIndexMap;

    juce::uint16 internalToHost[HostParameterMap::tableSize] {};
    juce::uint16 hostToInternal[HostParameterMap::tableSize] {};

private:
    void timerCallback() override;

    // Stops every report to the host from the message thread until the host
    // prepares the plug-in again (releaseResources to prepareToPlay).
    //
    // Why: on Linux, as long as no editor has joined the host's run loop, a
    // JUCE plug-in runs its message thread on a thread of its own, so our
    // timers and the instrument's changes report from there; and JUCE's VST3
    // client takes its edit controller off the processor's listener list in
    // terminate(), on the host's thread, under a lock the reporting side never
    // takes. A report crossing that reads the list while it changes and may
    // call a controller that is being released. A host deactivates the
    // plug-in before it terminates it; so the pause runs on the message
    // thread while the host waits: a report in progress finishes first, open
    // gestures end where the host hears them, and nothing touches the list
    // afterwards. Values that change while paused reach the host, without a
    // gesture, once it prepares the plug-in again.
    void pauseHostReports();
    // A host parameter's value goes into the engine (the edit buffer, the
    // instrument); the caller decides whether the host now knows it.
    void applyParameter (int hostIndex, float normalisedValue);

    // Restores the values the state extension holds and brings the
    // instrument in line. Call with stateLock held.
    void restoreHostValues (const std::vector<int>& values, const unsigned char* editBuffer);
    // The host has read every value back (construction, state restore).
    void markHostViewCurrent();

    struct HostViewTimer final : juce::Timer
    {
        explicit HostViewTimer (QuorelAudioProcessor& p) : owner (p) {}
        void timerCallback() override { owner.tellHostOfReplacedValues(); }
        QuorelAudioProcessor& owner;
    };

    // The 1258 parameter objects the host sees, each forwarding to the
    // indexed operations above.
    void addHostParameters();

    void beginHostGesture (int hostIndex);
    void endHostGesture (int hostIndex);
    void notifyHost (int hostIndex, float normalisedValue);
    juce::String programText (int program) const;

    // Block callback steps.
    void runClock (int numSamples);
    void refreshPlayHeadSnapshot();
    void handleHostEvent (const juce::MidiMessage& message, int samplePosition);
    // Fixes when the current block's sample 0 leaves for the instrument.
    // Call with stateLock held.
    void beginForwarding();
    // When a message for the instrument at this position of the block leaves.
    double nextForwardDueMs (int samplePosition);
    void placeInstrumentNotes (juce::MidiBuffer& midi, int numSamples);
    // Notes forwarded to the instrument and not yet released, so a bypass
    // never leaves one hanging. Audio thread only.
    void trackHeldNote (const juce::MidiMessage& m);
    void releaseHeldNotes();
    int latencyDelayMs() const;

    const QuorelEdition edition;

    std::vector<HostParameterMap::HostTraits> hostParameterTraits;
    std::vector<float> hostDefaults;
    // The value each host parameter had when the host last heard of it, as
    // the host sent or was told it. Written on any thread the host uses.
    std::unique_ptr<std::atomic<float>[]> hostView;
    std::atomic<double> holdReportsUntilMs { 0.0 };
    HostViewTimer hostViewTimer { *this };
    // Set and cleared as the pause above says; read on the message thread.
    std::atomic<bool> reportsPaused { false };

    // One byte per host index: 1 while a gesture is open. Message thread only.
    juce::HeapBlock<juce::uint8> gestureFlags;
    // Host indices whose gestures the next timer tick ends.
    juce::Array<juce::uint16> openGestures;
    static constexpr int gestureHoldMs = 200;
    double lastGestureChangeMs = 0.0;   // message thread only

    VX_MidiClock midiClock;
    juce::MidiBuffer clockBuffer;
    juce::CriticalSection clockLock;

    // When the last message the block callback queued for the instrument
    // (clock or forwarded host MIDI) is due, and when the current block's
    // sample 0 leaves: after the latency delay, and never before what an
    // earlier block queued. Audio thread only.
    double lastForwardDueMs = 0.0;
    double forwardStartMs = 0.0;
    std::array<std::bitset<128>, 16> heldNotes {};
    bool bypassed = false;   // the last block was a bypassed one

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorelAudioProcessor)
};
