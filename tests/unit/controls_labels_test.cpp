// The image button, the two labels, the check box and the LED switch.

#include "kit_test_support.h"

#include "controls/Check_But.h"
#include "controls/HvsLabel.h"
#include "controls/LibBut.h"
#include "controls/SimpleLabel.h"
#include "controls/SwitchLED.h"

#include <vector>

using namespace kittest;

namespace
{
// Presses small widgets through their pointer entry points and checks two results: the listener
// calls or change messages that go out, and the pixels of a snapshot. Pictures are made of flat
// colour blocks, so one pixel tells which part of which picture landed there, and 0 means nothing
// was drawn. Change messages are delivered on request and their count runs on through a test, so
// the expected counts are running totals too.
struct LibRecorder : LibButListener
{
    std::vector<std::string> log;
    void LibBut_Clicked (LibBut*, int id) override { log.push_back ("click " + std::to_string (id)); }
    void LibBut_Enter (LibBut*, int id) override { log.push_back ("enter " + std::to_string (id)); }
    void LibBut_Exit (LibBut*, int id) override { log.push_back ("exit " + std::to_string (id)); }
};
} // namespace

// The second recorder is added twice, yet its log equals the first one's, so a listener is kept
// once. No release is sent: the click comes from the press.
TEST (LibButTest, PressIsTheClickAndEnterExitNotifyLastAddedFirst)
{
    LibBut b ("Load", 5);
    EXPECT_EQ (b.getWidth(), 60);
    EXPECT_EQ (b.getHeight(), 40);
    LibRecorder first, second;
    b.addListener (&first);
    b.addListener (&second);
    b.addListener (&second);

    // Separate logs cannot show who was called first, so two more listeners write into one shared
    // list; their enter and exit stay silent to leave the click order alone.
    std::vector<std::string> order;
    struct Tag : LibButListener
    {
        std::vector<std::string>& o; std::string n;
        Tag (std::vector<std::string>& oo, std::string nn) : o (oo), n (std::move (nn)) {}
        void LibBut_Clicked (LibBut*, int) override { o.push_back (n); }
        void LibBut_Enter (LibBut*, int) override {}
        void LibBut_Exit (LibBut*, int) override {}
    } a (order, "a"), c (order, "c");
    b.addListener (&a);
    b.addListener (&c);

    b.pointerEnter();
    b.pointerDown();
    b.pointerExit();
    EXPECT_EQ (first.log, (std::vector<std::string> { "enter 5", "click 5", "exit 5" }));
    EXPECT_EQ (second.log, first.log);
    EXPECT_EQ (order, (std::vector<std::string> { "c", "a" }));
}

TEST (LibButTest, NarrowButtonCutsTheBodyAndCapsTheLastFivePixels)
{
    LibBut b ({}, 1);
    // Drawn at half size, the body is 100 x 24 with green at x 0 to 49 and blue at 50 to 99, and
    // the cap is 5 x 24. At width 60 the cap covers 55 to 59, so blue is left at 50 to 54, where
    // the probe at 60 - 8 = 52 finds it.
    b.bodyImage = codedPicture (200, 48, { { { 0, 0, 200, 48 }, green }, { { 100, 0, 100, 48 }, blue } });
    b.capImage = codedPicture (10, 48, { { { 0, 0, 10, 48 }, red } });
    struct Case { int width, height; };
    for (const auto& c : { Case { 60, 40 }, Case { 140, 24 } })
    {
        b.setSize (c.width, c.height);
        const auto image = snapshot (b);
        // The body is centred in the height: 40 gives (40 - 24) / 2 = 8, so row 7 must be empty,
        // while 24 gives 0 and leaves no row above to look at.
        const int y0 = (c.height - 24) / 2;
        EXPECT_EQ (pixel (image, 10, y0 + 12), green) << c.width;
        EXPECT_EQ (pixel (image, c.width - 3, y0 + 12), red) << c.width;
        EXPECT_EQ (pixel (image, 10, y0 - 1 < 0 ? 0 : y0 - 1), y0 > 0 ? 0u : green) << "nothing above the body";
        if (c.width > 100)
            EXPECT_EQ (pixel (image, 110, y0 + 12), 0u) << "the body is always 100 wide";
        else
            EXPECT_EQ (pixel (image, c.width - 8, y0 + 12), blue) << "the body's right half shows, cut at the edge";
    }
}

TEST (HvsLabelTest, PressSendsOnlyStrictlyInside)
{
    HvsLabel label;
    label.setSize (80, 20);
    ChangeCounter changes (label);
    struct Case { int x, y; bool sends; };
    // The edges count as outside: x must lie between 0 and 80 and y between 0 and 20 without
    // reaching either, so 79,19 sends and 80,10 does not.
    const Case cases[] = { { 0, 0, false }, { 0, 10, false }, { 10, 0, false }, { 1, 1, true },
                           { 79, 19, true }, { 80, 10, false }, { 10, 20, false } };
    int expected = 0;
    for (const auto& c : cases)
    {
        label.pointerDown ({ c.x, c.y });
        expected += c.sends ? 1 : 0;
        EXPECT_EQ (changes.deliver(), expected) << c.x << "," << c.y;
    }
}

TEST (HvsLabelTest, FrameModesFillAndOutline)
{
    HvsLabel label;
    label.setSize (40, 20);
    label.backgroundColour = juce::Colour (green);
    label.frameColour = juce::Colour (red);
    struct Case { int mode; juce::uint32 inside, edge; };
    // Mode 0 draws nothing, 1 fills, 2 fills and outlines. The outline lies within the bounds, as
    // the corner pixel 39,19 of the 40 x 20 label shows.
    const Case cases[] = { { 0, 0, 0 }, { 1, green, green }, { 2, green, red } };
    for (const auto& c : cases)
    {
        label.frameMode = c.mode;
        const auto image = snapshot (label);
        EXPECT_EQ (pixel (image, 20, 10), c.inside) << c.mode;
        EXPECT_EQ (pixel (image, 0, 10), c.edge) << c.mode;
        EXPECT_EQ (pixel (image, 39, 19), c.edge) << c.mode;
    }
}

TEST_F (KitFixture, SimpleLabelFillsAllAndDrawsTextInTheTopTwentyPixels)
{
    SimpleLabel label (juce::Colour (0xff373535), juce::Colours::white, 16.0f, juce::Font::bold,
                       juce::Justification::centredLeft, "Library");
    // Twice the height of the text strip, so text centred in the whole label would show below row
    // 20.
    label.setSize (100, 40);
    const auto image = snapshot (label);
    EXPECT_EQ (pixel (image, 99, 39), 0xff373535u);
    EXPECT_TRUE (anyPixelOtherThan (image, { 0, 0, 100, 20 }, 0xff373535));
    EXPECT_FALSE (anyPixelOtherThan (image, { 0, 20, 100, 20 }, 0xff373535));
}

TEST (Check_ButTest, TogglesOnEveryPressAndShowsTheDownPictureWhileHeld)
{
    Check_But box;
    EXPECT_EQ (box.getWidth(), 30);
    box.onImage = codedPicture (20, 11, { { { 0, 0, 20, 11 }, green } });
    box.offImage = codedPicture (20, 11, { { { 0, 0, 20, 11 }, red } });
    box.downImage = codedPicture (20, 11, { { { 0, 0, 20, 11 }, blue } });
    ChangeCounter changes (box);

    EXPECT_EQ (pixel (snapshot (box), 10, 7), red);
    box.pointerDown();
    EXPECT_TRUE (box.on);
    EXPECT_EQ (pixel (snapshot (box), 10, 7), blue);
    // The state has changed at the press already; the release swaps the picture and sends nothing,
    // hence one message in the end.
    box.pointerUp();
    EXPECT_EQ (pixel (snapshot (box), 10, 7), green);
    EXPECT_EQ (changes.deliver(), 1);

    // A double click toggles twice.
    box.pointerDown();
    box.pointerUp();
    box.pointerDown();
    box.pointerUp();
    EXPECT_TRUE (box.on);
    changes.deliver();
    EXPECT_GE (changes.count, 2);   // change messages coalesce

    // The picture lands at (2, 2, 20, 11) and nowhere else.
    const auto image = snapshot (box);
    EXPECT_EQ (pixel (image, 2, 2), green);
    EXPECT_EQ (pixel (image, 21, 12), green);
    EXPECT_EQ (pixel (image, 1, 1), 0u);
    // 20 x 11 from 2,2 ends at 21,12, so 22,13 is the first pixel beyond the corner.
    EXPECT_EQ (pixel (image, 22, 13), 0u);

    // Setting the state directly sends nothing.
    const int before = changes.count;
    box.on = false;
    box.repaint();
    EXPECT_EQ (changes.deliver(), before);
}

TEST_F (KitFixture, Check_ButPrintOverDrawsTheCaptionRightOfTheBoxOnTheParent)
{
    Check_But box;
    box.setBounds (10, 20, 100, 15);
    box.caption = "Send Clock";
    box.textColour = juce::Colours::white;
    // Starts out transparent, so a pixel other than 0 belongs to the caption. That is expected
    // from x 10 + 30 = 40 on, in the parent's coordinates and not the box's.
    juce::Image parent (juce::Image::ARGB, 400, 60, true);
    {
        juce::Graphics g (parent);
        box.PrintOver (g);
    }
    EXPECT_FALSE (anyPixelOtherThan (parent, { 0, 0, 40, 60 }, 0));
    EXPECT_TRUE (anyPixelOtherThan (parent, { 40, 20, 300, 15 }, 0));
    EXPECT_FALSE (anyPixelOtherThan (parent, { 0, 36, 400, 24 }, 0));

    juce::Image none (juce::Image::ARGB, 400, 60, true);
    box.captionMode = 1;
    juce::Graphics g (none);
    box.PrintOver (g);
    EXPECT_FALSE (anyPixelOtherThan (none, none.getBounds(), 0));
}

TEST (SwitchLEDTest, OnlyPressesOnTheLedToggle)
{
    SwitchLED sw ("Use Loaded Data");
    sw.setBounds (54, 21, 100, 15);
    ChangeCounter changes (sw);
    struct Case { int x; bool toggles; };
    // The LED takes x 0 to 19; from 20 on a press changes nothing and sends nothing.
    const Case cases[] = { { 0, true }, { 19, true }, { 20, false }, { 90, false } };
    bool expected = false;
    int messages = 0;
    for (const auto& c : cases)
    {
        sw.pointerDown ({ c.x, 7 });
        if (c.toggles)
        {
            expected = ! expected;
            ++messages;
        }
        EXPECT_EQ (sw.on, expected) << c.x;
        EXPECT_EQ (changes.deliver(), messages) << c.x;
    }
}

// The LED place starts at 0,5: the 14 x 9 dark frame covers rows 5 to 13, so row 4 stays empty.
TEST (SwitchLEDTest, DrawsTheDarkOrLitFrameAtTheLedPlace)
{
    SwitchLED sw ({});
    sw.setSize (100, 15);
    // Dark frame red (x 0-13), a gap column, lit frame green (x 15-27).
    sw.ledImage = codedPicture (28, 9, { { { 0, 0, 14, 9 }, red }, { { 15, 0, 13, 9 }, green } });
    auto image = snapshot (sw);
    EXPECT_EQ (pixel (image, 0, 5), red);
    EXPECT_EQ (pixel (image, 13, 13), red);
    EXPECT_EQ (pixel (image, 5, 4), 0u);
    sw.on = true;
    image = snapshot (sw);
    EXPECT_EQ (pixel (image, 0, 5), green);
    EXPECT_EQ (pixel (image, 12, 13), green);
    // The lit frame runs one column past the picture: that column stays empty.
    EXPECT_EQ (pixel (image, 13, 9), 0u);
}
