// A host calls the plug-in on threads of its own and expects to hear from it
// only on its own threads. Here the test's main thread plays the plug-in's
// message thread (which, on Linux, JUCE runs apart from the host's until an
// editor is open), std::threads play the host's threads, and the fixture's
// recorder plays JUCE's edit controller.

#include "processor_fixture.h"
#include "engine/MIDI_PORTS_Control.h"

#include <atomic>

using ProcessorHostThreads = ProcessorFixture;

namespace
{
void playBlocks (QuorelAudioProcessor& p, int count)
{
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int n = 0; n < count; ++n)
    {
        audio.clear();
        midi.clear();
        p.processBlock (audio, midi);
    }
}

// Runs f on a thread of its own, as a host's thread, and waits for it.
template <typename F>
void onHostThread (F&& f)
{
    std::thread t (std::forward<F> (f));
    t.join();
}

std::vector<HostRecorder::Event> eventsFrom (const HostRecorder& host, size_t first)
{
    const auto all = host.snapshot();
    return { all.begin() + (std::ptrdiff_t) juce::jmin (first, all.size()), all.end() };
}

std::string kindsFrom (const HostRecorder& host, size_t first, int hostIndex)
{
    std::string kinds;
    for (const auto& e : eventsFrom (host, first))
        if (e.hostIndex == hostIndex)
            kinds += e.kind;
    return kinds;
}
} // namespace

TEST_F (ProcessorHostThreads, AHostsThreadNeverWaitsForTheMessageThread)
{
    // A host builds, plays, saves, restores and tears down an instance on
    // threads of its own while the plug-in's message thread is busy (in
    // Ardour it waited for a host lock that the audio thread held). No call
    // may wait for it, whichever road the reports take.
    withInstrumentPorts();
    for (const bool messageThreadIsPrivate : { true, false })
    {
        std::atomic<int> stage { 0 };
        std::atomic<bool> done { false };
        std::thread hostThread ([&]
        {
            auto p = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
            p->setMessageThreadIsPrivate (messageThreadIsPrivate);
            stage = 1;
            p->prepareToPlay (48000.0, 256);
            stage = 2;
            playBlocks (*p, 4);
            p->setParameter (44, 0.25f);
            p->setParameter (995, 0.5f);
            (void) p->getParameter (44);
            (void) p->getParameterText (44);
            stage = 3;
            p->setCurrentProgram (5);
            (void) p->getCurrentProgram();
            (void) p->getProgramName (7);
            p->midiState.Send_ParamInt (50, 20);   // the instrument meanwhile
            stage = 4;
            juce::MemoryBlock saved;
            p->getStateInformation (saved);
            p->setStateInformation (saved.getData(), (int) saved.getSize());
            stage = 5;
            playBlocks (*p, 4);
            juce::AudioBuffer<float> audio (2, 256);
            juce::MidiBuffer midi;
            p->processBlockBypassed (audio, midi);
            stage = 6;
            p->releaseResources();
            stage = 7;
            p.reset();
            done = true;
        });

        // Busy: no message is dispatched meanwhile.
        const auto giveUp = juce::Time::getMillisecondCounter() + 20000;
        while (! done && juce::Time::getMillisecondCounter() < giveUp)
            juce::Thread::sleep (5);
        EXPECT_TRUE (done) << "the host's thread waited in stage " << stage.load()
                           << (messageThreadIsPrivate ? ", message thread of its own" : ", host's message thread");

        pumpUntil ([&] { return done.load(); }, 60000);
        hostThread.join();
        pumpMessages (50);
    }
}

TEST_F (ProcessorHostThreads, WithoutAnEditorTheHostHearsFromTheBlockOnly)
{
    auto& p = make();
    p.setMessageThreadIsPrivate (true);
    onHostThread ([&] { p.prepareToPlay (48000.0, 256); });
    const auto prepared = host.snapshot().size();   // the latency, as the host activates it

    // The instrument's volume and a program chosen by the host: the engine
    // takes both at once, and the message thread, not being the host's,
    // tells the host nothing, however long it runs.
    onHostThread ([&] { p.midiState.Send_ParamInt (kParamVolume, 90); });
    onHostThread ([&] { p.setCurrentProgram (5); });
    ASSERT_TRUE (pumpUntil ([&] { return p.midiState.editBuffer.value[kParamVolume] == 90; }));
    pumpMessages (300);
    EXPECT_EQ (host.snapshot().size(), prepared) << "reported from the plug-in's own message thread";

    // The next block on the host's audio thread carries every value the host
    // does not know, without gestures (JUCE's client passes them on as the
    // block's output parameter changes).
    std::thread::id audioThread;
    onHostThread ([&]
    {
        audioThread = std::this_thread::get_id();
        playBlocks (p, 2);
    });
    const auto heard = eventsFrom (host, prepared);
    ASSERT_FALSE (heard.empty());
    std::map<int, float> values;
    for (const auto& e : heard)
    {
        EXPECT_EQ (e.kind, 'v') << "host " << e.hostIndex;
        EXPECT_EQ (e.thread, audioThread) << "host " << e.hostIndex;
        values[e.hostIndex] = e.value;
    }
    for (int h : { 995, 1 })   // both entries of VOLUME
        EXPECT_NEAR (values[h], 90.0f / 127.0f, 1.0e-6f) << h;
    for (int h = 7; h < 228; ++h)   // and the program's voice parameters as the host reads them
    {
        if (values.count (h) != 0)
        {
            EXPECT_EQ (values[h], p.getParameter (h)) << h;
        }
    }

    // With the editor open the message thread is the host's: an instrument
    // change reaches the host there at once, within a gesture as before, and
    // closing the editor ends the gesture while still on the host's thread.
    p.editorOpened();   // (the latency notice, held back till now, comes first)
    const auto before = host.snapshot().size();
    p.ParValueChanged (50, 33);
    const int h = hostIndexOf (50);
    auto now = eventsFrom (host, before);
    ASSERT_EQ (now.size(), 2u);
    EXPECT_EQ (std::string ({ now[0].kind, now[1].kind }), "bv");
    EXPECT_EQ (now[1].hostIndex, h);
    EXPECT_EQ (now[1].thread, std::this_thread::get_id());
    p.editorClosing();
    EXPECT_EQ (kindsFrom (host, before, h), "bve");

    // Closed again: back to the block.
    const auto closed = host.snapshot().size();
    p.ParValueChanged (50, 34);
    pumpMessages (300);
    EXPECT_EQ (host.snapshot().size(), closed);
    onHostThread ([&] { playBlocks (p, 1); });
    EXPECT_EQ (kindsFrom (host, before, h), "bvev");
}

TEST_F (ProcessorHostThreads, LatencyReachesTheHostOnlyOnItsThread)
{
    // The host prepares the plug-in as it activates it, on a thread of its
    // own, and reads the latency once it is active: the latency is there at
    // once (JUCE's client asks the host for nothing while it activates). The
    // notice that has the host read it again comes from the host's threads
    // only: while the message thread is the plug-in's own, it waits for an
    // editor.
    struct Heard { int latency; std::thread::id thread; };
    const auto latencies = [this]
    {
        std::vector<Heard> heard;
        for (const auto& e : host.snapshot())
            if (e.kind == 'l')
                heard.push_back ({ (int) e.value, e.thread });
        return heard;
    };
    const auto messageThread = std::this_thread::get_id();

    auto& p = make();
    p.setMessageThreadIsPrivate (true);
    std::thread::id activating;
    onHostThread ([&] { activating = std::this_thread::get_id(); p.prepareToPlay (48000.0, 256); });
    pumpMessages (100);
    EXPECT_EQ (p.getLatencySamples(), 256);
    auto heard = latencies();
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_EQ (heard[0].thread, activating) << "told from the plug-in's own message thread";

    p.editorOpened();
    heard = latencies();
    ASSERT_EQ (heard.size(), 2u);
    EXPECT_EQ (heard[1].latency, 256);
    EXPECT_EQ (heard[1].thread, messageThread);

    // With the editor open the message thread is the host's: a new
    // preparation is there at once and the notice follows from there.
    onHostThread ([&] { activating = std::this_thread::get_id(); p.prepareToPlay (48000.0, 512); });
    EXPECT_EQ (p.getLatencySamples(), 512);
    ASSERT_TRUE (pumpUntil ([&] { return latencies().size() == 4; }));
    heard = latencies();
    EXPECT_EQ (heard[2].thread, activating);
    EXPECT_EQ (heard[3].latency, 512);
    EXPECT_EQ (heard[3].thread, messageThread);

    // The control edition has no clock and no latency, on any road.
    auto& control = make (QuorelEdition::control);
    control.setMessageThreadIsPrivate (true);
    onHostThread ([&] { control.prepareToPlay (48000.0, 256); });
    control.editorOpened();
    EXPECT_EQ (control.getLatencySamples(), 0);
}

TEST_F (ProcessorHostThreads, TeardownOnTheHostsThreadCrossesNoReport)
{
    // The host's order at the end, on threads of its own while the message
    // thread runs on and the instrument keeps sending: it changes the
    // program, plays its last blocks, deactivates the plug-in and takes its
    // edit controller off the listener list (JUCE's terminate()). No report
    // may touch the list from the message thread (ThreadSanitizer tells one
    // that crosses the removal), and the host hears nothing after it.
    auto& p = make();
    p.setMessageThreadIsPrivate (true);
    onHostThread ([&] { p.prepareToPlay (48000.0, 256); });

    std::atomic<bool> removed { false }, stop { false };
    std::thread instrument ([&]
    {
        for (int n = 0; ! stop; ++n)
        {
            p.midiState.Send_ParamInt (50, n % 100);
            p.midiState.Send_ParamVST3 (kParamControllerFirst + 74, n % 128);
            juce::Thread::sleep (2);
        }
    });
    std::thread hostThread ([&]
    {
        p.setCurrentProgram (5);
        std::thread audio ([&] { playBlocks (p, 20); });
        audio.join();
        p.releaseResources();
        p.removeListener (&host);
        removed = true;
    });

    pumpUntil ([&] { return removed.load(); });
    pumpMessages (300);
    stop = true;
    instrument.join();
    hostThread.join();

    for (const auto& e : host.snapshot())
        EXPECT_NE (e.thread, std::this_thread::get_id()) << e.kind << " for host " << e.hostIndex;
}

TEST_F (ProcessorHostThreads, TheBlocksPlayOnWhileARestoreWaitsForThePort)
{
    // A host restores a project while it plays (a preset recalled, an undo).
    // What the restore sends the instrument waits for the port, held here
    // by another thread; the audio thread plays on meanwhile: the restore
    // holds the controller state's lock only while the state changes hands,
    // not while it sends.
    withInstrumentPorts();
    auto& p = make();
    p.prepareToPlay (48000.0, 256);
    playBlocks (p, 2);   // the clock's first stop and song position are out
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    auto& ports = *p.midiState.portManager;
    ASSERT_TRUE (ports.outOpen.load());

    std::atomic<bool> restored { false }, played { false };
    std::thread host, audio;
    {
        const juce::ScopedLock portHeld (ports.portLock);
        host = std::thread ([&]
        {
            p.setStateInformation (saved.getData(), (int) saved.getSize());
            restored = true;
        });
        // The restore gets to its send well within this.
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        audio = std::thread ([&]
        {
            playBlocks (p, 1);
            played = true;
        });
        for (int ms = 0; ms < 2000 && ! played; ms += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        EXPECT_TRUE (played.load()) << "the block waited for the restore";
        EXPECT_FALSE (restored.load()) << "the restore sent nothing";
    }
    host.join();
    audio.join();
    EXPECT_TRUE (restored.load());
}
