// The instrument plays what the editor shows. Every road that replaces the
// edit buffer from the plug-in's side (the host's program list, a rename, a
// program file or the library, a restore, the SEND menu, the panel's
// transmit, a program chosen by number) sends the new program to the
// instrument by the one program road, and an answer to a request made
// before it no longer counts. Nothing sent before a program arrives after
// it, and what the instrument chose itself is never sent back to it.

#include "processor_fixture.h"
#include "engine/HostParameterMap.h"
#include "engine/InstrumentSysex.h"
#include "engine/LatencyTable.h"

#include <functional>

namespace
{
using Bytes = std::vector<uint8_t>;

bool isCurrentDump (const Bytes& b) { return b.size() == 374 && b[0] == 0xF0 && b[6] == 0x40; }
bool isParameterChange (const Bytes& b) { return b.size() > 6 && b[0] == 0xF0 && b[6] == 0x41; }
bool isProgramChange (const Bytes& b) { return b.size() == 2 && (b[0] & 0xF0) == 0xC0; }
bool isProgramMessage (const Bytes& b) { return isCurrentDump (b) || isProgramChange (b); }

juce::MemoryBlock recordOf (const Bytes& dump)
{
    const auto record = InstrumentSysex::unpackDump (dump.data(), dump.size());
    return juce::MemoryBlock (record.data(), record.size());
}

juce::MemoryBlock editBufferRecord (QuorelAudioProcessor& p)
{
    const juce::ScopedLock sl (p.midiState.stateLock);
    return p.midiState.editBuffer.PatchCollectMem();
}

juce::MemoryBlock pluginRecord (QuorelAudioProcessor& p, int n)
{
    const juce::ScopedLock sl (p.midiState.stateLock);
    return p.midiState.pluginBank->GetDataM (n);
}

// A program blob, as the library page and a program file hand it over.
juce::MemoryBlock programBlob (const juce::MemoryBlock& record)
{
    juce::MemoryBlock blob;
    QuorelAudioProcessor::addHeader (QuorelAudioProcessor::Header_Patch(), blob);
    blob.append (record.getData(), record.getSize());
    return blob;
}

// A project saved with host program `program` and an edit not in any bank
// (TRANSPOSE), whole or as the layout alone (a bank file from elsewhere).
juce::MemoryBlock savedProject (QuorelAudioProcessor& p, int program, bool withExtension)
{
    juce::MemoryBlock blob;
    {
        const juce::ScopedLock sl (p.midiState.stateLock);
        p.midiState.hostProgram = program;
        p.midiState.editBuffer.Patch_Set (p.midiState.pluginBank->GetDataM (program));
        p.midiState.editBuffer.value[20] = 7;
    }
    p.getStateInformation (blob);
    if (! withExtension)
        blob.setSize ((size_t) QuorelAudioProcessor::bankStateSize);
    return blob;
}

struct Road
{
    const char* what;
    std::function<void (QuorelAudioProcessor&)> replace;
    int programChange;   // -1: the program goes whole; else the program change's data byte
};

const Road roads[] = {
    { "the host's program list", [] (QuorelAudioProcessor& p) { p.setCurrentProgram (12); }, -1 },
    { "a host program renamed", [] (QuorelAudioProcessor& p) { p.changeProgramName (13, "Renamed"); }, -1 },
    { "a library favourite, ADD CURRENT or a program file",
      [] (QuorelAudioProcessor& p)
      {
          const auto blob = programBlob (pluginRecord (p, 14));
          p.setCurrentProgramStateInformation (blob.getData(), (int) blob.getSize());
      }, -1 },
    { "a project restored",
      [] (QuorelAudioProcessor& p)
      {
          const auto blob = savedProject (p, 21, true);
          p.setStateInformation (blob.getData(), (int) blob.getSize());
      }, -1 },
    { "a bank file without the extension",
      [] (QuorelAudioProcessor& p)
      {
          const auto blob = savedProject (p, 22, false);
          p.setStateInformation (blob.getData(), (int) blob.getSize());
      }, -1 },
    { "the SEND menu's bank preset",
      [] (QuorelAudioProcessor& p) { p.midiState.SEND_HOST_DISPLAY (toByteArray (pluginRecord (p, 15))); }, -1 },
    { "the panel's transmit, the banks panel on loaded data",
      [] (QuorelAudioProcessor& p) { p.midiState.SEND_PROGRAM (false, 0, toByteArray (pluginRecord (p, 16))); }, -1 },
    { "a program chosen by number (PROGRAM lane, banks panel)",
      [] (QuorelAudioProcessor& p) { p.midiState.CHANGE_PROGRAM (117); }, 18 },
};

// The program messages the instrument got, once the last has been quiet a while.
std::vector<Bytes> programsReceived (const VirtualMidi::RecordingSink& sound)
{
    std::vector<Bytes> programs;
    pumpUntil ([&]
    {
        for (const auto& a : sound.arrivals())
            if (isProgramMessage (a.bytes))
                return true;
        return false;
    }, 2000);
    pumpMessages (200);
    for (const auto& a : sound.arrivals())
        if (isProgramMessage (a.bytes))
            programs.push_back (a.bytes);
    return programs;
}
} // namespace

struct ProcessorProgramRoads : ProcessorFixture
{
    QuorelAudioProcessor& fresh()
    {
        destroyProcessor();
        sound.reset();
        keyboard.reset();
        withInstrumentPorts();
        auto& p = make();
        pumpMessages (100);
        sound->clear();
        return p;
    }
};

TEST_F (ProcessorProgramRoads, EveryRoadThatReplacesTheProgramSendsIt)
{
    for (const auto& road : roads)
    {
        auto& p = fresh();
        road.replace (p);
        const auto shown = editBufferRecord (p);

        const auto programs = programsReceived (*sound);
        ASSERT_EQ (programs.size(), 1u) << road.what;
        if (road.programChange < 0)
        {
            ASSERT_TRUE (isCurrentDump (programs.back())) << road.what;
            EXPECT_EQ (recordOf (programs.back()), shown) << road.what << ": the instrument plays what the editor shows";
        }
        else
        {
            EXPECT_EQ (programs.back(), (Bytes { 0xC0, (uint8_t) road.programChange })) << road.what;
        }
    }
}

TEST_F (ProcessorProgramRoads, AnAnswerToARequestMadeBeforeARoadKeepsItsProgram)
{
    // The read-back (or RECV) asks; before the answer the program is
    // replaced here and sent. The answer carries the program replaced: the
    // editor and the host keep the new one, which the instrument plays.
    for (const auto& road : roads)
    {
        auto& p = fresh();
        p.midiState.Send_REQUEST (InstrumentSysex::currentProgramRequest, 0);
        road.replace (p);
        const auto shown = editBufferRecord (p);
        window->forget();

        p.midiState.MIDIExclRec (currentDump (1, pluginRecord (p, 200)));
        EXPECT_EQ (editBufferRecord (p), shown) << road.what;
        EXPECT_FALSE (p.midiState.AwaitsAnswer()) << road.what << ": the answer still counts as one";
        EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { GuiUpdateCode::programReplaced })) << road.what;

        // A request made after the road is answered as ever.
        p.midiState.Send_REQUEST (InstrumentSysex::currentProgramRequest, 0);
        p.midiState.MIDIExclRec (currentDump (1, pluginRecord (p, 201)));
        EXPECT_EQ (editBufferRecord (p), pluginRecord (p, 201)) << road.what;
    }
}

TEST_F (ProcessorProgramRoads, AHostValueWrittenBeforeAProgramArrivesBeforeIt)
{
    // With a latency preset the host's values wait for the delay (62 ms
    // for SMALL at 48 kHz); the program chosen next must not overtake them,
    // or the instrument plays it with the old value.
    constexpr int cutoff = 47;
    const Road hostRoads[] = {
        { "the host's program list", [] (QuorelAudioProcessor& p) { p.setCurrentProgram (30); }, -1 },
        { "a PROGRAM lane point",
          [] (QuorelAudioProcessor& p)
          {
              const float v = [&] { const juce::ScopedLock sl (p.midiState.stateLock);
                                    return HostParameterMap::hostValue (kParamProgram, 131, p.midiState.editBuffer); }();
              p.setParameter (p.internalToHost[kParamProgram], v);
          }, 32 },
    };

    for (const auto& road : hostRoads)
    {
        auto& p = fresh();
        p.prepareToPlay (48000.0, 512);
        p.midiState.pcAutomation = 1;
        p.midiState.latencyMode = 401;
        ASSERT_EQ (LatencyTable::delayMs (p.midiState.latencyMode, p.midiState.rateIndex, p.midiState.userDelays), 62);
        float value = 0.0f;
        {
            const juce::ScopedLock sl (p.midiState.stateLock);
            const int other = p.midiState.editBuffer.value[cutoff] == 10 ? 11 : 10;
            value = HostParameterMap::hostValue (cutoff, other, p.midiState.editBuffer);
        }
        p.setParameter (p.internalToHost[cutoff], value);
        road.replace (p);

        ASSERT_EQ (programsReceived (*sound).size(), 1u) << road.what;
        std::vector<char> order;
        for (const auto& a : sound->arrivals())
            if (isParameterChange (a.bytes) || isProgramMessage (a.bytes))
                order.push_back (isParameterChange (a.bytes) ? 'v' : 'p');
        EXPECT_EQ (std::string (order.begin(), order.end()), "vp") << road.what;
    }
}

TEST_F (ProcessorProgramRoads, APanelEditRightAfterAProgramArrivesAfterIt)
{
    // The program waits a moment for a newer one; a knob turned meanwhile
    // must not reach the instrument first, where the program would undo it.
    auto& p = fresh();
    p.setCurrentProgram (40);
    p.ParValueChanged (47, 10);

    ASSERT_EQ (programsReceived (*sound).size(), 1u);
    std::vector<char> order;
    for (const auto& a : sound->arrivals())
        if (isParameterChange (a.bytes) || isProgramMessage (a.bytes))
            order.push_back (isParameterChange (a.bytes) ? 'v' : 'p');
    EXPECT_EQ (std::string (order.begin(), order.end()), "pv");
    EXPECT_EQ (p.midiState.editBuffer.value[47], 10);
}

TEST_F (ProcessorProgramRoads, TheInstrumentsOwnProgramChangeIsNotSentBack)
{
    // The instrument selects its program 40 as bank 0, program change 40:
    // the editor follows, and nothing goes back (with its MIDI thru on it
    // would loop).
    auto& p = fresh();
    for (const Bytes& m : { Bytes { 0xB0, 0, 0 }, Bytes { 0xB0, 32, 0 }, Bytes { 0xC0, 40 } })
        keyboard->send (m);
    ASSERT_TRUE (pumpUntil ([&] { const juce::ScopedLock sl (p.midiState.stateLock);
                                  return p.midiState.editBuffer.value[kParamProgram] == 39; }));
    pumpMessages (300);
    EXPECT_TRUE (sound->arrivals().empty()) << sound->arrivals().size() << " messages went back";
}

TEST_F (ProcessorProgramRoads, ARestoreRightAfterAHostProgramIsTheOnlyProgramSent)
{
    // A host reopening a project chooses its program and restores the
    // state a few milliseconds later: the instrument gets the restored edit
    // buffer alone, not first the bank's record of the program.
    auto& saver = make();
    const auto project = savedProject (saver, 17, true);
    const auto saved = juce::MemoryBlock (static_cast<const char*> (project.getData()) + 94824, kProgramRecordSize);

    auto& p = fresh();
    p.setCurrentProgram (17);
    juce::Thread::sleep (5);
    p.setStateInformation (project.getData(), (int) project.getSize());

    const auto programs = programsReceived (*sound);
    ASSERT_EQ (programs.size(), 1u);
    EXPECT_EQ (recordOf (programs.front()), saved);
}

TEST_F (ProcessorProgramRoads, AProgramTakenEarlierButSentLaterNeverUndoesANewerOne)
{
    // Programs are taken in the order the edit buffer is replaced, under the
    // lock, and sent once it is let go: two threads replacing the edit
    // buffer may send in the other order. The older, arriving second, is
    // dropped; the instrument ends on what the edit buffer holds.
    auto& p = fresh();
    MidiCntrState::ProgramSend older, newer;
    {
        const juce::ScopedLock sl (p.midiState.stateLock);
        older = p.midiState.ReplaceEditBuffer (toByteArray (pluginRecord (p, 30)));
        newer = p.midiState.ReplaceEditBuffer (toByteArray (pluginRecord (p, 31)));
    }
    p.midiState.SendProgramToInstrument (newer);
    p.midiState.SendProgramToInstrument (older);

    const auto programs = programsReceived (*sound);
    ASSERT_EQ (programs.size(), 1u);
    EXPECT_EQ (recordOf (programs.front()), pluginRecord (p, 31));
    EXPECT_EQ (editBufferRecord (p), pluginRecord (p, 31));
}
