// The main window's geometry rules and its key table, checked as data.

#include <gtest/gtest.h>

#include "window/KeyCommands.h"
#include "window/WindowLayout.h"

using namespace WindowLayout;

TEST (WindowLayout, HeightRequestsClampToTheZoomRange)
{
    struct Case { float requested; bool keyboard; bool applies; float zoom; float panel; int window; };
    const Case cases[] = {
        { 150.0f, false, false, 1.0f, 630.0f, 0 },            // below 200: nothing changes
        { 205.0f, false, true, 1.0f / 3.0f, 210.0f, 330 },    // smallest zoom
        { 630.0f, false, true, 1.0f, 630.0f, 750 },
        { 630.0f, true, true, 1.0f, 630.0f, 902 },            // the whole keyboard counts
        { 2000.0f, false, true, 1.5f, 945.0f, 1065 },         // largest zoom
    };
    for (const auto& c : cases)
    {
        const auto r = heightRequest (c.requested, 1.5f, c.keyboard, 172);
        EXPECT_EQ (r.applies, c.applies) << c.requested;
        if (! c.applies)
            continue;
        EXPECT_NEAR (r.zoom, c.zoom, 1e-5) << c.requested;
        EXPECT_NEAR (r.panelHeight, c.panel, 1e-3) << c.requested;
        EXPECT_EQ (r.windowHeight, c.window) << c.requested;
    }
}

// The window stays within the monitor's height: at 150 % with the keyboard
// panel it would be 1217 high, and the keys and wheels at its bottom fell
// below a 1200- or 1080-pixel screen.
TEST (WindowLayout, HeightRequestsKeepTheWindowOnItsMonitor)
{
    struct Case { float requested; bool keyboard; int room; float panel; int window; };
    const Case cases[] = {
        { 945.0f, true, 0, 945.0f, 1217 },        // room not known: as before
        { 945.0f, true, 1440, 945.0f, 1217 },     // room enough
        { 945.0f, true, 1200, 928.0f, 1200 },
        { 945.0f, true, 1080, 808.0f, 1080 },
        { 945.0f, false, 1080, 945.0f, 1065 },    // the keyboard hidden: 150 % fits
        { 630.0f, true, 1080, 630.0f, 902 },      // a smaller zoom is kept
        { 945.0f, true, 400, 210.0f, 482 },       // too low even for 33 %: the smallest zoom
    };
    for (const auto& c : cases)
    {
        const auto r = heightRequest (c.requested, 1.5f, c.keyboard, 172, c.room);
        const auto where = juce::String (c.requested) + (c.keyboard ? " with keys" : "") + " in " + juce::String (c.room);
        ASSERT_TRUE (r.applies) << where;
        EXPECT_NEAR (r.panelHeight, c.panel, 0.01f) << where;
        EXPECT_NEAR (r.zoom, c.panel / 630.0f, 1e-5) << where;
        EXPECT_NEAR (r.windowHeight, c.window, 1) << where;
        if (c.room > 0 && c.window <= c.room)
            EXPECT_LE (r.windowHeight, c.room) << where;
    }
}

TEST (WindowLayout, ZoomMenuGivesEditorHeights)
{
    EXPECT_EQ (zoomMenuHeight (0), -1.0f);
    EXPECT_NEAR (zoomMenuHeight (33), 207.9f, 1e-3);
    EXPECT_NEAR (zoomMenuHeight (75), 472.5f, 1e-3);
    EXPECT_NEAR (zoomMenuHeight (150), 945.0f, 1e-3);
}

TEST (WindowLayout, PanelsAndOverlaysArePlaced)
{
    EXPECT_EQ (banksGrid (630), juce::Rectangle<int> (34, 120, 336, 34 * 14));
    EXPECT_EQ (banksGrid (100).getHeight(), 0);
    EXPECT_EQ (storedEditorHeight (99), 630);
    EXPECT_EQ (storedEditorHeight (400), 400);

    EXPECT_EQ (firstVisibleRow (57, 300, 0, 38), 57);      // a grid with no height yet
    EXPECT_EQ (firstVisibleRow (299, 300, 476, 34), 286);  // the last page stays full
    EXPECT_EQ (firstVisibleRow (3, 5, 476, 34), 0);        // fewer rows than fit

    EXPECT_EQ (aboutCard (1000, 500), juce::Point<int> (200, 13));
    EXPECT_EQ (aboutCard (1000, 400), juce::Point<int> (200, 0));
    EXPECT_EQ (aboutCard (500, 500).x, -50);
    EXPECT_EQ (messagePanel (1000, 700), juce::Point<int> (270, 300));

    EXPECT_EQ (keyboardDropY (630, 730, 1.0f), 730);   // 100 above: snaps back
    EXPECT_EQ (keyboardDropY (530, 730, 1.0f), 530);   // 200 above: stays
}

TEST (KeyCommands, EveryContextAnswersAsTheTableSays)
{
    using namespace KeyCommands;
    struct Case { int context; int code; bool command; bool control; Action action; bool handled; };
    const Case cases[] = {
        { 0, 200, false, false, Action::scrollStart, true },
        { 0, 203, false, false, Action::scrollEnd, true },
        { 103, 201, false, false, Action::none, true },          // F1-F4 elsewhere: taken, no effect
        { 0, 204, false, false, Action::showPresetManager, true },
        { 103, 204, false, false, Action::none, true },
        { 105, 205, false, false, Action::toggleBanks, true },   // F6, F7 act everywhere
        { 111, 206, false, false, Action::toggleMidi, true },
        { 0, 207, false, false, Action::none, true },
        { 0, 208, false, false, Action::none, false },           // F9 is not taken
        { 107, 211, false, false, Action::none, false },
        { 0, 13, false, false, Action::none, true },
        { 103, 13, false, false, Action::hideBanks, true },
        { 103, 27, false, false, Action::hideBanks, true },
        { 105, 27, false, false, Action::hideWrite, true },
        { 107, 27, false, false, Action::hideMidi, true },
        { 108, 27, false, false, Action::hideAbout, true },
        { 110, 27, false, false, Action::hidePresetManager, true },
        { 111, 27, false, false, Action::hidePresetManager, true },
        { 0, 27, false, false, Action::none, true },
        { 0, 28, false, false, Action::none, true },
        { 103, 30, false, false, Action::selectPrevious, true },
        { 110, 31, false, false, Action::selectNext, true },
        { 0, 31, false, false, Action::none, true },
        { 0, 'r', true, false, Action::receiveProgram, true },
        { 0, 'R', true, false, Action::receiveProgram, true },
        { 0, 'w', false, true, Action::toggleWrite, true },     // Control acts as Command
        { 0, 'T', true, false, Action::transmitProgram, true },
        { 0, 'f', true, false, Action::toggleBanks, true },
        { 0, 'N', true, false, Action::toggleBanks, true },
        { 0, 'h', true, false, Action::none, true },
        { 0, 'q', true, false, Action::none, false },
        { 105, 'R', true, false, Action::none, false },         // not in the main context
        { 0, 'A', false, false, Action::none, false },
    };
    for (const auto& c : cases)
    {
        const auto d = decide (c.context, c.code, c.command, c.control);
        EXPECT_EQ (d.action, c.action) << c.context << " " << c.code;
        EXPECT_EQ (d.handled, c.handled) << c.context << " " << c.code;
    }
}
