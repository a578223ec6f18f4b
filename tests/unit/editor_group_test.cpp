// Group panels: building from the parameter table, the index map, rescaling,
// refreshes, magnified-view requests, and the envelope graph's edits.

#include "editor_fixture.h"

#include "controls/ZoneKeyClass.h"
#include "editor/EditorRules.h"
#include "editor/HvSOtherCont.h"

using GroupPanel = EditorFixture;

namespace
{
struct MessageCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST_F (GroupPanel, EveryVoiceParameterHasOneControlInsideItsGroup)
{
    int built = 0;
    for (int g = 0; g < EditorRules::groupCount; ++g)
    {
        auto& panel = groupPanel (g);
        const auto& geometry = EditorRules::groupGeometry (g);
        built += panel.controls.size();
        EXPECT_EQ (panel.builtCount, panel.controls.size());
        for (auto* c : panel.controls)
        {
            EXPECT_EQ (table().group[c->parameter], g);
            EXPECT_EQ (processor->paramGroupIndexMap[c->parameter], panel.controls.indexOf (c));
            // Every control that takes space lies wholly inside its group, so
            // it can be seen and reached (the vocoder's eighth bands included).
            if (c->getWidth() > 0)
            {
                EXPECT_TRUE (juce::Rectangle<int> (geometry.width, geometry.height).contains (c->getBounds()))
                    << "parameter " << c->parameter << " at " << c->getBounds().toString() << " in group " << g;
            }
        }
    }
    EXPECT_EQ (built, kVoiceParamCount);

    // The band rows do not overlap.
    for (int p = 201; p < 216; ++p)
        if (p != 208)
        {
            EXPECT_FALSE (control (p).getBounds().intersects (control (p + 1).getBounds())) << p;
        }

    // A second build (a new editor window) writes the same map.
    const auto first = processor->paramGroupIndexMap;
    groups.clear();
    for (int g = 0; g < EditorRules::groupCount; ++g)
        groupPanel (g);
    EXPECT_EQ (processor->paramGroupIndexMap, first);
}

TEST_F (GroupPanel, ScalingMovesControlsGraphAndPanel)
{
    auto& osc = groupPanel (7);
    osc.baseX = 10; osc.baseY = 18; osc.baseWidth = 480; osc.baseHeight = 90;
    osc.ScaleGroup (1.5f);
    EXPECT_EQ (osc.ControlFor (28)->getBounds(), juce::Rectangle<int> (15, 30, 150, 97));
    EXPECT_EQ (osc.getBounds(), juce::Rectangle<int> (15, 27, 720, 135));
    EXPECT_EQ (osc.ControlFor (28)->scale, 1.5f);

    auto& eg = groupPanel (2);
    eg.ScaleGroup (0.5f);
    EXPECT_EQ (eg.envelopeGraph->getBounds(), juce::Rectangle<int> (155, 17, 157, 38));
    EXPECT_EQ (eg.envelopeGraph->scale, 0.5f);
}

TEST_F (GroupPanel, PressesOnThePanelAskForTheMagnifiedViewOnlyWhenSmallOrCtrl)
{
    MessageCounter owner;
    auto& filter = groupPanel (4);
    filter.addChangeListener (&owner);

    struct Case { float zoom; bool ctrl; int expected; };
    for (const auto& c : { Case { 1.0f, false, 0 }, Case { 1.0f, true, 1 }, Case { 0.5f, false, 1 } })
    {
        owner.count = 0;
        filter.scale = c.zoom;
        press (filter, 600, 5, mods (c.ctrl));
        pumpMessages (30);
        EXPECT_EQ (owner.count, c.expected) << c.zoom << " ctrl " << c.ctrl;
    }

    // A control's request reaches the owner as the panel's message.
    owner.count = 0;
    auto* knob = filter.ControlFor (47);
    knob->scale = 0.5f;
    press (*knob, 30, 20);
    pumpMessages (30);
    EXPECT_EQ (owner.count, 1);

    // The common group never asks.
    MessageCounter bar;
    auto& common = groupPanel (0);
    common.addChangeListener (&bar);
    common.scale = 0.3f;
    press (common, 5, 5, mods (true));
    pumpMessages (30);
    EXPECT_EQ (bar.count, 0);
    common.removeChangeListener (&bar);
    filter.removeChangeListener (&owner);
}

TEST_F (GroupPanel, TheGraphFollowsTheEgParametersExactly)
{
    auto& eg = groupPanel (2);
    const int values[] = { 127, 64, 100, 10 };
    for (int k = 0; k < 4; ++k)
        setValue (58 + k, values[k]);
    eg.UpdateAllParameters();
    auto& graph = *eg.envelopeGraph;
    EXPECT_EQ (graph.attack, 63.5f);
    EXPECT_EQ (graph.decay, 32.0f);
    EXPECT_EQ (graph.sustain, 100.0f);
    EXPECT_EQ (graph.release, 5.0f);
    EXPECT_NEAR (graph.pointX[1], 5 + 63.5 * Envel::unit, 1e-4);
    EXPECT_NEAR (graph.pointY[2], 72 - 100 * Envel::unit, 1e-4);

    setValue (61, 101);
    eg.UpdateParameter (61);
    EXPECT_EQ (graph.release, 50.5f);
    EXPECT_EQ (graph.ParameterValue (Envel::releaseValue), 101);
}

TEST_F (GroupPanel, DraggingOneEnvelopePointChangesOnlyThatParameterAtFullResolution)
{
    auto& eg = groupPanel (2);
    // Odd values the user never touches must survive a drag of another point.
    const int values[] = { 41, 31, 99, 11 };
    for (int k = 0; k < 4; ++k)
        setValue (58 + k, values[k]);
    eg.UpdateAllParameters();
    auto& graph = *eg.envelopeGraph;

    const int ax = (int) graph.pointX[1], ay = (int) graph.pointY[1];
    EXPECT_EQ (graph.FindControl (ax, ay), 0);
    press (graph, ax, ay);

    struct Step { int dx; int attack; };
    for (const auto& s : { Step { 1, 42 }, Step { 3, 45 }, Step { 15, 61 }, Step { 200, 127 }, Step { -200, 0 } })
    {
        drag (graph, ax + s.dx, ay);
        pumpMessages (20);
        EXPECT_EQ (table().value[58], s.attack) << s.dx;
    }
    EXPECT_EQ (table().value[59], 31);
    EXPECT_EQ (table().value[60], 99);
    EXPECT_EQ (table().value[61], 11);
    // Nothing was handed to the processor for them: no host gesture began.
    // (The values this test wrote straight into the table can still reach
    // the host by other roads, without a gesture.)
    for (int p : { 59, 60, 61 })
        EXPECT_EQ (host.kindsFor (hostIndexOf (p)).find ('b'), std::string::npos) << p;
    EXPECT_GE (processor->midiState.editCounter, 1);

    // The sustain corner: across moves the decay, up raises the sustain.
    eg.UpdateAllParameters();
    const int sx = (int) ((graph.pointX[2] + graph.pointX[3]) / 2), sy = (int) graph.pointY[2];
    press (graph, sx, sy);
    EXPECT_EQ (graph.activeHandle, 1);
    drag (graph, sx, sy - 15);
    pumpMessages (20);
    EXPECT_EQ (table().value[60], 109);
    EXPECT_EQ (table().value[59], 31);
    drag (graph, sx + 3, sy - 15);
    pumpMessages (20);
    EXPECT_EQ (table().value[59], 35);

    // A press at a small zoom asks for the magnified view instead.
    MessageCounter owner;
    eg.addChangeListener (&owner);
    graph.scale = 0.5f;
    press (graph, sx / 2, sy / 2);
    pumpMessages (20);
    EXPECT_EQ (owner.count, 1);
    EXPECT_FALSE (graph.dragging);
    eg.removeChangeListener (&owner);
}

TEST_F (GroupPanel, StepCellsDrawWhateverLastStepARecordCarries)
{
    auto& steps = control (kParamSteps);
    steps.setBounds (0, 0, 320, 30);
    for (int lastStep : { -5, 0, 4, 8, 9, 200 })
    {
        setValue (kParamLastStep, lastStep);
        juce::Image image (juce::Image::ARGB, 320, 30, true);
        juce::Graphics g (image);
        steps.paint (g);   // never shifts by a negative count or reads past eight cells
    }
    SUCCEED();
}

TEST_F (GroupPanel, TheCommonGroupShowsTheSplitKeyAndHoldsVolumeAndPan)
{
    auto& common = groupPanel (0);
    ASSERT_NE (common.zoneStrip, nullptr);
    EXPECT_EQ (common.zoneStrip->getBounds(), juce::Rectangle<int> (126, 52, 269, 28));
    setValue (kParamSplitKey, 60);
    common.UpdateParameter (kParamSplitKey);
    EXPECT_EQ (common.zoneStrip->splitKey, 60);
    setValue (kParamSplitKey, 72);
    common.UpdateAllParameters();
    EXPECT_EQ (common.zoneStrip->splitKey, 72);

    ASSERT_NE (common.volumeControl, nullptr);
    EXPECT_EQ (common.volumeControl->parameter, kParamVolume);
    EXPECT_EQ (common.panControl->getBounds(), juce::Rectangle<int> (480, 8, 64, 52));
}

TEST_F (GroupPanel, VolumeAndPanReportWithoutCountingEdits)
{
    auto& volume = *groupPanel (0).volumeControl;
    setValue (kParamVolume, 100);
    press (volume, 30, 30);
    drag (volume, 30, 15);
    EXPECT_EQ (table().value[kParamVolume], 110);
    drag (volume, 30, -30);
    EXPECT_EQ (table().value[kParamVolume], 127);
    turn (volume, 1.0f);   // at the top: handed over again, unchanged
    EXPECT_EQ (table().value[kParamVolume], 127);
    EXPECT_EQ (hostValues (kParamVolume), 3);
    EXPECT_EQ (processor->midiState.editCounter, 0);

    volume.scale = 0.5f;   // below the edit threshold a press does not arm
    release (volume, 0, 0);
    press (volume, 30, 30);
    EXPECT_FALSE (volume.dragArmed);
    EXPECT_EQ (volume.requestState, 100);
}
