// The parameter control's gestures and its edit road: drags by kind and
// range, wheel steps, value menus, switches, effect switches, step cells,
// magnified-view requests and the oscillator chooser request.

#include "editor_fixture.h"

#include "editor/EditorRules.h"
#include "engine/GuiUpdateCode.h"

using ParameterControl = EditorFixture;

TEST_F (ParameterControl, DragsFollowTheTotalMovementWithDivisorsByKindAndRange)
{
    struct Step { int dx, dy, expected; };
    struct Case { int param; const char* what; int start; std::vector<Step> steps; };
    const Case cases[] = {
        { 47, "0-127 knob", 64, { { 15, 0, 74 }, { 15, 15, 64 }, { 150, 0, 127 }, { 45, 0, 94 } } },
        { 49, "-63..63 knob, a pixel left of 0", 0, { { -1, 0, 0 }, { -2, 0, -1 } } },
        { 201, "BAND PAR, ten steps a pixel", 100, { { 1, 0, 110 }, { -3, 0, 70 } } },
        { 221, "TEMPO, a step a pixel", 20, { { -5, 0, 20 }, { 3, 0, 23 }, { 0, -10, 30 } } },
        { 227, "RESOLUTION, 15 pixels a step", 0, { { 14, 0, 0 }, { 15, 0, 1 }, { 500, 0, 8 } } },
        { 176, "effect-type box, 15 pixels a type", 0, { { 15, 0, 1 }, { 30, 0, 2 } } },
    };

    for (const auto& c : cases)
    {
        setValue (c.param, c.start);
        auto& knob = control (c.param);
        press (knob, 30, 20);
        for (const auto& s : c.steps)
        {
            drag (knob, 30 + s.dx, 20 + s.dy);
            EXPECT_EQ (table().value[c.param], s.expected) << c.what << " dx " << s.dx << " dy " << s.dy;
        }
        release (knob, 30, 20);
    }
}

TEST_F (ParameterControl, ADragToTheSameValueSendsNothingButEveryOtherGestureAlwaysSends)
{
    auto& knob = control (47);
    setValue (47, 64);
    press (knob, 30, 20);
    drag (knob, 31, 20);   // 64.67 truncates to 64
    EXPECT_EQ (hostValues (47), 0);
    EXPECT_EQ (p().midiState.editCounter, 0);

    // The wheel at the maximum hands the unchanged value over and counts.
    setValue (47, 127);
    turn (knob, 0.5f);
    EXPECT_EQ (table().value[47], 127);
    EXPECT_EQ (hostValues (47), 1);
    EXPECT_EQ (p().midiState.editCounter, 1);

    turn (knob, -0.01f);   // one step whatever the delta
    EXPECT_EQ (table().value[47], 126);
    turn (knob, 0.0f);     // a horizontal wheel does nothing
    EXPECT_EQ (hostValues (47), 2);

    // The step cells take the wheel on the whole mask.
    setValue (kParamSteps, 255);
    turn (control (kParamSteps), 1.0f);
    EXPECT_EQ (table().value[kParamSteps], 255);
}

TEST_F (ParameterControl, ValueMenusListMinimumToMaximumAndApplyOnlyAChoice)
{
    struct Case { int param; int first, last; juce::String firstText; };
    const Case cases[] = {
        { kParamLastStep, 1, 8, "1 Step" },
        { 231, 1, 4, "1 Octave" },
        { 24, -12, 12, "-12" },
        { 14, 0, 16, {} },
    };
    for (const auto& c : cases)
    {
        auto& menuControl = control (c.param);
        menusShown = 0;
        press (menuControl, 5, 5);
        release (menuControl, 5, 5);
        ASSERT_EQ (menusShown, 1) << c.param;

        const auto items = menuItems (shownMenu);
        ASSERT_EQ ((int) items.size(), c.last - c.first + 1) << c.param;
        EXPECT_EQ (items.front().first, 1);
        if (c.firstText.isNotEmpty())
        {
            EXPECT_EQ (items.front().second, c.firstText) << c.param;
        }
        EXPECT_EQ (items.back().second, table().ParamCaption (table().displayKind[c.param], c.last));

        // Dismissing changes nothing; the first item is the minimum.
        const int before = hostValues (c.param);
        menuChoice (0);
        EXPECT_EQ (hostValues (c.param), before);
        setValue (c.param, c.last);
        menuControl.MenuChosen (1);
        EXPECT_EQ (table().value[c.param], c.first) << c.param;
        EXPECT_EQ (hostValues (c.param), before + 1);
    }

    // A ctrl-click never opens a menu, and a menu opens at any zoom.
    auto& selector = control (46);
    menusShown = 0;
    press (selector, 5, 5, mods (true));
    release (selector, 5, 5, mods (true));
    EXPECT_EQ (menusShown, 0);
    selector.scale = 0.4f;
    press (selector, 5, 5);
    release (selector, 5, 5);
    EXPECT_EQ (menusShown, 1);
}

TEST_F (ParameterControl, SwitchesEffectSwitchesAndStepCells)
{
    auto& toggle = control (222);
    setValue (222, 0);
    press (toggle, 5, 5);
    EXPECT_EQ (table().value[222], 1);
    press (toggle, 5, 5);
    EXPECT_EQ (table().value[222], 0);

    // Effect switch: left LED bit 0, right LED bit 1, nothing between.
    auto& fx = control (177);
    setValue (177, 0);
    const std::pair<int, int> presses[] = { { 5, 1 }, { 30, 3 }, { 5, 2 }, { 30, 0 }, { 22, 0 } };
    for (const auto& [x, expected] : presses)
    {
        press (fx, x, 5);
        EXPECT_EQ (table().value[177], expected) << "press at " << x;
    }
    EXPECT_EQ (hostValues (177), 4);

    // Step cells: the leftmost cell is bit 7; a press right of the eighth cell does nothing.
    auto& steps = control (kParamSteps);
    struct Cell { float zoom; int x, expected; };
    const Cell cells[] = { { 1.0f, 0, 128 }, { 1.0f, 300, 1 }, { 1.0f, 320, 0 },
                           { 1.5f, 420, 1 }, { 1.5f, 479, 1 }, { 1.5f, 480, 0 }, { 1.5f, 60, 64 } };
    for (const auto& c : cells)
    {
        setValue (kParamSteps, 0);
        steps.scale = c.zoom;
        press (steps, c.x, 5);
        EXPECT_EQ (table().value[kParamSteps], c.expected) << "zoom " << c.zoom << " x " << c.x;
    }
}

TEST_F (ParameterControl, SmallZoomOrCtrlOrRightClickAsksForTheMagnifiedView)
{
    auto& knob = control (47);
    setValue (47, 64);
    struct Case { float zoom; bool ctrl, right; };
    for (const auto& c : { Case { 0.5f, false, false }, Case { 1.0f, true, false }, Case { 1.0f, false, true } })
    {
        knob.requestState = 0;
        knob.scale = c.zoom;
        press (knob, 30, 20, mods (c.ctrl, c.right));
        drag (knob, 60, 20, mods (c.ctrl, c.right));
        EXPECT_EQ (knob.requestState, 100);
        EXPECT_FALSE (knob.dragArmed);
        EXPECT_EQ (table().value[47], 64);
    }

    // The wheel still edits at a small zoom.
    knob.scale = 0.5f;
    turn (knob, 1.0f);
    EXPECT_EQ (table().value[47], 65);

    // Switches only ask at a small zoom.
    auto& toggle = control (222);
    setValue (222, 0);
    toggle.scale = 0.5f;
    press (toggle, 5, 5);
    EXPECT_EQ (table().value[222], 0);
    EXPECT_EQ (toggle.requestState, 100);
}

TEST_F (ParameterControl, ReleasingAnOscillatorTypeControlAsksForTheChooser)
{
    auto& osc = control (28);
    window->forget();
    press (osc, 10, 10);
    release (osc, 10, 10, mods (true));   // ctrl: nothing
    EXPECT_FALSE (window->contains (GuiUpdateCode::openOscillatorChooser + 28));
    osc.scale = 0.4f;                     // at any zoom
    release (osc, 10, 10);
    EXPECT_TRUE (window->contains (GuiUpdateCode::openOscillatorChooser + 28));
    EXPECT_EQ (menusShown, 0);
}

TEST_F (ParameterControl, EditsReadTheProgramBackOnce500msAfterTheLast)
{
    withInstrumentPorts();
    make();
    processor->midiState.sharedImages.loadEditorImages();
    auto& knob = control (47);
    pumpMessages (100);
    sound->clear();

    double lastEdit = 0;
    for (int n = 0; n < 4; ++n)
    {
        if (n > 0)
            pumpMessages (120);
        turn (knob, 1.0f);
        lastEdit = juce::Time::getMillisecondCounterHiRes();
    }
    auto requests = [this]
    {
        int n = 0;
        for (const auto& a : sound->arrivals())
            if (a.bytes.size() == 8 && a.bytes[6] == 0x10)
                ++n;
        return n;
    };
    EXPECT_EQ (requests(), 0);
    while (requests() == 0 && juce::Time::getMillisecondCounterHiRes() - lastEdit < 3000)
        pumpMessages (5);
    EXPECT_EQ (requests(), 1);
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - lastEdit, 480.0);
    pumpMessages (700);
    EXPECT_EQ (requests(), 1);
}

TEST (EditorRules, KnobFramesAndDivisorsNeverDivideByZero)
{
    struct Case { int value, minimum; float maximum; int frame; };
    const Case cases[] = { { 0, 0, 127, 0 }, { 64, 0, 127, 28 }, { 127, 0, 127, 54 }, { 0, -63, 63, 27 },
                           { 16384, 0, 32767, 27 }, { 5, 5, 5, 0 }, { 9, 0, 0, 0 }, { -400, 0, 127, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (EditorRules::knobFrame (c.value, c.minimum, c.maximum), c.frame) << c.value << " in " << c.minimum << ".." << c.maximum;

    EXPECT_EQ (EditorRules::zoomFromStored (750, 1.5f), 0.75f);
    EXPECT_EQ (EditorRules::zoomFromStored (50, 1.5f), 1.5f);
    EXPECT_EQ (EditorRules::zoomFromStored (0, 1.5f), 1.5f);
    EXPECT_EQ (EditorRules::zoomFromStored (4000, 1.5f), 1.5f);
    EXPECT_EQ (HvsCont::Format (1), "001");
    EXPECT_EQ (HvsCont::Format (73), "073");
    EXPECT_EQ (HvsCont::Format (127), "127");
}

TEST_F (ParameterControl, AKnobDragIsOneHostGestureAndReachesTheInstrument)
{
    withInstrumentPorts();
    make();
    auto& knob = control (47);
    setValue (47, 64);
    pumpMessages (50);
    sound->clear();

    press (knob, 30, 20);
    for (int dx : { 3, 6, 9, 15 })
        drag (knob, 30 + dx, 20);
    release (knob, 45, 20);
    pumpMessages (400);

    const int h = hostIndexOf (47);
    EXPECT_EQ (host.kindsFor (h), "bvvvve");   // one gesture around every change
    EXPECT_EQ (table().value[47], 74);
    ASSERT_TRUE (sound->waitForPackets (4, 5000));
    const auto last = p().midiState.ParamChangeMessage (47, 74);
    bool found = false;
    for (const auto& a : sound->arrivals())
        found = found || a.bytes == std::vector<uint8_t> (last.begin(), last.end());
    EXPECT_TRUE (found);
}

// The knob of an effect type points at the name of the effect it selects:
// the name printed where frame v of the knob points is value v's own.
TEST_F (ParameterControl, EffectTypeKnobsPointAtTheNameOfTheEffectTheySelect)
{
    // Frame v points from lower left (v 0) clockwise to lower right (v 5).
    const juce::Point<int> pointedAt[6] = { { -36, 100 }, { -44, 42 }, { -36, 4 }, { 122, 4 }, { 134, 42 }, { 126, 100 } };
    const auto plain = [] (juce::String t) { return t.removeCharacters (" .").toUpperCase(); };
    for (int param : { (int) kParamPreFxType, (int) kParamModFxType, (int) kParamRevDlyType })
        for (int v = 0; v < 6; ++v)
        {
            EXPECT_EQ (HvsCont::effectTypePlace (v), pointedAt[v]) << v;
            const juce::String name = HvsCont::effectTypeName (param, v);
            const auto caption = table().ParamCaption (table().displayKind[param], v);
            EXPECT_TRUE (plain (name).startsWith (plain (caption))) << param << " value " << v << ": " << name << " / " << caption;
        }
    EXPECT_EQ (HvsCont::effectTypeName (47, 0), nullptr);
}

// A control never stores a value its chooser does not offer: on the
// RavuZIDU the oscillator types end at 127 "Mic In".
TEST_F (ParameterControl, TheOscillatorTypeStopsAtTheModelsLastType)
{
    for (const bool neo : { false, true })
    {
        table().setModel (neo);
        const int last = neo ? 138 : 127;
        auto& osc = control (28);
        setValue (28, last);
        turn (osc, 1.0f);
        EXPECT_EQ (table().value[28], last) << neo;
        turn (osc, -1.0f);
        EXPECT_EQ (table().value[28], last - 1) << neo;
    }
}

// A control its oscillator type does not use is not drawn, and so takes no
// press and no wheel: the pointer finds the group beneath it.
TEST_F (ParameterControl, AControlThatIsNotDrawnTakesNoInput)
{
    auto& group = groupPanel (table().group[29]);   // SEMITONE of oscillator 1, timbre A
    const auto& geometry = EditorRules::groupGeometry (table().group[29]);
    group.baseWidth = geometry.width;
    group.baseHeight = geometry.height;
    group.ScaleGroup (1.0f);
    group.setVisible (true);
    auto& semitone = control (29);
    const auto centre = semitone.getBounds().getCentre();

    table().shown[29] = 1;
    EXPECT_EQ (group.getComponentAt (centre), &semitone);
    table().shown[29] = 0;
    EXPECT_NE (group.getComponentAt (centre), &semitone);
    EXPECT_FALSE (semitone.hitTest (semitone.getWidth() / 2, semitone.getHeight() / 2));
}
