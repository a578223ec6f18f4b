#pragma once

// The engine object of the plug-in: the edit buffer, both banks, the settings
// block and the port names, the port manager, and the conversation with the
// instrument. The processor holds exactly one, by value.
//
// Where the bodies live:
//   MidiCntrState_Lifetime.cpp  construction and destruction order
//   MidiCntrState_Settings.cpp  settings block, port file, instrument data files
//   MidiCntrState_Ports.cpp     opening the instrument's ports
//   MidiCntrState.cpp           incoming MIDI, queues, timer, listeners
//   MidiCntrState_SysEx.cpp     the instrument's SysEx protocol
//
// Locks, always taken in this order: the processor's clockLock, stateLock,
// the port manager's portLock. An input port is never stopped or deleted
// while stateLock or portLock is held, because the input's callback itself
// takes both.

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>
#include <memory>

#include "controls/HvsResor.h"
#include "model/Patch_Class.h"
#include "model/QMXProgBank.h"
#include "engine/EngineWatcher.h"
#include "engine/StateListener.h"
#include "engine/GuiUpdateCode.h"
#include "engine/InstrumentSysex.h"
#include "engine/InstrumentAnswers.h"
#include "engine/HostNoteQueue.h"
#include "engine/MidiSendQueue.h"

#include <array>
#include <atomic>

class MIDI_PORTS_Control;

class MidiCntrState : public juce::MidiInputCallback,
                      private juce::Timer,
                      public juce::ChangeBroadcaster
{
public:
    // Builds the edit buffer's table, reads the settings file, the instrument
    // data file and the port file and makes the port manager. Opens no port
    // and sends nothing: the processor opens the stored ports last
    // (OpenStoredPorts), once everything the input callback touches exists.
    MidiCntrState();

    // Writes the settings file and the instrument data file, then deletes
    // the port manager, which closes both ports.
    ~MidiCntrState() override;

    // ---- Incoming MIDI (MidiCntrState.cpp) -----------------------------------
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* messageData,
                                    int numBytesSoFar, double timestamp) override;

    // ---- Settings block and data files (MidiCntrState_Settings.cpp) ----------
    // mode 0 reads the settings file into IniBlock (writing the defaults when
    // the file is missing), mode 1 writes IniBlock. Works on a copy taken
    // under stateLock (see MidiCntrState_Settings.cpp for why that is safe).
    void ReadWriteIni (int mode);
    // IniBlock becomes the 400 default bytes.
    void INI_Defaults();
    // mode 0 reads the port file into portStrings (and the SysEx piece
    // switch), mode 1 writes it.
    void ReadWritePorts (int mode);
    void SavePortStrings();
    // The whole file; empty for a missing file, a folder or a failed read.
    juce::MemoryBlock OpenFileM (const juce::File& file);
    // Replaces a file with the block; a folder in its place is left alone,
    // and a failed write keeps the old file.
    void SaveFiles (juce::MemoryBlock& data, const juce::File& file);
    // instrumentBank := the model's data file, or the factory data when the
    // file is missing, a folder or not 94,800-95,115 bytes long.
    void LoadInstrumentData();
    // Writes instrumentBank to the model's data file.
    void SaveInstrumentData();
    // Destruction writes a file only when this is true: the block (or the
    // bank) differs from what this instance read or last wrote, or the file
    // is missing or not of a usable size. The disk is looked at only for a
    // file that was so when this instance read it.
    bool SettingsNeedWriting() const;
    bool InstrumentDataNeedsWriting() const;
    // The settings file "RavuZIDU_plugst.dat" in the settings folder.
    static juce::File SettingsFile();

    // ---- Ports (MidiCntrState_Ports.cpp) ---------------------------------------
    // Opens the input (with this object as its callback) or the output at
    // index of the port manager's current list.
    void open_Device (bool isInput, int index);
    // Opens the ports named in portStrings, input first; a name shorter than
    // 3 characters or matching no device exactly opens nothing.
    void OpenStoredPorts();

    // ---- Instrument SysEx protocol (MidiCntrState_SysEx.cpp) -------------------
    // Marks the instrument off-line for the window (0x41000000) and sends the
    // identity request.
    void getPOLL();
    // 0x10: current-program request; 0x1C and 0x11: the numbered form for
    // program; any other function sends nothing. A numbered request is
    // remembered so that its answer is known as one even after a cancel. A
    // current-program request carries programRequestTag, which goes back to
    // 0 as the request leaves: its answer, and only that, is for the
    // command that set it.
    void Send_REQUEST (int function, int program);
    // An answer to an identity, current-program or numbered request is
    // still awaited (it has not come, and its time is not up).
    bool AwaitsAnswer() const;
    // How many answers the instrument has given: unchanged since a moment
    // means nothing was heard from it since.
    juce::uint32 AnswersHeard() const;
    // The 366-byte packed data area of a record (missing bytes count as 0).
    ByteArray Pack_Data_Prg (const ByteArray& record) const;
    // The 316-byte record of a 374- or 376-byte program dump; empty otherwise.
    ByteArray UnPackData_Prg (const ByteArray& message) const;
    // Handles one complete SysEx message from the instrument.
    void MIDIExclRec (const ByteArray& message);
    // Selects program 0-299 of the instrument bank here and on the
    // instrument: bank select and program change, by the program road as
    // SEND_HOST_DISPLAY sends; answers to earlier requests are stale.
    void CHANGE_PROGRAM (int program);
    // The instrument chose program 0-299 itself: the edit buffer takes it
    // from the instrument bank, and nothing goes back to the instrument.
    void ProgramChangedOnInstrument (int program);
    // Stores a record into the bank (toBank: sent as that numbered program)
    // or replaces the edit buffer with it (as SEND_HOST_DISPLAY).
    void SEND_PROGRAM (bool toBank, int program, const ByteArray& record);
    // The dump that carries a record to the instrument: its current program
    // when program is below 0, else numbered program `program`. The one
    // place every program leaves for the instrument through: an oscillator
    // type its model lacks goes as the model's last type. Callers hold
    // stateLock (the channel).
    InstrumentSysex::Bytes ProgramDumpForInstrument (int program, const juce::uint8* record, size_t size) const;
    // The edit buffer is replaced here, by anything but the instrument's own
    // answer (a program the host or the musician chose, a file, the library,
    // a restore): the record becomes the edit buffer, every answer to a
    // request made before now is stale (it would bring back the program
    // replaced), and the record goes to the instrument as its current
    // program, stored nowhere, so that it plays what the editor shows. It
    // goes by the program road (MIDI_PORTS_Control::Send_PROGRAM): a newer
    // program takes the place of one still waiting, and nothing sent before
    // it arrives after it. Every road that replaces the edit buffer from
    // this side goes through here or CHANGE_PROGRAM.
    void SEND_HOST_DISPLAY (const ByteArray& record);
    // A program on its way to the instrument: taken under stateLock, in the
    // order the edit buffer was replaced, and sent once the lock is let go,
    // so that no thread waits on the port while it holds the lock (a host's
    // restore, a program chosen). A program taken earlier but sent later
    // than a newer one is dropped on the way.
    struct ProgramSend
    {
        MidiSendQueue::Messages messages;   // empty: nothing to send (no port)
        juce::uint64 order = 0;
    };
    // SEND_HOST_DISPLAY's work in the caller's hold of stateLock, the send
    // left to SendProgramToInstrument after it.
    ProgramSend ReplaceEditBuffer (const ByteArray& record);
    void SendProgramToInstrument (const ProgramSend& program);
    // "000" for 0: n itself, at least three digits.
    static juce::String FormatProg (int n);
    // The pitch wheel's place (0-127) for a 14-bit bend: the nearest, so
    // that the centre 8191 or 8192 is 64, whether the wheel shows the bend
    // as it arrives or is built anew from the stored one.
    static int WheelPlaceOfBend (int bend) noexcept { return juce::jlimit (0, 127, (bend + 64) >> 7); }
    // The parameter-change message for voice parameter 0-233 (empty for any
    // other index), on midiChannel.
    ByteArray ParamChangeMessage (int parameter, int value) const;
    // Sends that message to the instrument: after delayMs (positions per
    // second sampleRate) when delayMs is above 0, else at once.
    void Send_PARAM_SYSEX (int parameter, int value, int delayMs, double sampleRate);

    // Bank receive: 1000-1002 one block of 100 programs, 1003 all 300. Sets
    // the flags under stateLock, then requests the first program.
    void Start_BANK_RECEIVE (int command);
    // Cancel: clears the flags; a reply already on its way then only lands
    // in its own bank slot.
    void Stop_BANK_RECEIVE();
    // A receive stopped with the window that ran it: as Stop_BANK_RECEIVE,
    // and the answer to the request it had out is dropped when it lands. The
    // next window says how many programs came; the bank must hold no more.
    void Stop_BANK_RECEIVE_RefusingTheAnswerOut();
    // First and last program of a receive command (-1 counts as all 300).
    static int FirstProgramOfReceive (int command);
    static int LastProgramOfReceive (int command);

    // ---- Queues, listeners and direct sends (MidiCntrState.cpp) ----------------
    // The window registers and unregisters itself under stateLock.
    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);
    // Appends a code and wakes the listeners, last registered first; dropped
    // while no listener is registered.
    void QueueGuiUpdate (juce::uint32 code);
    // Drains: each copies its queue and empties it under stateLock.
    juce::Array<juce::uint32> TakeGuiUpdates();
    void TakeParamChanges (juce::Array<int>& ids, juce::Array<int>& values);
    // The same, with whether each value came from the instrument.
    void TakeParamChanges (juce::Array<int>& ids, juce::Array<int>& values, juce::Array<bool>& fromInstrument);
    juce::MidiBuffer TakeHostMidi();
    // The block callback's drain: the queued instrument notes replace the
    // block's MIDI, spread over its numSamples (HostNoteQueue::Taken). An
    // empty queue costs a lock and a test.
    void PlaceHostMidi (juce::MidiBuffer& block, int numSamples);
    // Drains the queue into nothing (a host that prepares, releases or
    // bypasses the plug-in is not given the notes).
    void DropHostMidi();

    // An instrument message for the host side (notes, controllers, bend).
    void SendVST3_Message (const juce::MidiMessage& message);
    // Queues (id, value) for the host and tells the engine's watcher.
    void Send_ParamVST3 (int id, int value, int unused = 0);
    // The same for a value from the instrument: recorded as last received
    // and queued as the instrument's, so that no road sends it back.
    void Send_ParamInt (int id, int value);
    // True (and the mark cleared) when value is the one last received from
    // the instrument for id: the host road then sends nothing.
    bool TakeEchoOfInstrument (int id, int value);
    // A controller value (pitch bend, modulation) a wheel of the keyboard
    // panel has already played on the instrument, queued for the host. The
    // host road takes it back out (TakePanelController, in queue order), so
    // that it reports the value without sending it to the instrument again,
    // and reports a drag's run of values as one gesture.
    void Send_PanelController (int id, int value);
    bool TakePanelController (int id, int value);
    // A pitch bend (kParamPitchBend, 14 bits) or modulation (controller 1,
    // 0-127) the instrument got from the host's MIDI: it stays as the
    // wheel's place, which a keyboard panel built later starts from, and an
    // open wheel shows it. Nothing is sent or reported.
    void WheelPlayedByHost (int id, int channel, int value);
    void Internal_NoteOff (int channel, int note);
    void Internal_ControlChange (int channel, int controller, int value);
    void Internal_CHANNEL_Change();
    void Receive_MIDI_PITCHWHEEL (juce::uint8 channel, int value);
    void Send_NoteOn_Message (int channel, int note, int velocity, bool = false, bool = false);
    void Send_NoteOff_Message (int channel, int note, bool = false, bool = false);
    void Send_CC_PARAM (int id, int value, int delayMs, double sampleRate);
    void Send_PchBn_Message (int channel, int value, bool = false, bool = false);
    // One edit on a parameter control: the program is read back from the
    // instrument 500 ms after the last of a run of edits.
    void CountPanelEdit();
    // The read-back still due is dropped (the editor closes; message thread).
    void CancelReadBack();

    // ---- Computer-keyboard playing (MidiCntrState.cpp) -----------------------------
    // A lower-case letter: z s x d c v g b h n j m play the semitones 0-11
    // above the octave base (settings byte 221) at the velocity of byte 222;
    // i and u raise and lower the velocity by 5, p and o the octave by 12.
    // True when the letter was one of these.
    bool PlayNoteON (int character);
    // Starts note octave base + semitone unless it already sounds.
    void Set_Note_On (int semitone);

    // ---- Shared state ----------------------------------------------------------
    // Guards the queues, the listener list, the edit buffer, both banks,
    // midiChannel and IniBlock.
    juce::CriticalSection stateLock;

    // The processor, told of instrument values queued for the host and of
    // the edit buffer replaced. Set and cleared under stateLock, so that a
    // processor going away is never called once it has cleared it.
    void setEngineWatcher (EngineWatcher* watcher);

    // The current program's values and the parameter table.
    Patch_Class editBuffer;

    // The pictures the widgets share; the keys are loaded here, the rest
    // when a window is built.
    HvsResor sharedImages;

    // ---- Settings and ports fields -------------------------------------------
    std::unique_ptr<MIDI_PORTS_Control> portManager;
    // Input port name, output port name, an unused third name, the SysEx
    // piece switch as decimal text; "NONE" means no port.
    juce::StringArray portStrings;

    // Latency of the clock and forwarded host MIDI: 0-99 per-rate user
    // delays, 400 USER, 401 SMALL, 402 MEDIUM, 403 LARGE.
    int latencyMode = 0;
    // Delays in ms: six by sample-rate index, then the USER delay.
    juce::Array<int> userDelays;
    // 0-5 for 44100, 48000, 88200, 96000, 176400, 192000 Hz.
    int rateIndex = 0;
    // "Clock ON/OFF": switched on the message thread, read by the block
    // callback's clock on the audio thread.
    std::atomic<juce::uint8> clockOn { 0 };
    // The instrument's channel, 1-16.
    int midiChannel = 1;
    // 0 when the host application's path contains "Live" or "Cubase", else 1.
    juce::uint8 hostResizeNotice = 1;
    // "Control Program Change with Automation".
    juce::uint8 pcAutomation = 1;

    // The 400-byte settings block, written back whole.
    juce::MemoryBlock IniBlock;

    std::unique_ptr<Bank_Program> instrumentBank;
    std::unique_ptr<Bank_Program> pluginBank;

    // The instrument model, fixed for the life of the object (settings byte
    // 211): true for the DediROVE ZOV.
    bool neoModel = true;

    // ---- Conversation state (MidiCntrState.cpp, MidiCntrState_SysEx.cpp) --------
    juce::Array<stateListener*> stateListeners;                 // not owned
    juce::Array<juce::uint32> guiUpdateQueue;
    // Codes the block callback can queue between two takes of the window
    // without allocating on the host's audio thread; each take leaves this
    // much room again.
    static constexpr int guiUpdateRoom = 1024;
    juce::Array<int> paramChangeIds, paramChangeValues;         // paramChangeQueue
    juce::Array<bool> paramChangeFromInstrument;
    // Wheel values in paramChangeQueue that the instrument already has.
    juce::Array<std::pair<int, int>> panelControllerValues;
    // Instrument notes for the host's next block: bounded, constant-cost
    // appends, and no note left hanging (HostNoteQueue says what is kept).
    HostNoteQueue hostMidiQueue;
    int editCounter = 0;
    // The tag the next current-program request carries (Send_REQUEST takes
    // it and leaves 0); its answer, when it comes in time, is queued as
    // 0x40000000 + tag: 0 plain, 1 store-current dialog, 2 write dialog, 4
    // edit menu. A dump that answers no request is queued with 0.
    std::atomic<int> programRequestTag { 0 };
    // The write dialog's tag: its answer never replaces the edit buffer.
    static constexpr int writeDialogRequestTag = 2;
    // Bank receive state, written by the window, read on the MIDI thread.
    std::atomic<bool> bankContinue { false };
    std::atomic<bool> bankReceiveMode { false };
    std::atomic<int> bankReceiveCommand { -1 };
    // Programs the running receive has stored so far, in order from the
    // first of its range.
    std::atomic<int> bankReceiveCounter { 0 };
    // The window's code knows bankContinue as dumpContinue.
    std::atomic<bool>& dumpContinue = bankContinue;
    // Plug-in bank program the host sees as current; -1 until first read.
    int hostProgram = -1;
    int& currentHostProgram = hostProgram;
    // The last controller 32 of each direction, read by that direction's
    // program changes: the instrument's (MIDI input thread) and the host's
    // (audio thread). Kept apart, so that a bank the host selected never
    // changes which program the instrument's own program change means.
    std::atomic<int> bankSelectLsb { 0 };
    std::atomic<int> hostBankSelectLsb { 0 };
    // Touched on the MIDI input thread only.
    juce::uint8 nrpnLsb = 0xFF, nrpnMsb = 0xFF, dataEntryMsb = 0;
    ByteArray sysexAccumulator;
    std::array<juce::uint16, 4096> nrpnParamTable {};
    // Parameter addresses of the SysEx parameter change, and the reverse.
    using AddressTable = std::array<juce::uint16, kVoiceParamCount>;
    const AddressTable sysexGroup = MakeAddressTable (true);
    const AddressTable sysexIndex = MakeAddressTable (false);
    const std::array<juce::uint16, 1000> sysexParamByAddress = MakeReverseAddressTable();
    double sampleRate = 44100.0;
    int blockSize = 0;

    // ---- Window state kept across editor windows (set by the window) -----------
    bool editorOpen = false;
    bool aboutShownOnce = false;
    // How far a bank transfer had got when the window that ran it closed and
    // stopped it, for the next window to say once.
    juce::String bankTransferNote;
    juce::Rectangle<int> monitorArea;
    float keyboardScale = 1.0f;
    float maxEditScale = 1.5f;
    float minEditScale = 0.6f;
    float zoomFactor = 1.0f;
    bool flashMode = false;
    juce::uint8 flashFlags[2] {};
    bool banksShown = false;
    bool keyboardShown = false;
    bool useLoadedData = false;
    int bankTransmitCommand = -1;
    int bankTransmitCounter = 0;
    std::atomic<bool> bankTransmitRunning { false };
    juce::String aboutText;
    juce::String keyStatusText;
    juce::MemoryBlock computerKeyNotes { 128, true };
    juce::MemoryBlock globalSettingBytes { 100, true };

private:
    // ---- What the files held when read or last written (MidiCntrState_Settings.cpp)
    void RememberFilesAsRead();
    juce::MemoryBlock savedIniBlock;
    ByteArray savedInstrumentData;
    // Whether each file on disk was whole (there, of a usable size) when it
    // was read or last written: destruction then needs no look at the disk.
    bool settingsFileWhole = false, instrumentDataFileWhole = false;
    // Keeps this instance's settings-file reads and writes in order.
    juce::CriticalSection settingsFileLock;

    // ---- Re-request timer (MidiCntrState.cpp) --------------------------------
    void timerCallback() override;
    juce::uint32 lastPanelEditMs = 0;

    // ---- Answers awaited (MidiCntrState_SysEx.cpp) --------------------------------
    // Under stateLock: the request is awaited, and the watch runs.
    void ExpectAnswer (InstrumentAnswers::Kind kind, int tag = 0);
    // Under stateLock: an answer came; the window hears when the instrument
    // is back on-line.
    InstrumentAnswers::Answer HeardAnswer (InstrumentAnswers::Kind kind);
    // The watch's tick (message thread): requests past their time are given
    // up, and the window hears that the instrument is not answering.
    void GiveUpLateAnswers();
    // A current-program dump answering a request replaces the edit buffer,
    // but a voice parameter edited after the request keeps its value: the
    // dump was made before the instrument heard of the edit.
    void TakeAnsweredProgram (const ByteArray& record, juce::uint32 editMarkOfRequest);

    InstrumentAnswers answers;   // under stateLock
    // Edits sent to the instrument, counted; the count at each voice
    // parameter's last edit, and at the last replacement of the whole edit
    // buffer from this side: an answer to a request made before it is
    // stale, as every parameter was edited after it. Under stateLock.
    juce::uint32 editMarks = 0;
    std::array<juce::uint32, kVoiceParamCount> lastEditMark {};
    juce::uint32 replacedMark = 0;
    // The order of the programs taken for the instrument (ProgramSend).
    // Under stateLock.
    juce::uint64 programOrder = 0;
    // Under stateLock: the edit buffer takes program n of the instrument bank.
    void TakeBankProgram (int program);

    // ---- Bank receive bookkeeping (MidiCntrState_SysEx.cpp) ---------------------
    void HandleNumberedDump (int program, const ByteArray& record);
    // The last numbered request sent and when (ms counter): its answer is
    // recognised even after the receive was cancelled.
    int pendingNumberedRequest = -1;
    juce::uint32 pendingRequestTime = 0;
    // The program whose answer a receive stopped with its window refuses
    // (-1: none); a new receive clears it.
    int refusedNumberedAnswer = -1;

    // Appends to paramChangeQueue and tells the engine's watcher.
    void QueueParamChange (int id, int value, bool fromInstrument);

    // ---- The engine's watcher (MidiCntrState.cpp) --------------------------------------
    EngineWatcher* engineWatcher = nullptr;   // under stateLock
    // Call after each replacement of the whole edit buffer, stateLock held.
    void EditBufferReplaced();

    // ---- Sending (MidiCntrState.cpp) ---------------------------------------------
    // midiChannel, read under stateLock.
    int ChannelNow() const;
    // One message to the instrument at once; nothing while no output is open.
    void SendNow (const juce::MidiMessage& message);
    void SendSysexToInstrument (const InstrumentSysex::Bytes& message);

    // ---- Address tables (MidiCntrState_SysEx.cpp) --------------------------------
    static AddressTable MakeAddressTable (bool groups);
    static std::array<juce::uint16, 1000> MakeReverseAddressTable();

    // Ticks on the message thread while an answer is awaited. A host
    // destroys the engine on its own thread, where JUCE may run the message
    // thread apart (the editor closed): closing it stops it for good and
    // waits for a tick under way, which takes stateLock, so nobody closes it
    // holding that. Last, so that it stops before anything it touches goes.
    class AnswerWatch final : private juce::Timer
    {
    public:
        explicit AnswerWatch (MidiCntrState& s) : owner (s) {}
        ~AnswerWatch() override { close(); }
        // Unless closed or running already; the caller may hold stateLock.
        void start (int milliseconds);
        void stop();
        void close();
        // What JUCE's timer calls, for tests that play its ticks.
        juce::Timer& timer() noexcept { return *this; }

    private:
        void timerCallback() override;
        MidiCntrState& owner;
        juce::CriticalSection lock;   // never held while the tick runs
        bool closed = false;          // under lock
        int ticking = 0;              // under lock
    };

public:
    // The answer watch, for tests; the destructor closes it first.
    AnswerWatch& answerWatchForTests() noexcept { return answerWatch; }

private:
    AnswerWatch answerWatch { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
