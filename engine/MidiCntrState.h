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

#include "model/Patch_Class.h"
#include "model/QMXProgBank.h"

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
    // the file is missing), mode 1 writes IniBlock. Holds stateLock.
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
    // The settings file "RavuZIDU_plugst.dat" in the settings folder.
    static juce::File SettingsFile();

    // ---- Ports (MidiCntrState_Ports.cpp) ---------------------------------------
    // Opens the input (with this object as its callback) or the output at
    // index of the port manager's current list.
    void open_Device (bool isInput, int index);
    // Opens the ports named in portStrings, input first; a name shorter than
    // 3 characters or matching no device exactly opens nothing.
    void OpenStoredPorts();

    // ---- Shared state ----------------------------------------------------------
    // Guards the queues, the listener list, the edit buffer, both banks,
    // midiChannel and IniBlock.
    juce::CriticalSection stateLock;

    // The current program's values and the parameter table.
    Patch_Class editBuffer;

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
    juce::uint8 clockOn = 0;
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

private:
    // ---- Re-request timer (MidiCntrState.cpp) --------------------------------
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
