// Writes the seed corpus of every fuzz target: valid inputs made by the
// product's own code (messages the instrument sends, factory records, the
// processor's state blobs, default and filled-in files), one folder per
// target under the folder given.
//   quorel_fuzz_seeds <folder>

#include "FuzzSupport.h"
#include "engine/IniBlockLayout.h"
#include "engine/InstrumentSysex.h"
#include "engine/PluginProcessor.h"
#include "engine/SettingsFiles.h"
#include "library/LibraryFile.h"
#include "model/BankFolder.h"

#include <iostream>

namespace
{
using Bytes = std::vector<uint8_t>;

// Targets that read their input from its first byte get the bytes as they stand. Targets that take
// byte 0 as a choice go through the second overload, which ends in the first, so both put files in
// the same place.
struct SeedWriter
{
    juce::File root;

    void write (const char* target, const juce::String& name, const Bytes& bytes) const
    {
        // The target's name is its folder under root. A seed of the same name is overwritten, so a
        // second run refreshes the corpus in place.
        const auto folder = root.getChildFile (target);
        folder.createDirectory();
        folder.getChildFile (name).replaceWithData (bytes.data(), bytes.size());
    }

    void write (const char* target, const juce::String& name, uint8_t first, const juce::MemoryBlock& rest) const
    {
        // The choice byte has to come first: library_files, for one, picks its reader from data[0]
        // and treats the rest as the file.
        Bytes bytes { first };
        auto* p = static_cast<const uint8_t*> (rest.getData());
        bytes.insert (bytes.end(), p, p + rest.getSize());
        write (target, name, bytes);
    }
};

// The left side is taken by value, so the append works on a copy and neither operand changes.
// Messages can then be chained in one expression.
Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Points into the factory data, with nothing copied. n counts from 0 and is not checked here, so
// it must stay within 0 to 299; with records of 316 bytes, n = 7 starts at byte 2212.
const uint8_t* factoryRecord (bool neo, int n)
{
    return BankFolder::factoryRecords (neo) + n * kProgramRecordSize;
}

void instrumentInput (const SeedWriter& out)
{
    const auto* record = factoryRecord (true, 7);
    const Bytes identityReply { 0xF0, 0x7E, 0x02, 0x06, 0x02, 0x42, 0x18, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0xF7 };
    // The pair 61, 0 has no status byte, so 0x90 still holds and velocity 0 makes it a note off.
    // Controllers 99, 98, 6 and 38 must keep this order to form one NRPN change: parameter 0/8,
    // value 1 * 128 + 5 = 133.
    const Bytes channelMessages { 0x90, 60, 100, 0x80, 60, 0, 0x90, 61, 90, 61, 0,   // running status
                                  0xB0, 7, 90, 0xB0, 10, 64, 0xB0, 1, 30, 0xB0, 74, 5,
                                  0xB0, 99, 0, 0xB0, 98, 8, 0xB0, 6, 1, 0xB0, 38, 5,
                                  0xB0, 32, 2, 0xC0, 51, 0xE0, 0x00, 0x40, 0xF8, 0xD0, 20 };

    // Byte 0: packet size and bank-receive choice (see the target).
    out.write ("instrument_input", "identity", Bytes { 0x3F } + identityReply);
    out.write ("instrument_input", "channel_messages", Bytes { 0x02 } + channelMessages);
    out.write ("instrument_input", "current_dump", Bytes { 0x3F } + InstrumentSysex::currentProgramDumpMessage (1, record, kProgramRecordSize));
    out.write ("instrument_input", "current_dump_small_packets",
               Bytes { 0x07 } + InstrumentSysex::currentProgramDumpMessage (5, record, kProgramRecordSize));
    // The values -1, 300 and 1024 lie outside 0 to 127, so none of them fits a single MIDI data
    // byte as it is.
    out.write ("instrument_input", "parameter_changes",
               Bytes { 0x0F } + InstrumentSysex::parameterChangeMessage (1, 2, 5, -1)
                   + InstrumentSysex::parameterChangeMessage (1, 0, 0, 300)
                   + InstrumentSysex::parameterChangeMessage (1, 8, 12, 1024));

    Bytes bank { 0x40 | 0x3F };   // a bank receive, started first
    // Three dumps numbered 0 to 2 follow the choice byte, so the receive gets the start of a
    // 300-program bank, not a full one.
    for (int n = 0; n < 3; ++n)
        bank = bank + InstrumentSysex::numberedProgramDumpMessage (1, n, factoryRecord (true, n), kProgramRecordSize);
    out.write ("instrument_input", "bank_receive", bank);

    Bytes interleaved { 0x05 };   // notes and clock inside a dump, as a busy cable carries them
    const auto dump = InstrumentSysex::numberedProgramDumpMessage (1, 299, record, kProgramRecordSize);
    // MIDI allows real-time bytes such as 0xF8 between any two bytes of a SysEx message. The dump
    // is cut after 100 bytes, two clocks go in, and the rest follows unchanged; the note-on comes
    // after the dump has ended.
    interleaved.insert (interleaved.end(), dump.begin(), dump.begin() + 100);
    interleaved = interleaved + Bytes { 0xF8, 0xF8 };
    interleaved.insert (interleaved.end(), dump.begin() + 100, dump.end());
    interleaved = interleaved + Bytes { 0x90, 64, 100 };
    out.write ("instrument_input", "interleaved", interleaved);
}

void recordCodec (const SeedWriter& out)
{
    // No choice byte here: the codec target reads a record from byte 0. The numbers take in both
    // ends of the set, 0 and 299, and 99, the last of the first hundred.
    for (const bool neo : { false, true })
        for (const int n : { 0, 1, 99, 150, 299 })
        {
            const auto* r = factoryRecord (neo, n);
            out.write ("record_codec", juce::String (neo ? "neo_" : "org_") + juce::String (n), Bytes (r, r + kProgramRecordSize));
        }

    // The same target also hands its input to the message parser and the dump unpacker, which raw
    // records would hardly get past the header of, so whole messages are seeded too.
    const auto* r = factoryRecord (false, 3);
    out.write ("record_codec", "current_dump", InstrumentSysex::currentProgramDumpMessage (1, r, kProgramRecordSize));
    out.write ("record_codec", "numbered_dump", InstrumentSysex::numberedProgramDumpMessage (16, 250, r, kProgramRecordSize));
    out.write ("record_codec", "parameter_change", InstrumentSysex::parameterChangeMessage (3, 7, 33, -300));
}

void hostState (const SeedWriter& out)
{
    for (const bool control : { false, true })
    {
        QuorelAudioProcessor processor (control ? QuorelEdition::control : QuorelEdition::instrument);
        // Set before either blob is taken, so that both are saved with program 42 current.
        processor.setCurrentProgram (42);
        juce::MemoryBlock bank, program;
        processor.getStateInformation (bank);
        processor.getCurrentProgramStateInformation (program);
        // Bit 1 is the edition and bit 0 the kind of blob: 0 and 1 are the instrument's bank and
        // program, 2 and 3 the control edition's.
        const uint8_t edition = control ? 2 : 0;
        out.write ("host_state", control ? "bank_control" : "bank_instrument", edition, bank);
        out.write ("host_state", control ? "program_control" : "program_instrument", (uint8_t) (edition | 1), program);
    }
}

void settingsFiles (const SeedWriter& out)
{
    juce::MemoryBlock defaults;
    SettingsFiles::iniDefaults (defaults);
    out.write ("settings_files", "settings_defaults", 0, defaults);

    // A copy of the defaults, so the block keeps its size and each field not written below keeps
    // its default.
    juce::MemoryBlock filled (defaults);
    IniBlockLayout::writeByte (filled, IniBlockLayout::midiChannel, 9);
    IniBlockLayout::writeByte (filled, IniBlockLayout::clockOn, 1);
    IniBlockLayout::writeInt32 (filled, IniBlockLayout::latencyMarker, IniBlockLayout::latencyMarkerValue);
    IniBlockLayout::writeInt32 (filled, IniBlockLayout::latencyPreset, 403);
    IniBlockLayout::writeInt32 (filled, IniBlockLayout::userDelay, 42);
    out.write ("settings_files", "settings_filled", 0, filled);

    // An odd first byte sends the content to the data file. The target opens that file with
    // DataFile (true), hence the records of the same model here.
    out.write ("settings_files", "data_factory", 1,
               juce::MemoryBlock (BankFolder::factoryRecords (true), (size_t) kBankDataSize));
}

void portFile (const SeedWriter& out)
{
    // Each case needs four entries, the number the parser gives back. The last case has empty
    // names, which must survive a write and a read like the others.
    const juce::StringArray cases[] = {
        SettingsFiles::defaultPortStrings(),
        { "DediROVE ZOV KBD/KNOB", "DediROVE ZOV SOUND", "NONE", "1" },
        { "", "RavuZIDU SOUND", "", "0" },
    };
    int n = 0;
    for (auto& names : cases)
    {
        const auto bytes = SettingsFiles::portFileBytes (names);
        auto* p = static_cast<const uint8_t*> (bytes.getData());
        out.write ("port_file", "ports_" + juce::String (n++), Bytes (p, p + bytes.getSize()));
    }
}
void libraryFiles (const SeedWriter& out)
{
    // All 300 records; the two blocks below are the first 3 and the first 100 of the same set. The
    // first byte of each seed must match the reader's case number in the target.
    const juce::MemoryBlock factory (BankFolder::factoryRecords (false), (size_t) kBankDataSize);
    const juce::MemoryBlock three (BankFolder::factoryRecords (false), 3 * (size_t) kProgramRecordSize);
    const juce::MemoryBlock bank (BankFolder::factoryRecords (false), (size_t) kBankBlockSize);
    const auto dump = InstrumentSysex::currentProgramDumpMessage (1, BankFolder::factoryRecords (false), (size_t) kProgramRecordSize);

    out.write ("library_files", "program_dump", 0, juce::MemoryBlock (dump.data(), dump.size()));
    out.write ("library_files", "bank_raw", 1, bank);
    out.write ("library_files", "data_factory_set", 2, juce::MemoryBlock (BankFolder::factorySet (false), (size_t) kFactorySetSize));
    out.write ("library_files", "library_three", 3, LibraryFile::fileImage (three));
    // With 26 bytes of head and tail around 94800 bytes of records this file is 94826 bytes long,
    // within the 120000 the target accepts.
    out.write ("library_files", "default_library", 6, LibraryFile::fileImage (factory));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quorel_fuzz_seeds <folder>\n";
        return 2;
    }

    FuzzSupport::initialise();
    // An absolute path is taken as given; a relative one starts at the working directory.
    const SeedWriter out { juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]) };
    instrumentInput (out);
    recordCodec (out);
    hostState (out);
    settingsFiles (out);
    portFile (out);
    libraryFiles (out);
    return 0;
}
