#include "InstrumentRig.h"

#include "engine/InstrumentSysex.h"
#include "model/VoiceParamList.h"

namespace HostKit
{
namespace
{
// The settings block as the plug-in writes it when it finds none: a new
// block of 400 bytes with the plug-in's defaults.
// A real instrument's memory holds playable sounds, so the host's simulated
// one starts from the model's factory programs, each renamed "SIM ORG nnn" /
// "SIM NEO nnn" so a screen or a script can tell where a program came from.
// The simulated instrument's own programs (random bytes, distinct per slot)
// stay when the data set cannot be read.
void startFromFactoryPrograms (instrument_sim::SimulatedInstrument& sim, bool neo)
{
    constexpr int headTag = 13, record = 316, programs = 300, nameBytes = 12;
    juce::MemoryBlock data;
    const juce::File set (juce::String (QUOREL_FACTORY_DATA_DIR)
                          + (neo ? "/resource_BankFolder_factory_neo.dat" : "/resource_BankFolder_factory.dat"));
    if (! set.loadFileAsData (data) || (int) data.getSize() < headTag + record * programs)
        return;

    const auto* bytes = static_cast<const uint8_t*> (data.getData()) + headTag;
    for (int n = 0; n < programs; ++n)
    {
        instrument_sim::Bytes program (bytes + n * record, bytes + (n + 1) * record);
        const auto own = sim.program (n);
        std::copy (own.begin(), own.begin() + nameBytes, program.begin());
        sim.setProgram (n, program);
    }
    sim.setEditBuffer (sim.program (0));
}

// A parameter change, from the plug-in or from the instrument's own knob,
// changes the instrument's edit buffer as the real one does: the parameter
// at that address takes its place in the program record, one byte (two for
// the 16-bit values). So a program read back after an edit holds the edit,
// and a program written from the editor holds what the user heard.
void writeParameter (instrument_sim::Bytes& record, int group, int index, int value)
{
    InstrumentSysex::ParameterAddress address;
    for (int p = 0; InstrumentSysex::addressOfParameter (p, address); ++p)
    {
        if (address.group != group || address.index != index)
            continue;
        const auto& row = voiceParamRow (p);
        const auto at = (size_t) row.record;
        const bool twoBytes = row.encoding == RecordEncoding::W || row.encoding == RecordEncoding::T;
        if (at + (twoBytes ? 1 : 0) >= record.size())
            return;
        record[at] = (uint8_t) (value & 0xFF);
        if (twoBytes)
            record[at + 1] = (uint8_t) ((value >> 8) & 0xFF);
        return;
    }
}

juce::MemoryBlock defaultSettingsBlock()
{
    juce::MemoryBlock block (400, true);
    auto* b = static_cast<juce::uint8*> (block.getData());
    b[0] = b[1] = b[2] = 0xFF;
    b[3] = 100;
    b[11] = 1;
    b[30] = 0x03; b[31] = 0xE8;   // 1000, big-endian, at 28-31
    b[63] = 1;                    // 1, big-endian, at 60-63
    b[211] = 1;
    b[222] = 100;
    return block;
}

constexpr int settingsChannelByte = 6;
constexpr int settingsClockByte = 7;
constexpr int settingsModelByte = 211;

void writePortFile (const juce::File& file, const juce::String& input, const juce::String& output)
{
    juce::MemoryOutputStream out;
    const juce::String entries[] = { input, output, "NONE", "0" };
    for (int i = 0; i < 4; ++i)
    {
        out.write (entries[i].toRawUTF8(), entries[i].getNumBytesAsUTF8());
        out.writeByte ((char) (0x0F + i));
    }
    file.replaceWithData (out.getData(), out.getDataSize());
}
} // namespace

juce::File pluginSettingsFolder()
{
    const auto redirected = juce::SystemStats::getEnvironmentVariable ("QUOREL_APPDATA_DIR", {});
    const auto appData = redirected.isNotEmpty() && juce::File::isAbsolutePath (redirected)
                             ? juce::File (redirected)
                             : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    return appData.getSiblingFile ("QuorelSettings");
}

InstrumentRig::InstrumentRig (bool neoModel, TrafficLog& log) : neo (neoModel)
{
    instrument_sim::SimulatedInstrument::Options options;
    options.neoModel = neo;
    options.link = instrument_sim::LinkSettings::usb();
    sim = std::make_unique<instrument_sim::SimulatedInstrument> (options);
    startFromFactoryPrograms (*sim, neo);
    sim->setParameterWriter (writeParameter);
    // Paced writes: the plug-in's output takes the cable's time, as a real
    // interface's driver makes it.
    ports = std::make_unique<instrument_sim::InstrumentPorts> (*sim, neo, true, [&log] (bool toInstrument, const instrument_sim::Bytes& packet)
    {
        log.midi (toInstrument ? Route::pluginToInstrument : Route::instrumentToPlugin, packet);
    });
}

InstrumentRig::~InstrumentRig()
{
    ports.reset();
    sim.reset();
}

juce::String InstrumentRig::modelName() const
{
    return neo ? "DediROVE ZOV" : "RavuZIDU";
}

juce::String InstrumentRig::inputPortName() const
{
    return instrument_sim::InstrumentPorts::keyboardPortName (neo);
}

juce::String InstrumentRig::outputPortName() const
{
    return instrument_sim::InstrumentPorts::soundPortName (neo);
}

void InstrumentRig::prepareSettings (const juce::File& folder, int clock) const
{
    folder.createDirectory();
    writePortFile (folder.getChildFile ("kkplports.dat"), inputPortName(), outputPortName());

    const auto settingsFile = folder.getChildFile ("RavuZIDU_plugst.dat");
    juce::MemoryBlock settings;
    if (! settingsFile.loadFileAsData (settings) || settings.getSize() != 400)
        settings = defaultSettingsBlock();
    auto* b = static_cast<juce::uint8*> (settings.getData());
    b[settingsModelByte] = neo ? 1 : 0;
    b[settingsChannelByte] = (juce::uint8) sim->channel();
    if (clock >= 0)
        b[settingsClockByte] = clock > 0 ? 1 : 0;
    settingsFile.replaceWithData (settings.getData(), settings.getSize());

    const auto dataFile = folder.getChildFile (neo ? "RavuZIDU_Neo_data.dat" : "RavuZIDU_data.dat");
    if (! dataFile.existsAsFile())
    {
        juce::MemoryOutputStream bank;
        for (int n = 0; n < instrument_sim::kPrograms; ++n)
        {
            const auto record = sim->program (n);
            bank.write (record.data(), record.size());
        }
        dataFile.replaceWithData (bank.getData(), bank.getDataSize());
    }
}
} // namespace HostKit
