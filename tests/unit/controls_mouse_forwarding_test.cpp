// The kit's mouse handlers hand positions (in the widget's own coordinates)
// and modifiers to the entry points the behaviour tests drive.

#include "kit_processor_fixture.h"

#include "controls/HvBut.h"
#include "controls/HvsBut.h"
#include "controls/HvsGrid.h"

using namespace kittest;

namespace
{
// Hands made-up mouse events to the widgets' own handlers and checks that position, modifiers and
// wheel movement arrive. The events name the widget as both target and origin, so their points are
// local to it wherever its bounds lie. A listener counts the button calls and keeps the grid's
// codes in order.
juce::MouseEvent eventAt (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, p.toFloat(), now, 1, false);
}

struct Count : hvsbutListener, HvButListener, GridListener
{
    int hvs = 0, hv = 0;
    std::vector<int> grid;
    void Action_HvsButton (HvsBut*, int) override { ++hvs; }
    void Action_HvBut (int, int) override { ++hv; }
    // The code is copied at the moment of the call, because the grid's field holds just the latest
    // one and a single press can report two.
    void Action_Grid (HvsGrid* g) override { grid.push_back (g->code); }
};
} // namespace

TEST (KitMouseForwarding, ButtonsTakeTheReleasePointInTheirOwnCoordinates)
{
    Count count;
    HvsBut command ("OK", 1);
    command.InitializeMe (300, 200, 70, 18);   // far from the origin: positions must be local
    command.addListener (&count);
    command.mouseEnter (eventAt (command, { 5, 5 }));
    EXPECT_TRUE (command.hover);
    command.mouseDown (eventAt (command, { 5, 5 }));
    // The release point 70,18 equals the button's size and still counts; 71 is one too far, hence
    // one click. Taken in the parent's coordinates it would be 370,218 and miss.
    command.mouseUp (eventAt (command, { 70, 18 }));
    command.mouseDown (eventAt (command, { 5, 5 }));
    command.mouseUp (eventAt (command, { 71, 5 }));
    command.mouseExit (eventAt (command, { 80, 5 }));
    EXPECT_EQ (count.hvs, 1);
    EXPECT_FALSE (command.hover);

    HvBut text ("OK", 2);
    text.InitializeMe (400, 300, 100, 20);
    text.addListener (&count);
    text.mouseDown (eventAt (text, { 1, 1 }));
    text.mouseUp (eventAt (text, { 0, 0 }));
    // One press and release notify twice here, where the other button notified once.
    EXPECT_EQ (count.hv, 2);
}

using KitMouseForwardingGrid = KitProcessorFixture;

TEST_F (KitMouseForwardingGrid, GridTakesModifiersAndWheelDeltas)
{
    Count count;
    HvsGrid grid (&processor);
    grid.SetUpAsProgramList (34);
    grid.setBounds (34, 120, 336, 340);
    grid.addListener (&count);

    grid.mouseDown (eventAt (grid, { 250, 40 }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (count.grid, (std::vector<int> { 91, 88 }));
    // y 40 lies in the second row of 34 pixels, and rows count from 0.
    EXPECT_EQ (grid.selectedRow, 1);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.25f;
    grid.mouseWheelMove (eventAt (grid, { 100, 100 }), wheel);
    EXPECT_EQ (grid.scrollPosition, 1);

    grid.mouseDown (eventAt (grid, { 100, 40 }));
    grid.mouseDrag (eventAt (grid, { 100, 400 }));
    // y 400 is below the grid's 340 pixels, so the drag scrolls on from where the wheel left the
    // list.
    EXPECT_EQ (grid.firstVisibleRow, 2);
}
