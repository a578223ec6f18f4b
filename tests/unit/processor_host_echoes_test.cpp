// A VST3 host sends every value the plug-in reports back to the processor a
// block or so later. By then the plug-in may hold a newer program: the
// returning values are echoes, not edits, and must neither change the
// engine nor reach the instrument. The fixture's recorder plays the host's
// edit controller; sendBack() plays the host returning what it heard.

#include "processor_fixture.h"

using ProcessorHostEchoes = ProcessorFixture;

namespace
{
struct Report
{
    int hostIndex;
    float value;
};

std::vector<Report> reportsFrom (const HostRecorder& host, size_t& next)
{
    std::vector<Report> result;
    const auto all = host.snapshot();
    for (; next < all.size(); ++next)
        if (all[next].kind == 'v')
            result.push_back ({ all[next].hostIndex, all[next].value });
    return result;
}

void sendBack (QuorelAudioProcessor& p, const std::vector<Report>& reports)
{
    for (const auto& r : reports)
        if (p.getParameter (r.hostIndex) != r.value)   // JUCE's client passes on changes only
            p.setParameter (r.hostIndex, r.value);
}

bool isParameterChange (const std::vector<uint8_t>& bytes)
{
    return bytes.size() > 6 && bytes[0] == 0xF0 && bytes[1] == 0x42 && bytes[5] == 0x18 && bytes[6] == 0x41;
}

int countParameterChanges (const VirtualMidi::RecordingSink& sound)
{
    int n = 0;
    for (const auto& a : sound.arrivals())
        n += isParameterChange (a.bytes) ? 1 : 0;
    return n;
}
} // namespace

TEST_F (ProcessorHostEchoes, EchoesOfAnEarlierProgramAreNotEdits)
{
    withInstrumentPorts();
    auto& p = make();
    size_t next = 0;

    // Two programs chosen in quick succession: the host hears both sets of
    // values before it sends back the first.
    p.setCurrentProgram (3);
    ASSERT_TRUE (pumpUntil ([&] { return ! host.snapshot().empty(); }));
    pumpMessages (50);
    const auto ofProgram3 = reportsFrom (host, next);
    p.setCurrentProgram (150);
    ASSERT_TRUE (pumpUntil ([&] { return host.snapshot().size() > next; }));
    pumpMessages (50);
    const auto ofProgram150 = reportsFrom (host, next);
    ASSERT_FALSE (ofProgram3.empty());
    ASSERT_FALSE (ofProgram150.empty());

    const auto program150 = p.midiState.editBuffer.PatchCollectMem();
    sound->clear();
    sendBack (p, ofProgram3);
    sendBack (p, ofProgram150);
    pumpMessages (200);

    EXPECT_EQ (countParameterChanges (*sound), 0);
    EXPECT_EQ (p.midiState.editBuffer.PatchCollectMem(), program150);

    // An edit of the host's own still counts, also one back to a value an
    // echo carried before.
    const auto& edit = ofProgram3.front();
    sound->clear();
    p.setParameter (edit.hostIndex, 0.0f);
    p.setParameter (edit.hostIndex, edit.value);
    ASSERT_TRUE (sound->waitForPackets (1, 2000));
    EXPECT_EQ (p.getParameter (edit.hostIndex), edit.value);
}

TEST_F (ProcessorHostEchoes, ProgramAutomationKeepsWhatTheHostWrote)
{
    // The host automates PROGRAM (its first entry) 20 ms apart and sends
    // back what it hears one point late. Neither the new programs' values
    // nor the other PROGRAM entry may bring an earlier program back.
    withInstrumentPorts();
    auto& p = make();
    auto& state = p.midiState;
    state.pcAutomation = 1;
    const auto programValue = [&] (int n)
    {
        const juce::ScopedLock sl (state.stateLock);
        return HostParameterMap::hostValue (kParamProgram, n, state.editBuffer);
    };

    size_t next = 0;
    std::vector<Report> late;
    sound->clear();
    for (int program : { 10, 20, 30, 40, 50 })
    {
        p.setParameter (0, programValue (program));
        pumpMessages (20);
        sendBack (p, late);
        late = reportsFrom (host, next);
    }
    sendBack (p, late);
    pumpMessages (200);

    EXPECT_EQ (state.editBuffer.value[kParamProgram], 50);
    EXPECT_EQ (countParameterChanges (*sound), 0);
    std::vector<int> programChanges;
    for (const auto& a : sound->arrivals())
        if (! a.bytes.empty() && (a.bytes[0] & 0xF0) == 0xC0)
            programChanges.push_back (a.bytes[1] - 1);
    EXPECT_EQ (programChanges, (std::vector<int> { 10, 20, 30, 40, 50 }));

    // The host wrote the first entry, which is not told back what it
    // wrote; the second entry shows each program too, and its echoes
    // brought no earlier one back.
    EXPECT_EQ (host.kindsFor (0), "");
    EXPECT_EQ (host.kindsFor (994), "vvvvv");
}

TEST_F (ProcessorHostEchoes, PanelEditsReportedAndSentBackReachTheInstrumentOnce)
{
    // The ordinary road still works: a panel edit goes to the instrument
    // once, and its echo does nothing more.
    withInstrumentPorts();
    auto& p = make();
    size_t next = 0;

    sound->clear();
    p.ParValueChanged (50, 33);
    p.ParValueChanged (50, 34);
    ASSERT_TRUE (sound->waitForPackets (2, 2000));
    const auto reports = reportsFrom (host, next);
    ASSERT_EQ (reports.size(), 2u);
    for (const auto& r : reports)
        p.setParameter (r.hostIndex, r.value);
    pumpMessages (200);
    EXPECT_EQ (countParameterChanges (*sound), 2);
    EXPECT_EQ (p.midiState.editBuffer.value[50], 34);
}
