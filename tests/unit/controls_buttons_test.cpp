// The command and text buttons: where a release counts, who hears it and in
// which order, what each code means, and how the plate is cut and stretched.

#include "kit_test_support.h"

#include "controls/HvBut.h"
#include "controls/HvsBut.h"

#include <memory>
#include <vector>

using namespace kittest;

namespace
{
// Records every call of either listener kind as text, into a shared log.
struct Recorder : hvsbutListener, HvButListener
{
    Recorder (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}
    void Action_HvsButton (HvsBut*, int commandId) override { log.push_back (name + ":" + std::to_string (commandId)); }
    void Action_HvBut (int code, int id) override
    {
        log.push_back (name + ":" + std::to_string (code) + "/" + std::to_string (id));
    }
    std::vector<std::string>& log;
    std::string name;
};

std::unique_ptr<HvsBut> commandButton (int w = 70, int h = 18)
{
    auto b = std::make_unique<HvsBut> ("OK", 42);
    b->InitializeMe (0, 0, w, h);
    return b;
}

std::unique_ptr<HvBut> textButton (int w = 70, int h = 18)
{
    auto b = std::make_unique<HvBut> ("OK", 7);
    b->InitializeMe (0, 0, w, h);
    return b;
}

// A 100 x 18 plate: upper half coded by columns (left edge red, the
// stretched slice green, the rest blue, right edge yellow), lower half magenta.
juce::Image codedPlate()
{
    return codedPicture (100, 18, { { { 0, 0, 100, 9 }, blue },
                                    { { 0, 0, 2, 9 }, red },
                                    { { 2, 0, 10, 9 }, green },
                                    { { 98, 0, 2, 9 }, yellow },
                                    { { 0, 9, 100, 9 }, magenta } });
}
} // namespace

TEST (HvsButTest, ReleaseCountsInsideUpToTheRightAndBottomEdges)
{
    struct Case { int x, y; bool notifies; };
    const Case cases[] = { { 0, 0, true },   { 70, 18, true },  { 70, 0, true },  { 35, 9, true },
                           { -1, 9, false }, { 71, 9, false },  { 35, 19, false }, { 35, -1, false } };
    for (const auto& c : cases)
    {
        std::vector<std::string> log;
        Recorder r (log, "r");
        auto b = commandButton();
        b->addListener (&r);
        b->pointerDown();
        b->pointerUp ({ c.x, c.y });
        EXPECT_EQ (log.size(), c.notifies ? 1u : 0u) << "release at " << c.x << "," << c.y;
        EXPECT_FALSE (b->pressed);
    }
}

TEST (HvsButTest, ReleaseWithoutPressNotifiesNothing)
{
    std::vector<std::string> log;
    Recorder r (log, "r");
    auto b = commandButton();
    b->addListener (&r);
    b->pointerUp ({ 5, 5 });
    EXPECT_TRUE (log.empty());
}

TEST (HvsButTest, ListenersRunLastAddedFirstAndOnceEach)
{
    std::vector<std::string> log;
    Recorder first (log, "first"), second (log, "second");
    auto b = commandButton();
    b->addListener (&first);
    b->addListener (&second);
    b->addListener (&first);   // already there: no second entry
    b->pointerDown();
    b->pointerUp ({ 5, 5 });
    EXPECT_EQ (log, (std::vector<std::string> { "second:42", "first:42" }));
}

TEST (HvsButTest, OwnerDeletingTheButtonFromItsCallStopsTheWalk)
{
    // The main window deletes the write dialog (and so its buttons) when its
    // WRITE or CANCEL button reports; the button must not touch itself after.
    std::vector<std::string> log;
    Recorder untouched (log, "untouched");
    struct Deleter : hvsbutListener
    {
        std::unique_ptr<HvsBut> owned;
        void Action_HvsButton (HvsBut*, int) override { owned.reset(); }
    } deleter;
    deleter.owned = commandButton();
    deleter.owned->addListener (&untouched);
    deleter.owned->addListener (&deleter);
    auto* b = deleter.owned.get();
    b->pointerDown();
    b->pointerUp ({ 5, 5 });
    EXPECT_EQ (deleter.owned, nullptr);
    EXPECT_TRUE (log.empty());
}

TEST (HvsButTest, PlateIsChosenByHeight)
{
    struct Case { int height, plate; };
    const Case cases[] = { { 16, 16 }, { 18, 18 }, { 24, 22 }, { 53, 22 } };
    for (const auto& c : cases)
        EXPECT_EQ (commandButton (70, c.height)->plate.getHeight(), c.plate) << "height " << c.height;

    const Case textCases[] = { { 18, 18 }, { 20, 20 }, { 22, 22 }, { 15, 18 } };
    for (const auto& c : textCases)
        EXPECT_EQ (textButton (70, c.height)->plate.getHeight(), c.plate) << "height " << c.height;
}

TEST (HvsButTest, InitializeMeSetsCaptionLookAndBounds)
{
    auto b = commandButton (70, 16);
    EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (0, 0, 70, 16));
    EXPECT_EQ (b->textColour.getARGB(), 0xff000000u);
    EXPECT_EQ (b->pressedTextColour.getARGB(), 0xffffffffu);
    EXPECT_EQ (b->fontHeight, 12.0f);
    EXPECT_EQ (b->plateHeight, 16);
}

TEST (ButtonPlateTest, NarrowButtonsTakeThePlateWholeWideOnesStretchTheMiddle)
{
    struct Probe { int x; juce::uint32 colour; };
    struct Case { int width; std::vector<Probe> probes; };
    const Case cases[] = {
        // Under 100: the plate's left part 1:1, then the 2-pixel right edge over the last columns.
        { 99, { { 0, red }, { 1, red }, { 5, green }, { 50, blue }, { 96, blue }, { 97, yellow }, { 98, yellow } } },
        // 100 and more: stretched slice, sharp 2-pixel edges at both ends.
        { 100, { { 0, red }, { 1, red }, { 3, green }, { 50, green }, { 97, green }, { 98, yellow }, { 99, yellow } } },
        { 160, { { 0, red }, { 1, red }, { 80, green }, { 157, green }, { 158, yellow }, { 159, yellow } } },
    };
    for (const auto& c : cases)
    {
        auto b = commandButton (c.width, 18);
        b->plate = codedPlate();
        b->caption = {};
        const auto image = snapshot (*b);
        for (const auto& p : c.probes)
            for (int y : { 1, 9, 16 })   // the upper half fills the whole height
                EXPECT_TRUE (near (pixel (image, p.x, y), p.colour))
                    << juce::String::toHexString ((int) pixel (image, p.x, y)) << " width " << c.width << " x " << p.x
                    << " y " << y;
    }
}

TEST (ButtonPlateTest, HoverAndPressShadeTheWholeButton)
{
    auto b = commandButton (120, 18);
    b->plate = codedPicture (100, 18, { { { 0, 0, 100, 18 }, white } });
    b->caption = {};
    struct Case { bool hover, pressed; juce::uint32 expected; };
    // White under 0x11 black is 0xee grey; under 0x22 it is 0xdd; under both 0xcc or so.
    const Case cases[] = { { false, false, 0xffffffff }, { true, false, 0xffeeeeee }, { false, true, 0xffdddddd } };
    for (const auto& c : cases)
    {
        b->hover = c.hover;
        b->pressed = c.pressed;
        const auto colour = juce::Colour (pixel (snapshot (*b), 60, 2));
        EXPECT_NEAR (colour.getRed(), juce::Colour (c.expected).getRed(), 1) << c.hover << c.pressed;
    }
    b->hover = b->pressed = true;
    EXPECT_LT (juce::Colour (pixel (snapshot (*b), 60, 2)).getRed(), 0xdd);
}

TEST (HvsButTest, LedModeIgnoresHoverAndPressButStillNotifies)
{
    std::vector<std::string> log;
    Recorder r (log, "r");
    auto b = commandButton (28, 53);
    b->setLedMode (codedPicture (54, 100, { { { 0, 0, 54, 100 }, green } }),
                   codedPicture (54, 100, { { { 0, 0, 54, 100 }, blue } }));
    b->addListener (&r);

    const auto idle = snapshot (*b);
    EXPECT_EQ (pixel (idle, 13, 25), blue);
    b->pointerEnter();
    b->pointerDown();
    EXPECT_TRUE (sameImage (idle, snapshot (*b)));

    b->pointerUp ({ 10, 10 });
    EXPECT_EQ (log.size(), 1u);

    // Lit: the lit picture and a red outline on the rounded frame's left side.
    b->lit = true;
    const auto lit = snapshot (*b);
    EXPECT_EQ (pixel (lit, 13, 25), green);
    const auto outline = juce::Colour (pixel (lit, 1, 25));
    EXPECT_GT (outline.getRed(), 0xc0);
    EXPECT_LT (outline.getGreen(), 0x40);
    // Nothing is drawn right of or below the 27 x 50 LED.
    EXPECT_FALSE (anyPixelOtherThan (lit, { 28, 0, 1, 53 }, 0));
}

TEST (HvButTest, PressReportsAtOnceReleaseInsideReportsAndSendsAChange)
{
    std::vector<std::string> log;
    Recorder r (log, "r");
    auto b = textButton();
    b->addListener (&r);
    ChangeCounter changes (*b);

    b->pointerDown();
    EXPECT_EQ (log, (std::vector<std::string> { "r:1215/7" }));
    b->pointerUp ({ 70, 18 });
    // The 1216 call is made before any change listener runs.
    EXPECT_EQ (log, (std::vector<std::string> { "r:1215/7", "r:1216/7" }));
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (changes.deliver(), 1);
}

TEST (HvButTest, DraggedOutAndReleasedReportsOnlyThePress)
{
    std::vector<std::string> log;
    Recorder r (log, "r");
    auto b = textButton();
    b->addListener (&r);
    ChangeCounter changes (*b);
    b->pointerDown();
    b->pointerExit();
    b->pointerUp ({ -1, 5 });
    EXPECT_EQ (log, (std::vector<std::string> { "r:1215/7" }));
    EXPECT_EQ (changes.deliver(), 0);

    // Out and back in: the release inside counts.
    b->pointerDown();
    b->pointerExit();
    b->pointerEnter();
    b->pointerUp ({ 3, 3 });
    EXPECT_EQ (log.back(), "r:1216/7");
}

TEST (HvButTest, SetPositionKeepsTheSize)
{
    auto b = textButton (100, 20);
    b->SetPosition (30, 40);
    EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (30, 40, 100, 20));
    EXPECT_EQ (b->x, 30);
    EXPECT_EQ (b->y, 40);
}

TEST (HvButTest, OwnerDeletingTheButtonOnReleaseStopsTheWalk)
{
    // The message box's owner may close it from the 1216 of its own button.
    std::vector<std::string> log;
    Recorder untouched (log, "untouched");
    struct Deleter : HvButListener
    {
        std::unique_ptr<HvBut> owned;
        void Action_HvBut (int code, int) override
        {
            if (code == HvBut::releasedCode)
                owned.reset();
        }
    } deleter;
    deleter.owned = textButton();
    deleter.owned->addListener (&untouched);
    deleter.owned->addListener (&deleter);
    auto* b = deleter.owned.get();
    b->pointerDown();
    b->pointerUp ({ 5, 5 });
    EXPECT_EQ (deleter.owned, nullptr);
    EXPECT_EQ (log, (std::vector<std::string> { "untouched:1215/7" }));
}
