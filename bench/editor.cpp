// What the editor costs the user, beside an empty JUCE editor of the same
// size, all in one run:
//   - the cold first open of the whole editor window: each in a fresh
//     process, as when a musician opens the plug-in's window for the first
//     time in a session; the processor is built first (not timed, or timed
//     apart), then createEditor, the window put on the desktop and its first
//     paint, right after the instance was made and again with the instance
//     made a second earlier (as when the musician opens it after inserting
//     it); a later open (the window closed and opened again) beside it;
//   - the parameter panel's open in a warm process (pictures decoded):
//     building its 27 groups and 234 controls, layout and first paint;
//   - one knob drag step: the value change through the processor and the
//     repaint of what changed (the knob's area of the panel), beside the same
//     area of the empty editor, and beside a repaint of the whole panel.
// The cold figures are medians over the rounds; with no display the windows
// are painted into images (run under xvfb-run -a for the real road).
//
//   bench_editor [rounds] [opens] [drag steps]     default 7 cold rounds, 20 warm opens, 2000 drag steps

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "controls/HorScrollClass.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/HvsCont.h"
#include "engine/PluginProcessor.h"
#include "tests/support/HostXErrorHandler.h"

namespace
{
constexpr int panelWidth = 1400, panelHeight = 630;
// The whole editor's size at a first open with the default settings.
constexpr int windowWidth = 1000, windowHeight = 750;

// The baseline: an editor that paints a plain fill.
class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    EmptyEditor (juce::AudioProcessor& p, int w, int h) : AudioProcessorEditor (p) { setSize (w, h); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};

// The baseline's processor: nothing but what createEditor needs.
class EmptyProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Empty"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new EmptyEditor (*this, windowWidth, windowHeight); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

struct OpenTime
{
    double wallMs = 0, cpuMs = 0;
};

// Opens the processor's editor as a host's window shows it, up to the end of
// its first paint, and closes it again.
OpenTime openWindow (juce::AudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    const double cpuStart = Bench::threadCpuMicroseconds();
    const double us = Bench::microseconds ([&]
    {
        editor.reset (processor.createEditorIfNeeded());
        if (haveDisplay())
        {
            editor->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
            editor->setVisible (true);
            if (auto* peer = editor->getPeer())
                peer->performAnyPendingRepaintsNow();
        }
        else
        {
            editor->setVisible (true);
            auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            juce::ignoreUnused (image);
        }
    });
    const double cpuUs = Bench::threadCpuMicroseconds() - cpuStart;
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return { us * 1e-3, cpuUs * 1e-3 };
}

// One cold run, in this process: "quorel" or "empty", with the instance made
// `settleMs` before the first open. Prints the instance's ms, then wall and
// CPU ms of the first open and of a later one.
int coldChild (const std::string& kind, int settleMs)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::createTempFile ("quorel-bench-editor");
    ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
    // A host has its display open and an X error handler in place (a bare
    // X server refuses some of JUCE's window properties).
    if (haveDisplay())
        HostXErrorHandler::install();

    std::unique_ptr<juce::AudioProcessor> processor;
    const double instanceMs = 1e-3 * Bench::microseconds ([&]
    {
        if (kind == "quorel")
            processor = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
        else
            processor = std::make_unique<EmptyProcessor>();
    });
    if (settleMs > 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);

    const auto first = openWindow (*processor);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const auto later = openWindow (*processor);
    std::printf ("%.3f %.3f %.3f %.3f %.3f\n", instanceMs, first.wallMs, first.cpuMs, later.wallMs, later.cpuMs);
    processor.reset();
    scratch.deleteRecursively();
    return 0;
}

struct ColdFigures
{
    std::vector<double> instance, first, firstCpu, later, laterCpu;
};

void runCold (ColdFigures& into, const std::string& kind, int settleMs)
{
    juce::ChildProcess child;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    if (! child.start (juce::StringArray { self, "--cold-child", kind.c_str(), juce::String (settleMs) }, juce::ChildProcess::wantStdOut))
        return;
    const auto lines = juce::StringArray::fromLines (child.readAllProcessOutput());
    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, " ", {});
        std::vector<double>* columns[] = { &into.instance, &into.first, &into.firstCpu, &into.later, &into.laterCpu };
        if (fields.size() != (int) std::size (columns))
            continue;
        for (int i = 0; i < fields.size(); ++i)
            columns[i]->push_back (fields[i].getDoubleValue());
    }
}

void measureColdOpens (int rounds)
{
    std::map<std::string, ColdFigures> figures;   // by kind and settle time
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 4; ++k)
        {
            // Alternating, so that no kind always runs after the same one.
            const int which = (k + r) % 4;
            const std::string kind = which < 2 ? "quorel" : "empty";
            const int settleMs = which % 2 == 0 ? 0 : 1000;
            runCold (figures[kind + std::to_string (settleMs)], kind, settleMs);
        }

    const auto& opened = figures["quorel0"];
    const auto& settled = figures["quorel1000"];
    const auto& empty = figures["empty0"];
    const auto& emptySettled = figures["empty1000"];
    if (opened.first.empty() || empty.first.empty() || settled.first.empty() || emptySettled.first.empty())
    {
        std::printf ("the cold runs printed nothing\n");
        return;
    }

    const double emptyFirst = Bench::median (empty.first);
    std::printf ("cold first open of the whole editor window (%d x %d at a first start), %d fresh processes each%s;\n"
                 "wall time, and the message thread's CPU time (on a loaded machine the wall time also holds the waiting)\n",
                 windowWidth, windowHeight, rounds, haveDisplay() ? "" : " (painted into images: no display)");
    Bench::report ("instance made (not part of the open)", Bench::median (opened.instance), Bench::median (empty.instance), "ms");
    auto open = [] (const char* what, const ColdFigures& f, const ColdFigures& base, bool later)
    {
        Bench::report (what, Bench::median (later ? f.later : f.first), Bench::median (later ? base.later : base.first), "ms");
        Bench::report ("  CPU time", Bench::median (later ? f.laterCpu : f.firstCpu),
                       Bench::median (later ? base.laterCpu : base.firstCpu), "ms");
    };
    open ("first open, right after the instance", opened, empty, false);
    open ("first open, the instance made 1 s before", settled, emptySettled, false);
    open ("later open (closed and opened again)", opened, empty, true);
    std::printf ("  goal for a first open: at most 2 x the empty editor's + 100 ms = %.1f ms\n\n", 2 * emptyFirst + 100);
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

void measureWarmPanel (int opens, int steps)
{
    if (opens <= 0 || steps <= 0)
        return;

    QuorelAudioProcessor processor (QuorelEdition::instrument);
    auto& images = processor.midiState.sharedImages;
    images.loadEditorImages();
    images.panelBackground = HvsResor::modelBackground (processor.midiState.neoModel, panelWidth, panelHeight);

    std::printf ("parameter panel in a warm process: %d opens, %d drag steps, panel %d x %d\n", opens, steps, panelWidth,
                 panelHeight);

    // ---- Opening --------------------------------------------------------------------
    const double openUs = Bench::microsecondsEach (opens, [&] (int)
    {
        auto panel = openPanel (processor);
        auto image = panel->createComponentSnapshot (panel->getLocalBounds());
        juce::ignoreUnused (image);
    });
    const double emptyOpenUs = Bench::microsecondsEach (opens, [&] (int)
    {
        EmptyEditor editor (processor, panelWidth, panelHeight);
        auto image = editor.createComponentSnapshot (editor.getLocalBounds());
        juce::ignoreUnused (image);
    });
    Bench::report ("open: build + layout + first paint", openUs, emptyOpenUs, "us");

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

    const double dragUs = Bench::microsecondsEach (steps, [&] (int i)
    {
        // Back and forth over the range, so that every event changes the value.
        cutoff->mouseDrag (mouseAt (*cutoff, 30 + (i % 100) - 50, 20));
        juce::Graphics g (screen);
        g.reduceClipRegion (knobArea);
        panel->paintEntireComponent (g, true);
    });

    EmptyEditor empty (processor, panelWidth, panelHeight);
    {
        juce::Graphics g (screen);
        empty.paintEntireComponent (g, true);
    }
    const double emptyDragUs = Bench::microsecondsEach (steps, [&] (int)
    {
        empty.repaint (knobArea);
        juce::Graphics g (screen);
        g.reduceClipRegion (knobArea);
        empty.paintEntireComponent (g, true);
    });
    Bench::report ("drag step: value + repaint of the knob", dragUs, emptyDragUs, "us");

    const double wholeUs = Bench::microsecondsEach (juce::jmax (1, steps / 20), [&] (int)
    {
        panel->repaint();
        for (auto* group : panel->groups)
            group->repaint();
        juce::Graphics g (screen);
        panel->paintEntireComponent (g, true);
    });
    const double emptyWholeUs = Bench::microsecondsEach (juce::jmax (1, steps / 20), [&] (int)
    {
        empty.repaint();
        juce::Graphics g (screen);
        empty.paintEntireComponent (g, true);
    });
    Bench::report ("for comparison: repaint of the whole panel", wholeUs, emptyWholeUs, "us");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 4 && std::string (argv[1]) == "--cold-child")
        return coldChild (argv[2], std::atoi (argv[3]));

    const int rounds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 7;
    const int opens = argc > 2 ? std::atoi (argv[2]) : 20;
    const int steps = argc > 3 ? std::atoi (argv[3]) : 2000;

    Bench::printLoad ("at the start");
    measureColdOpens (rounds);
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const auto scratch = juce::File::createTempFile ("quorel-bench-editor");
        ::setenv ("QUOREL_APPDATA_DIR", scratch.getChildFile ("appdata").getFullPathName().toRawUTF8(), 1);
        measureWarmPanel (opens, steps);
        scratch.deleteRecursively();
    }
    Bench::printLoad ("at the end");
    return 0;
}
