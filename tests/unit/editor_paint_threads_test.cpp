// The host's audio thread and the instrument's MIDI input thread never wait
// for the editor's painting. Each paint of the open editor is held open on
// purpose at its first drawing, by a graphics context that stops there,
// while a block with host MIDI and automation runs on a thread of its own and
// an instrument message arrives on another; the paint is let go only once
// both have returned. A paint that held the controller state's lock while it
// drew would keep them waiting until the generous deadline, and fail.

#include "editor_fixture.h"

#include "engine/InstrumentSysex.h"

#include <atomic>
#include <functional>
#include <thread>

namespace
{
constexpr int deadlineMs = 20000;

// A software renderer that calls `held` at the first thing it draws and
// draws on only when that returns.
class HeldContext final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    HeldContext (const juce::Image& image, std::function<void()> onFirstDrawing)
        : LowLevelGraphicsSoftwareRenderer (image), held (std::move (onFirstDrawing))
    {
    }

    bool wasHeld() const { return heldOnce; }

    void fillRect (const juce::Rectangle<int>& r, bool replace) override { hold(); LowLevelGraphicsSoftwareRenderer::fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { hold(); LowLevelGraphicsSoftwareRenderer::fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override { hold(); LowLevelGraphicsSoftwareRenderer::fillRectList (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { hold(); LowLevelGraphicsSoftwareRenderer::fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { hold(); LowLevelGraphicsSoftwareRenderer::drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { hold(); LowLevelGraphicsSoftwareRenderer::drawLine (l); }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override { hold(); LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t); }

private:
    void hold()
    {
        if (heldOnce)
            return;
        heldOnce = true;
        held();
    }

    std::function<void()> held;
    bool heldOnce = false;
};

// What the host and the instrument do meanwhile, each on a thread of its
// own: automation of timbre B's OSC 1 TYPE (which renames, re-ranges and
// hides the oscillator's controls) and a block with host notes, a
// controller and a program change on the audio thread; on the MIDI input
// thread a program the instrument sends (which replaces the whole edit
// buffer there) and timbre A's OSC 1 TYPE turned on the instrument.
class HostAndInstrument
{
public:
    explicit HostAndInstrument (QuorelAudioProcessor& p) : processor (p) {}

    ~HostAndInstrument() { join(); }

    // Starts both and waits until both have returned, at most the deadline.
    bool runWithin (int milliseconds)
    {
        ++round;
        audioDone.reset();
        midiDone.reset();
        audio = std::thread ([this] { playBlock(); audioDone.signal(); });
        midi = std::thread ([this] { instrumentTurnsKnob(); midiDone.signal(); });
        return audioDone.wait (milliseconds) && midiDone.wait (milliseconds);
    }

    void join()
    {
        for (auto* t : { &audio, &midi })
            if (t->joinable())
                t->join();
    }

    int lastInstrumentType() const { return 10 + round % 20; }
    int lastInstrumentProgram() const { return round % 300; }

private:
    void playBlock()
    {
        const int timbreBOsc1Type = processor.internalToHost[108];
        processor.setParameter (timbreBOsc1Type, (float) (round % 9) / 8.0f);

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer events;
        events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        events.addEvent (juce::MidiMessage::controllerEvent (1, 1, round % 128), 8);
        events.addEvent (juce::MidiMessage::programChange (1, round % 100), 16);
        events.addEvent (juce::MidiMessage::noteOff (1, 60), 32);
        processor.processBlock (buffer, events);
    }

    void instrumentTurnsKnob()
    {
        auto& state = processor.midiState;
        juce::MemoryBlock record;
        int channel = 1;
        {
            const juce::ScopedLock sl (state.stateLock);
            record = state.instrumentBank->GetDataM (lastInstrumentProgram());
            channel = state.midiChannel;
        }
        const auto dump = InstrumentSysex::currentProgramDumpMessage (channel, static_cast<const juce::uint8*> (record.getData()),
                                                                      record.getSize());
        state.handleIncomingMidiMessage (nullptr, juce::MidiMessage (dump.data(), (int) dump.size()));

        const auto knob = state.ParamChangeMessage (28, lastInstrumentType());
        state.handleIncomingMidiMessage (nullptr, juce::MidiMessage (knob.getRawDataPointer(), knob.size()));
    }

    QuorelAudioProcessor& processor;
    int round = 0;
    std::thread audio, midi;
    juce::WaitableEvent audioDone { true }, midiDone { true };
};

void collect (juce::Component& c, std::vector<juce::Component*>& out)
{
    out.push_back (&c);
    for (auto* child : c.getChildren())
        collect (*child, out);
}

juce::String pathOf (const juce::Component* c)
{
    juce::String path;
    for (; c != nullptr; c = c->getParentComponent())
        path = juce::String (typeid (*c).name()) + (path.isEmpty() ? "" : " > ") + path;
    return path;
}
} // namespace

using EditorPaintThreads = EditorFixture;

TEST_F (EditorPaintThreads, NoPaintKeepsTheAudioOrMidiThreadWaiting)
{
    p().prepareToPlay (48000.0, 64);
    std::unique_ptr<juce::AudioProcessorEditor> editor (p().createEditor());
    ASSERT_NE (editor, nullptr);

    // Every component of the open window paints on its own (its children
    // and buffered images aside), so that each paint meets the threads.
    std::vector<juce::Component*> components;
    collect (*editor, components);

    HostAndInstrument others (p());
    int held = 0;
    int paintsOfControls = 0;
    for (auto* c : components)
    {
        if (c->getWidth() <= 0 || c->getHeight() <= 0)
            continue;

        bool inTime = true;
        juce::Image image (juce::Image::ARGB, c->getWidth(), c->getHeight(), true);
        HeldContext context (image, [&] { inTime = others.runWithin (deadlineMs); });
        {
            juce::Graphics g (context);
            c->paint (g);
        }
        others.join();

        if (! context.wasHeld())
            continue;   // drew nothing
        ++held;
        if (dynamic_cast<HvsCont*> (c) != nullptr)
            ++paintsOfControls;
        ASSERT_TRUE (inTime) << "a block or an instrument message waited for the paint of " << pathOf (c);
    }

    // The sweep met the parameter controls, and the threads' work arrived:
    // the instrument's last program is the edit buffer, its knob is on its
    // way to the host.
    EXPECT_GT (paintsOfControls, 100);
    EXPECT_GT (held, paintsOfControls);
    const juce::ScopedLock sl (p().midiState.stateLock);
    EXPECT_EQ (table().PatchGetName().trimEnd(), p().midiState.instrumentBank->get_ProgramName (others.lastInstrumentProgram()).trimEnd());
    EXPECT_EQ (table().lastReceivedValue[28], others.lastInstrumentType());
}
