// What the parameter editor costs the user, beside an empty JUCE editor of
// the same size in the same run:
//   - opening: building the panel with its 27 groups and 234 controls, laying
//     it out and painting it whole for the first time;
//   - one knob drag step: the value change through the processor and the
//     repaint of what changed (the knob's area of the panel), beside the same
//     area of the empty editor, and beside a repaint of the whole panel;
//
//   bench_editor [opens] [drag steps]     default 20 opens, 2000 drag steps
//
// Painting goes into images the way the framework renders a repainted area,
// so no display is needed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/HorScrollClass.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/HvsCont.h"
#include "engine/PluginProcessor.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int panelWidth = 1400, panelHeight = 630;

// The baseline: an editor of the same size that paints a plain fill.
class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    explicit EmptyEditor (juce::AudioProcessor& p) : AudioProcessorEditor (p) { setSize (panelWidth, panelHeight); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

template <typename Fn>
double microsecondsPer (int count, Fn&& fn)
{
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        fn (i);
    return std::chrono::duration<double, std::micro> (Clock::now() - start).count() / count;
}

void report (const char* what, double us, double baselineUs)
{
    std::printf ("%-46s %12.1f us   baseline %10.1f us   %8.1fx\n", what, us, baselineUs, us / baselineUs);
}

juce::MouseEvent mouseAt (juce::Component& c, int x, int y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { (float) x, (float) y },
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, now, { 30.0f, 20.0f }, now, 1, false);
}

// The panel as the main window builds and first shows it.
std::unique_ptr<EditorPanel> openPanel (QuorelAudioProcessor& processor)
{
    auto panel = std::make_unique<EditorPanel> (&processor);
    panel->setBounds (0, 0, panelWidth, panelHeight);
    panel->ScaleEditor (1.0f);
    panel->scrollBar->position = 0;
    panel->scrollBar->Changed();
    panel->SetGroup_Left (0);
    return panel;
}
} // namespace

int main (int argc, char** argv)
{
    const int opens = argc > 1 ? std::atoi (argv[1]) : 20;
    const int steps = argc > 2 ? std::atoi (argv[2]) : 2000;

    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quorel-bench-editor");
    scratch.deleteRecursively();
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);

    QuorelAudioProcessor processor (QuorelEdition::instrument);
    auto& images = processor.midiState.sharedImages;
    images.loadEditorImages();
    images.panelBackground = HvsResor::tiledBackground (HvsResor::modelTexture (processor.midiState.neoModel),
                                                        panelWidth, panelHeight);

    std::printf ("editor benchmark: %d opens, %d drag steps, panel %d x %d\n\n", opens, steps, panelWidth, panelHeight);

    // ---- Opening --------------------------------------------------------------------
    const double openUs = microsecondsPer (opens, [&] (int)
    {
        auto panel = openPanel (processor);
        auto image = panel->createComponentSnapshot (panel->getLocalBounds());
        juce::ignoreUnused (image);
    });
    const double emptyOpenUs = microsecondsPer (opens, [&] (int)
    {
        EmptyEditor editor (processor);
        auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        juce::ignoreUnused (image);
    });
    report ("open: build + layout + first paint", openUs, emptyOpenUs);

    // ---- One drag step ------------------------------------------------------------------
    auto panel = openPanel (processor);
    juce::Image screen (juce::Image::ARGB, panelWidth, panelHeight, true);
    {
        juce::Graphics g (screen);
        panel->paintEntireComponent (g, true);   // fills the groups' cached images
    }

    auto* cutoff = panel->groups[4]->ControlFor (47);
    const auto knobArea = cutoff->getBounds() + panel->groups[4]->getPosition();
    cutoff->mouseDown (mouseAt (*cutoff, 30, 20));

    const double dragUs = microsecondsPer (steps, [&] (int i)
    {
        // Back and forth over the range, so that every event changes the value.
        cutoff->mouseDrag (mouseAt (*cutoff, 30 + (i % 100) - 50, 20));
        juce::Graphics g (screen);
        g.reduceClipRegion (knobArea);
        panel->paintEntireComponent (g, true);
    });

    EmptyEditor empty (processor);
    {
        juce::Graphics g (screen);
        empty.paintEntireComponent (g, true);
    }
    const double emptyDragUs = microsecondsPer (steps, [&] (int)
    {
        empty.repaint (knobArea);
        juce::Graphics g (screen);
        g.reduceClipRegion (knobArea);
        empty.paintEntireComponent (g, true);
    });
    report ("drag step: value + repaint of the knob", dragUs, emptyDragUs);

    const double wholeUs = microsecondsPer (juce::jmax (1, steps / 20), [&] (int)
    {
        panel->repaint();
        for (auto* group : panel->groups)
            group->repaint();
        juce::Graphics g (screen);
        panel->paintEntireComponent (g, true);
    });
    const double emptyWholeUs = microsecondsPer (juce::jmax (1, steps / 20), [&] (int)
    {
        empty.repaint();
        juce::Graphics g (screen);
        empty.paintEntireComponent (g, true);
    });
    report ("for comparison: repaint of the whole panel", wholeUs, emptyWholeUs);

    panel.reset();
    scratch.deleteRecursively();
    return 0;
}
