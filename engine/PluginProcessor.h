#pragma once

// The processor the host creates. It owns the whole engine by value: the
// controller state with the edit buffer, both banks, the settings block and
// the ports; the host parameter maps and the open host gestures; and, in the
// instrument edition, the MIDI clock.
//
// Where the bodies live:
//   PluginProcessor.cpp             construction, destruction, fixed answers, editor
//   PluginProcessor_Parameters.cpp  host parameters, automation and gestures
//   PluginProcessor_Reports.cpp     what the host is told, on which thread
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
#include "engine/HostReports.h"
#include "engine/HostValueSync.h"
#include "engine/MessageThreadWake.h"
#include "engine/MidiCntrState.h"
#include "engine/StateAcceptance.h"
#include "engine/StateExtension.h"
#include "engine/VX_MidiClock.h"

class QuorelAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             private juce::Timer,
                             public Cable_Listener,
                             public StateAcceptance,
                             public HostValueSync
{
public:
    static constexpr int numHostParameters = HostParameterMap::numHostParameters;
    static constexpr int numHostPrograms = 300;
    static constexpr int bankStateSize = 95141;
    static constexpr int programStateSize = 344;
    // VOLUME and PAN of a fresh instance (PAN keeps the table's 0).
    static constexpr int initialVolume = 100, initialPan = 0;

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
    // Whether setStateInformation takes this state (asked by the VST3 client
    // before it applies anything of the container the state came in).
    bool acceptsState (const void* data, int sizeInBytes) override;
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

    // ---- Reports to the host (PluginProcessor_Reports.cpp) --------------------------
    // Every value, gesture and latency the plug-in reports reaches the host
    // on a thread the host expects it on, by one of two roads:
    //  - the message thread, with gestures, while the message thread is the
    //    host's own: always where JUCE runs its messages on the host's main
    //    thread, and on Linux while this instance's editor is open (a VST3
    //    host hands its run loop to an editor only; until then JUCE runs the
    //    plug-in's messages on a thread of its own, which no host expects);
    //  - otherwise the block callback on the host's audio thread, which JUCE's
    //    VST3 client passes on as the block's output parameter changes.
    // No host callback ever waits for the message thread, or for anything it
    // holds while it talks to the host. HostReports.h says how values cross
    // over and how the host's echoes of them are told from its edits.
    enum class ReportRoad { messageThread, block };
    ReportRoad reportRoad() const noexcept;
    // Whether JUCE runs this plug-in's messages on a thread of its own while
    // no editor is open (Linux, as a VST3). Set from the wrapper at
    // construction; tests set it to play such a host.
    void setMessageThreadIsPrivate (bool isPrivate) noexcept { messageThreadIsPrivate = isPrivate; }
    // The editor shell says when it opens and closes (on the host's thread):
    // an open editor makes the message thread the host's, once the host runs
    // it, and closing it ends what only that road may carry (gestures, the
    // timers behind them).
    void editorOpened();
    void editorClosing();
    // The editor is now in the host's window: a Linux host has handed over
    // its run loop by then.
    void editorShown();

    // A host parameter's value as the host reads it, noted as read in the
    // same short hold: whether the host holds it now depends on why it read
    // it (HostReports::hostRead).
    float readByHost (int hostIndex);
    // The host's edit controller reads every value: those reads are what it
    // holds (asked by the VST3 client, on the host's thread).
    void hostReadsEveryValue (bool starts) override;

    // The processor's timer (gesture ends, held reports, the wait for the
    // host's run loop) as JUCE's timer thread sees it: tests play its ticks.
    juce::Timer& reportTimer() noexcept { return *this; }

    void ParValueChanged (int index, int value) override;
    // A gesture's change of a voice parameter (or a wheel); the flag says the
    // value came from the instrument.
    void AUTO_PAR_CHANGE (int index, float normalisedValue, bool fromInstrument = false);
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
    // Starts (or restarts) the timer unless it is closed. The host's thread
    // stops it as the editor closes (and as the processor goes) while a tick
    // may be under way on the plug-in's own message thread: starts, stops and
    // ticks take timerLock, a closed timer stays stopped, and a tick JUCE had
    // taken off its list before the stop does nothing.
    void startTimerUnlessClosed (int milliseconds);
    void closeTimer();
    juce::CriticalSection timerLock;
    bool timerClosed = false;   // under timerLock

    // Where a value comes from: the host's own write, the panel (or a road
    // of the plug-in's own), or the instrument, which is never sent its own
    // values back.
    enum class ValueFrom { host, panel, instrument };
    // A host parameter's value goes into the engine (the edit buffer, the
    // instrument); the caller decides what the host knows of it.
    void applyParameter (int hostIndex, float normalisedValue, ValueFrom from);

    // What a restore sends the instrument once the hold is over: whether
    // VOLUME and PAN were chosen in the project, and their values.
    struct RestoredSends
    {
        bool volume = false, pan = false;
        int volumeValue = 0, panValue = 0;
        double sampleRate = 0.0;
    };
    // Restores the values the state extension holds. Call with stateLock held.
    RestoredSends restoreHostValues (const StateExtension::Contents& extension);
    // Brings the instrument's volume and pan in line with a restored project,
    // after the restored program. Call without stateLock: the sends wait for
    // the port.
    void sendRestoredValues (const RestoredSends& sends);

    // ---- Reports (PluginProcessor_Reports.cpp) --------------------------------------------
    // What the engine tells the processor (stateLock held, any thread). It
    // stands in for the controller state's change message: a change
    // listener is added on the message thread only, and a host builds the
    // processor on a thread of its own, which would have to wait for it.
    struct Watcher final : EngineWatcher
    {
        explicit Watcher (QuorelAudioProcessor& p) : owner (p) {}
        void paramChangesQueued() override;
        void editBufferReplaced() override;
        QuorelAudioProcessor& owner;
    };
    // Posts every host value that differs from what the host knows. Call with
    // stateLock held.
    void postChangedValues();
    // The message thread's turn: instrument values into the engine, and the
    // posted reports out while the message thread is the host's.
    void onMessageThread();
    // The block's turn: the posted reports out while the block is the road.
    void reportFromBlock();
    // Tells the host one value, without a gesture, on the road's thread.
    // Call with reportLock held.
    void tellHost (int hostIndex, float normalisedValue);
    // The host value of parameter h as the engine holds it, and half a step
    // of it. Call with stateLock held.
    float engineHostValue (int hostIndex) const;
    float hostHalfStep (int hostIndex) const;
    // Latency for the host, given where it can hear of it.
    void reportLatency (int samples);
    // Asks the host to read the latency again, if that is owed. Message
    // thread, while it is the host's.
    void tellLatencyIfOwed();

    // The 1258 parameter objects the host sees, each forwarding to the
    // indexed operations above.
    void addHostParameters();

    void beginHostGesture (int hostIndex);
    void endHostGesture (int hostIndex);
    void endAllHostGestures();
    // A change from the panel or the instrument: into the engine, and to the
    // host by the road of the moment (within the gesture, on the message thread).
    void notifyHost (int hostIndex, float normalisedValue, ValueFrom from);
    // ParValueChanged for a value from either.
    void reportChange (int index, int value, ValueFrom from);

    // Block callback steps.
    void runClock (int numSamples);
    void refreshPlayHeadSnapshot();
    void handleHostEvent (const juce::MidiMessage& message, int samplePosition);
    // Begins a block's forwarding to the instrument: its delay is read now,
    // its start at its first message. Call with stateLock held.
    void beginForwarding();
    // When a message for the instrument at this position of the block leaves.
    double nextForwardDueMs (int samplePosition);
    // Sends what the block gathered in forwardBuffer for the instrument.
    void sendForwarded();
    void placeInstrumentNotes (juce::MidiBuffer& midi, int numSamples);
    // Notes forwarded to the instrument and not yet released, so a bypass
    // never leaves one hanging. Audio thread only.
    void trackHeldNote (const juce::MidiMessage& m);
    void releaseHeldNotes();
    int latencyDelayMs() const;

    const QuorelEdition edition;

    std::vector<HostParameterMap::HostTraits> hostParameterTraits;
    std::vector<float> hostDefaults;

    HostReports reports { numHostParameters };
    Watcher watcher { *this };
    // Held while a road tells the host; the block callback only ever tries
    // it and leaves its reports for the next block when the message thread
    // is telling.
    juce::CriticalSection reportLock;
    bool messageThreadIsPrivate = false;
    std::atomic<bool> editorIsOpen { false };
    // An editor is made but the host does not yet run the message thread: a
    // Linux host makes the editor on its own thread and hands over its run
    // loop only when it puts the editor in a window. Until then JUCE's
    // messages still run on the plug-in's own thread, and the road stays the
    // block's. The thread that made the editor is the host's.
    std::atomic<bool> editorAwaitsHost { false };
    std::atomic<juce::Thread::ThreadID> editorThread { nullptr };
    // The thread whose reads the host holds, while its edit controller reads
    // every value; null otherwise.
    std::atomic<juce::Thread::ThreadID> syncingThread { nullptr };
    bool takeHostsMessageThread();
    // A restore is handing the state over (under stateLock): it wakes the
    // message thread itself once its hold is over.
    bool restoreInHand = false;
    // The block size the host prepared: its blocks are this long, whatever
    // a split one holds. Under stateLock.
    int preparedBlockSize = 0;
    // A latency the host has not been asked to read again yet.
    std::atomic<bool> latencyNoticeOwed { false };
    // Whether a musician or the host chose VOLUME and PAN in this project
    // (kept in the state): a restore sends the instrument only those.
    std::atomic<bool> volumeChosen { false }, panChosen { false };
    // Closed first thing in destruction: no message-thread turn runs on a
    // processor being torn down.
    MessageThreadWake messageThreadTurn { [this] { onMessageThread(); } };

    // One byte per host index: 1 while a gesture is open. Message thread only.
    juce::HeapBlock<juce::uint8> gestureFlags;
    // Host indices whose gestures the next timer tick ends.
    juce::Array<juce::uint16> openGestures;
    static constexpr int gestureHoldMs = 200;
    double lastGestureChangeMs = 0.0;   // message thread only

    VX_MidiClock midiClock;
    juce::MidiBuffer clockBuffer;
    juce::CriticalSection clockLock;
    // The host's MIDI a block forwards to the instrument (or the note-offs a
    // bypass sends), gathered in room made once. Audio thread only.
    juce::MidiBuffer forwardBuffer;

    // When the last message the block callback queued for the instrument
    // (clock or forwarded host MIDI) is due, and when the current block's
    // sample 0 leaves: after the latency delay, and never before what an
    // earlier block queued, fixed by the block's first message. Audio
    // thread only.
    double lastForwardDueMs = 0.0;
    double forwardStartMs = 0.0;
    int forwardDelayMs = 0;
    bool forwardStartFixed = false;
    std::array<std::bitset<128>, 16> heldNotes {};
    bool bypassed = false;   // the last block was a bypassed one

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorelAudioProcessor)
};
