// The editor panel's scroll bar, zoom corner and overlays, the latency
// panel's delay slider and the split-key strip.

#include "kit2_test_support.h"

#include "controls/CorButton.h"
#include "controls/GroupImg.h"
#include "controls/HorScrollClass.h"
#include "controls/RateSlider.h"
#include "controls/ZoneKeyClass.h"

using namespace kit2test;

namespace
{
struct ScrollBar : ::testing::Test
{
    ScrollBar()
    {
        bar.setBounds (0, 0, 500, 14);   // track 472, free track 412
    }
    HorScrollClass bar;
    ChangeCounter changes { bar };
};
} // namespace

TEST_F (ScrollBar, StartsAsTheEditorPanelExpects)
{
    HorScrollClass fresh;
    EXPECT_EQ (fresh.maximum, 1150);
    EXPECT_EQ (fresh.position, 0);
    EXPECT_EQ (fresh.getHeight(), 14);
    EXPECT_EQ (fresh.getTooltip(), "Use keys F1, F2, F3 and F4 to shift to the left");
}

TEST_F (ScrollBar, ArrowsStepAndRepeatWhileHeld)
{
    // At 0 the left arrow moves nothing but still arms the repeat.
    bar.pressAt (3);
    EXPECT_EQ (bar.position, 0);
    EXPECT_EQ (changes.take(), 0);
    EXPECT_TRUE (bar.repeating);
    bar.release();
    EXPECT_FALSE (bar.repeating);
    bar.repeatTick();   // a tick already queued when the arrow was let go
    EXPECT_EQ (bar.position, 0);

    // Right arrow held 1.2 s: the press, then ticks at 500 and 1000 ms.
    bar.pressAt (495);
    EXPECT_EQ (bar.position, 1);
    EXPECT_EQ (changes.take(), 1);
    bar.repeatTick();
    bar.repeatTick();
    EXPECT_EQ (bar.position, 3);
    bar.release();

    // At the end a held arrow stops quietly.
    bar.position = bar.maximum;
    changes.take();
    bar.pressAt (486);
    bar.repeatTick();
    EXPECT_EQ (bar.position, bar.maximum);
    EXPECT_EQ (changes.take(), 0);
    bar.release();
}

TEST_F (ScrollBar, TrackPressCentresTheThumbAndDragsIt)
{
    bar.position = 575;
    const int thumb = bar.thumbLeft();
    EXPECT_EQ (thumb, (int) (575.0f * 412.0f / 1150.0f + 14.0f));

    // On the thumb: nothing moves, but the thumb is picked up.
    bar.pressAt (thumb + 30);
    EXPECT_EQ (bar.position, 575);
    EXPECT_TRUE (bar.thumbDragging);
    EXPECT_EQ (changes.take(), 0);

    bar.dragTo (100);
    EXPECT_EQ (bar.position, (int) ((100.0f - 30.0f - 14.0f) / (412.0f / 1150.0f)));
    EXPECT_EQ (changes.take(), 1);
    bar.dragTo (-50);
    EXPECT_EQ (bar.position, 0);
    bar.release();
    bar.dragTo (300);
    EXPECT_EQ (bar.position, 0) << "no drag after the release";

    // Right of the thumb: it jumps there, clamped at the end.
    bar.pressAt (480);
    EXPECT_EQ (bar.position, 1150);
    EXPECT_TRUE (bar.thumbDragging);
}

TEST_F (ScrollBar, NothingToScrollNeverDividesByZero)
{
    bar.maximum = 0;
    bar.pressAt (200);
    bar.dragTo (300);
    bar.pressAt (495);
    EXPECT_EQ (bar.position, 0);
    EXPECT_EQ (bar.thumbLeft(), 14);

    bar.maximum = 100;
    bar.setBounds (0, 0, 60, 14);   // track narrower than the thumb
    bar.pressAt (30);
    EXPECT_EQ (bar.position, 0);
    snapshot (bar);
}

TEST_F (ScrollBar, ThumbIsDrawnWhereThePositionPutsIt)
{
    // The picture's two-pixel column at x 5 is red: the thumb (and the bar
    // under the arrows) is drawn from it, the track is grey.
    bar.image = codedPicture (153, 18, blue, { 5, 0, 2, 18 }, red);
    for (int position : { 0, 575, 1150 })
    {
        bar.position = position;
        const auto image = snapshot (bar);
        const int left = 14 + (int) ((float) position * 412.0f / 1150.0f);
        EXPECT_EQ (pixel (image, left + 30, 7), red) << position;
        EXPECT_EQ (pixel (image, left + 55, 7), red) << position;
        if (left > 20)
        {
            EXPECT_EQ (pixel (image, left - 4, 7), 0xff808080u) << position;
        }
        if (left + 64 < 486)
        {
            EXPECT_EQ (pixel (image, left + 64, 7), 0xff808080u) << position;
        }
        EXPECT_EQ (pixel (image, 3, 7), red) << "left arrow zone";
    }
}

TEST_F (ScrollBar, ChangedReportsAPositionSetByTheOwner)
{
    bar.position = (int) (bar.maximum * 0.33);
    bar.Changed();
    EXPECT_EQ (bar.position, 379);
    EXPECT_EQ (changes.take(), 1);
    EXPECT_EQ ((int) (bar.maximum * 0.66), 759);
}

namespace
{
struct Corner : ::testing::Test
{
    Corner()
    {
        corner.startWidth = 1000;
        corner.startHeight = 630;
    }

    // The codes delivered after one step, the last one only when several
    // were sent before delivery.
    int delivered() { return changes.take() > 0 ? corner.code : 0; }

    CorButton corner;
    ChangeCounter changes { corner };
};
} // namespace

TEST_F (Corner, PressZones)
{
    struct Case { int x; int code; int mode; };
    const Case cases[] = {
        { 0, 323, CorButton::idle }, { 37, 323, CorButton::idle },
        { 38, 0, CorButton::deadColumn }, { 39, 320, CorButton::resizeArmed }, { 49, 320, CorButton::resizeArmed },
    };
    for (const auto& c : cases)
    {
        corner.code = 0;
        corner.pressAt (c.x, 5.4f);
        EXPECT_EQ (delivered(), c.code) << c.x;
        EXPECT_EQ (corner.mode, c.mode) << c.x;
        corner.release();
        changes.take();
    }
}

TEST_F (Corner, DragReportsHeightChangesAndTheFinalSize)
{
    corner.pressAt (45, 7.0f);
    EXPECT_EQ (delivered(), 320);

    corner.dragTo (45, 27.4f);
    EXPECT_EQ (delivered(), 321);
    EXPECT_EQ (corner.newHeight, 650);
    EXPECT_EQ (corner.newWidth, 1000);

    // Sideways only: the height is the same, nothing is sent.
    corner.dragTo (30, 27.0f);
    EXPECT_EQ (changes.take(), 0);
    EXPECT_EQ (corner.newWidth, 1015);

    corner.dragTo (30, 47.0f);
    EXPECT_EQ (delivered(), 321);
    corner.release();
    EXPECT_EQ (delivered(), 322);
    EXPECT_EQ (corner.newHeight, 670);
    EXPECT_EQ (corner.newWidth, 1015);
}

// The corner sits on the panel's bottom edge, and the panel follows every
// drag step: it rewrites the corner's start size and moves the corner down
// or up with its edge, so the pointer's y inside the corner keeps changing
// under a steady drag. The request is always the height at the press plus
// the pointer's travel on the panel.
TEST_F (Corner, RequestIsTheHeightAtThePressPlusTheTravelWhileThePanelFollows)
{
    juce::Component panel;
    panel.setSize (1000, 630);
    panel.addAndMakeVisible (corner);
    const auto follow = [&]
    {
        if (changes.take() > 0 && corner.code == CorButton::dragging)
        {
            corner.startHeight = corner.newHeight;
            corner.setTopLeftPosition (950, corner.newHeight - 14);
        }
    };
    // The pointer at panel y `py`, as the corner then sees it.
    const auto dragToPanelY = [&] (int py) { corner.dragTo (45, (float) (py - corner.getY())); follow(); };

    struct Case { std::vector<int> steps; int height; };
    const Case cases[] = {
        { { 683 }, 690 },                  // a quick 60-pixel drag in one step: 690, not 750
        { { 650, 700, 740 }, 747 },        // down in steps
        { { 740, 660, 600 }, 607 },        // down, then back up past the start
        { { 623 }, 630 },                  // pressed and released where it was
    };
    for (const auto& c : cases)
    {
        corner.startHeight = 630;
        corner.setTopLeftPosition (950, 616);
        corner.pressAt (45, 7.0f);          // panel y 623
        changes.take();
        for (int py : c.steps)
            dragToPanelY (py);
        corner.release();
        EXPECT_EQ (delivered(), CorButton::dragEnd);
        EXPECT_EQ (corner.newHeight, c.height) << c.steps.back();
    }
}

TEST_F (Corner, APercentageClickAfterADragNeverReplaysIt)
{
    corner.pressAt (45, 7.0f);
    corner.dragTo (45, 107.0f);
    corner.release();
    EXPECT_EQ (delivered(), 322);
    EXPECT_EQ (corner.newHeight, 730);

    // The panel has its new size; now a click on the percentage, with a
    // little travel of the mouse while it is down.
    corner.startHeight = 730;
    corner.pressAt (10, 7.0f);
    EXPECT_EQ (delivered(), 323);
    corner.dragTo (12, 9.0f);
    corner.release();
    EXPECT_EQ (changes.take(), 0) << "no drag or release code after a click on the percentage";
    EXPECT_EQ (corner.code, 323);

    // A release without a press, and a drag after a press on the dead column.
    corner.release();
    corner.pressAt (38, 3.0f);
    corner.dragTo (45, 80.0f);
    corner.release();
    EXPECT_EQ (changes.take(), 0);

    // A fresh drag starts from no travel.
    corner.pressAt (45, 7.0f);
    corner.release();
    EXPECT_EQ (delivered(), 322);
    EXPECT_EQ (corner.newHeight, 730);
}

TEST_F (Corner, ShowsThePercentageOrOnlyTheSmallPicture)
{
    corner.image = codedPicture (50, 14, blue, {}, blue);
    corner.smallImage = codedPicture (14, 14, green, {}, green);
    corner.setSize (50, 14);
    corner.zoomPercent = 87;
    auto image = snapshot (corner);
    EXPECT_EQ (pixel (image, 45, 7), blue);
    bool text = false;
    for (int x = 0; x < 38; ++x)
        for (int y = 0; y < 14; ++y)
            text = text || pixel (image, x, y) != blue;
    EXPECT_TRUE (text) << "the percentage is drawn over the picture";

    corner.setSize (14, 14);
    image = snapshot (corner);
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ (pixel (image, x, 7), green);
}

TEST (DelaySlider, ArrowsStepOnTheTimerAndDragsFollowTheTrack)
{
    RateSlider slider;
    ChangeCounter changes { slider };

    // The press itself changes nothing.
    slider.pressAt (190);
    EXPECT_EQ (slider.value, 0.0f);
    EXPECT_EQ (changes.take(), 0);
    slider.repeatTick();
    slider.repeatTick();
    EXPECT_EQ (slider.value, 2.0f);
    EXPECT_EQ (changes.take(), 1);
    slider.release();

    struct Case { int x; float value; };
    const Case drags[] = { { 100, 500.0f }, { 5, 0.0f }, { 18, 0.0f }, { 182, 1000.0f }, { 199, 1000.0f }, { 19, 6.0f } };
    slider.pressAt (60);
    for (const auto& c : drags)
    {
        slider.dragTo (c.x);
        EXPECT_EQ (slider.value, c.value) << c.x;
        EXPECT_EQ (changes.take(), 1) << "every drag event reports, " << c.x;
    }
    slider.release();

    // Held at the end, every tick still reports.
    slider.value = 1000.0f;
    slider.pressAt (183);
    for (int i = 0; i < 3; ++i)
    {
        slider.repeatTick();
        EXPECT_EQ (changes.take(), 1);
    }
    EXPECT_EQ (slider.value, 1000.0f);
    slider.release();

    slider.pressAt (17);
    slider.value = 0.0f;
    slider.repeatTick();
    EXPECT_EQ (slider.value, 0.0f);
    slider.release();
    slider.repeatTick();
    EXPECT_EQ (changes.take(), 1) << "nothing after the release";
}

TEST (Overlay, DrawsOnlyWhileShownAndReportsEveryPress)
{
    GroupImg shade (0x77000000);
    EXPECT_EQ (shade.getBounds(), GroupImg::parkedBounds());
    ChangeCounter changes { shade };

    shade.setBounds (0, 0, 20, 20);
    shade.setVisible (true);
    EXPECT_EQ (pixel (snapshot (shade), 5, 5), 0u) << "not shown: nothing drawn";
    shade.press();
    EXPECT_EQ (changes.take(), 1);

    shade.shown = true;
    EXPECT_EQ (pixel (snapshot (shade), 5, 5), 0x77000000u);

    GroupImg picture (0);
    picture.setBounds (0, 0, 20, 20);
    picture.shown = true;
    EXPECT_EQ (pixel (snapshot (picture), 5, 5), 0u) << "no picture yet";
    picture.image = codedPicture (10, 10, red, {}, red);
    const auto image = snapshot (picture);
    EXPECT_EQ (pixel (image, 5, 5), red);
    EXPECT_EQ (pixel (image, 15, 15), 0u) << "drawn unscaled";

    picture.setVisible (true);
    picture.startHideTimer (200);
    picture.hideTick();
    EXPECT_FALSE (picture.shown);
    EXPECT_FALSE (picture.isVisible());
    EXPECT_FALSE (picture.hideTimerRunning());
    EXPECT_EQ (picture.getBounds(), GroupImg::parkedBounds());
}

TEST (SplitKeyStrip, ShadesTheNotesAboveTheSplitKey)
{
    ZoneKeyClass strip;
    EXPECT_EQ (strip.getBounds().getWidth(), 269);
    strip.image = codedPicture (269, 18, green, {}, green);

    struct Case { int key; int firstShaded; };
    const Case cases[] = { { 60, 125 }, { 0, 0 }, { 127, 25 * 10 + 16 }, { -5, 0 }, { 300, 25 * 10 + 16 } };
    for (const auto& c : cases)
    {
        strip.Set_SplitKey (c.key);
        const auto image = snapshot (strip);
        const auto shaded = juce::Colour (green).overlaidWith (juce::Colour (0x66000000)).getARGB();
        if (c.firstShaded > 0)
        {
            EXPECT_EQ (pixel (image, c.firstShaded - 1, 9), green) << c.key;
        }
        EXPECT_TRUE (near (pixel (image, c.firstShaded, 9), shaded)) << c.key;
        EXPECT_TRUE (near (pixel (image, 268, 9), shaded)) << c.key;
    }

    ChangeCounter changes { strip };
    strip.releaseAt (10, 10);
    EXPECT_EQ (changes.take(), 1);
    strip.releaseAt (270, 10);
    strip.releaseAt (10, -1);
    EXPECT_EQ (changes.take(), 0);
}

// A held arrow steps a fixed time after the press and every period after
// it, counted from the press, however early or late the timer polls: the
// same short click never steps, a longer hold always does. The delay
// slider's period is 100 ms, the scroll bar's 500 ms.
TEST (HeldArrows, StepAtFixedTimesAfterThePressWhateverTheTimerDoes)
{
    struct Poll { double atMs; float value; };
    const Poll slider[] = { { 25.0, 0.0f }, { 85.0, 0.0f }, { 99.9, 0.0f }, { 100.0, 1.0f }, { 101.0, 1.0f },
                            { 199.0, 1.0f }, { 350.0, 3.0f } };   // a late poll catches up
    RateSlider rate;
    rate.pressAt (190, 1000.0);
    for (const auto& p : slider)
    {
        rate.pollRepeat (1000.0 + p.atMs);
        EXPECT_EQ (rate.value, p.value) << p.atMs;
    }
    rate.release();
    rate.pollRepeat (2000.0);
    EXPECT_EQ (rate.value, 3.0f) << "nothing after the release";

    HorScrollClass bar;
    bar.setBounds (0, 0, 500, 14);
    bar.pressAt (495, 0.0);   // the press itself steps once
    EXPECT_EQ (bar.position, 1);
    const Poll scroll[] = { { 25.0, 1.0f }, { 499.0, 1.0f }, { 500.0, 2.0f }, { 1200.0, 3.0f } };
    for (const auto& p : scroll)
    {
        bar.pollRepeat (p.atMs);
        EXPECT_EQ ((float) bar.position, p.value) << p.atMs;
    }
    bar.release();
}
