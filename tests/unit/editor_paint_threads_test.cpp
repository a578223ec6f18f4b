// The host's audio thread and the instrument's MIDI input thread never wait
// for the editor's painting. Each paint of the open editor is held open on
// purpose at its first drawing, by a graphics context that stops there,
// while a block with host MIDI and automation runs on a thread of its own and
// an instrument message arrives on another; the paint is let go only once
// both have returned. A paint that held the controller state's lock while it
// drew would keep them waiting until the generous deadline, and fail.

#include "editor_fixture.h"
#include "host_and_instrument.h"

#include <functional>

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
