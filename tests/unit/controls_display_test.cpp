// The program display (both modes) and the progress overlay.

#include "kit_processor_fixture.h"

#include "controls/LCD_Comp.h"
#include "controls/ProgBar.h"
#include "engine/StateListener.h"

using namespace kittest;

namespace
{
// Checks the program display in both of its constructor modes, and the progress overlay, by
// calling their handlers directly and then reading fields, child bounds and painted pixels. The
// display tests work on the fixture's processor, while the overlay tests build a bar on its own.
// Change messages are counted when a ChangeCounter delivers them; wake-ups of the state's
// listeners are counted here, at the moment of the call, so the two routes can be told apart.
struct Wakeups : stateListener
{
    int count = 0;
    void Update_GUI_asyn() override { ++count; }
};
} // namespace

using LCD_CompTest = KitProcessorFixture;

TEST_F (LCD_CompTest, NumberTextHasThreeDigitsFromOne)
{
    struct Case { int program; const char* text; };
    // The index counts from 0 and the text from 1. The pairs 8/9 and 98/99 sit where the padding
    // loses a zero: 8 gives 009, 9 gives 010.
    const Case cases[] = { { 0, "001" }, { 8, "009" }, { 9, "010" }, { 98, "099" }, { 99, "100" }, { 299, "300" } };
    for (const auto& c : cases)
        EXPECT_EQ (LCD_Comp::NumberText (c.program), juce::String (c.text)) << c.program;
}

TEST_F (LCD_CompTest, SetNumChangesOnlyTheNumber)
{
    LCD_Comp lcd (&processor, false);
    EXPECT_EQ (lcd.getWidth(), 258);
    EXPECT_EQ (lcd.getHeight(), 71);
    lcd.Set_LCD (41, 3, 0, "Warm Pad", "BRASS", "HALL", "CHOR", "DIST", "ARP", "120 BPM");
    EXPECT_EQ (lcd.numberText, "042");
    lcd.Set_Num (0);
    EXPECT_EQ (lcd.numberText, "001");
    // The second argument must not reach the category: categoryValue is still expected to be the 3
    // from Set_LCD, not 7.
    lcd.Set_Num (299, 7);
    EXPECT_EQ (lcd.numberText, "300");
    EXPECT_EQ (lcd.programNumber, 299);
    EXPECT_EQ (lcd.name, "Warm Pad");
    EXPECT_EQ (lcd.categoryValue, 3);
    EXPECT_EQ (lcd.categoryText, "BRASS");
    EXPECT_EQ (lcd.tempoText, "120 BPM");
    EXPECT_EQ (lcd.arpText, "ARP");
}

TEST_F (LCD_CompTest, DialogModeReportsWhichHalfWasHit)
{
    LCD_Comp lcd (&processor, false);
    ChangeCounter changes (lcd);
    struct Case { int x, code; };
    // The two zones meet at x 160, not at the middle of the 258 pixels: 159 still gives code 2.
    const Case cases[] = { { 0, 2 }, { 159, 2 }, { 160, 3 }, { 257, 3 } };
    int sent = 0;
    for (const auto& c : cases)
    {
        lcd.pointerDown ({ c.x, 30 });
        EXPECT_EQ (lcd.code, c.code) << c.x;
        // The expected count is a running total, so each press must add exactly one message.
        EXPECT_EQ (changes.deliver(), ++sent);
    }
}

TEST_F (LCD_CompTest, ApplicationBarPressQueuesOneBankPanelCodeAndWakesEveryListenerOnce)
{
    auto& state = processor.midiState;
    Wakeups first, second;
    state.addStateListener (&first);
    state.addStateListener (&second);
    // Empties the queue, so that the array compared below holds only what the press put there.
    state.TakeGuiUpdates();

    LCD_Comp lcd (&processor, true);
    ChangeCounter changes (lcd);
    lcd.pointerDown ({ 10, 10 });
    EXPECT_EQ (state.TakeGuiUpdates(), juce::Array<juce::uint32> { 0x42300000u });
    EXPECT_EQ (first.count, 1);
    EXPECT_EQ (second.count, 1);
    // In this mode the press travels through the state's queue, and no change message goes out
    // beside it.
    EXPECT_EQ (changes.deliver(), 0);

    // With no window listening the code is dropped.
    state.removeStateListener (&first);
    // The state outlives these two locals, so they have to be off its list before the test
    // returns.
    state.removeStateListener (&second);
    lcd.pointerDown ({ 200, 10 });
    EXPECT_TRUE (state.TakeGuiUpdates().isEmpty());
}

TEST_F (LCD_CompTest, PaintsThePictureAndItsTexts)
{
    LCD_Comp lcd (&processor, false);
    // The picture is twice the component's 258 by 71 and black all over, so a pixel of another
    // colour must come from text.
    lcd.displayImage = codedPicture (516, 142, { { { 0, 0, 516, 142 }, black } });
    auto image = snapshot (lcd);
    EXPECT_FALSE (anyPixelOtherThan (image, lcd.getLocalBounds().reduced (1), black)) << "no text yet";
    lcd.Set_LCD (0, 0, 0, "Warm Pad", "SYNTH", "HALL", "", "", "", "120 BPM");
    image = snapshot (lcd);
    EXPECT_TRUE (anyPixelOtherThan (image, { 16, 11, 30, 20 }, black)) << "number";
    EXPECT_TRUE (anyPixelOtherThan (image, { 60, 10, 100, 20 }, black)) << "name";
    EXPECT_TRUE (anyPixelOtherThan (image, { 180, 28, 56, 20 }, black)) << "category, right-aligned";
    EXPECT_TRUE (anyPixelOtherThan (image, { 30, 44, 25, 12 }, black)) << "summary";
    // The three texts after HALL are empty, so the strip to its right has to stay black.
    for (int y = 44; y < 56; ++y)
        for (int x = 60; x < 150; ++x)
            if (pixel (image, x, y) != black)
                ADD_FAILURE() << "drawn at " << x << "," << y;
}

TEST (ProgBarTest, LaysItselfOutOverTheArea)
{
    ProgBar bar (100, 1000, 700);
    // Both follow from the area: 1000 / 2 - 200 = 300 and 700 / 2 - 20 = 330. The same sums put
    // the 800 by 600 bars below at 200, 280.
    const int x = 300, y = 330;
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_EQ (bar.track->getBounds(), juce::Rectangle<int> (x, y, 384, 24));
    EXPECT_EQ (bar.fill->getBounds(), juce::Rectangle<int> (x, y, 0, 24));
    EXPECT_EQ (bar.caption->getBounds(), juce::Rectangle<int> (x, y + 40, 200, 24));
    EXPECT_EQ (bar.caption->getText(), "-");
    EXPECT_EQ (bar.cancelButton->getBounds(), juce::Rectangle<int> (x + 319, y + 40, 60, 24));
    EXPECT_EQ (bar.cancelButton->commandId, 999);
    EXPECT_EQ (bar.cancelButton->plate.getHeight(), 22);
}

TEST (ProgBarTest, FillIsTheShareOfTheTrackDoneAndTheValueIsClamped)
{
    // The bar is full (384 pixels) when the last program is done, and half
    // full half-way, for one bank and for all 300 programs alike.
    struct Case { int maximum, value, fill, stored; };
    // The fill is 384 * value / maximum with the fraction dropped: 1 of 100 gives 3.84, so 3, and
    // 299 of 300 gives 382.72, so 382.
    const Case cases[] = { { 100, 0, 0, 0 },       { 100, 1, 3, 1 },    { 100, 50, 192, 50 },   { 100, 99, 380, 99 },
                           { 100, 100, 384, 100 }, { 100, 250, 384, 100 }, { 100, -7, 0, 0 },
                           { 300, 150, 192, 150 }, { 300, 299, 382, 299 }, { 300, 300, 384, 300 },
                           // A maximum below 1 never divides by zero.
                           { 1, 1, 384, 1 },    { 0, 5, 0, 0 },          { -3, 5, 0, 0 } };
    for (const auto& c : cases)
    {
        ProgBar bar (c.maximum, 800, 600);
        bar.ValuePBChanged (c.value, "Receiving 042");
        EXPECT_EQ (bar.fill->getWidth(), c.fill) << c.maximum << "/" << c.value;
        EXPECT_EQ (bar.value, c.stored);
        EXPECT_EQ (bar.fill->getHeight(), 24);
        EXPECT_EQ (bar.fill->getX(), 200);
        EXPECT_EQ (bar.caption->getText(), "Receiving 042");
    }
}

TEST (ProgBarTest, DimsEverythingAndBacksTrackCaptionAndButton)
{
    ProgBar bar (100, 800, 600);
    // The image starts transparent, so the pixel at 5, 5 shows the dimming colour with its own
    // alpha, not a blend.
    juce::Image image (juce::Image::ARGB, 800, 600, true);
    {
        juce::Graphics g (image);
        // A direct call to paint leaves out the child components, so the colours read below are
        // the overlay's own backing.
        bar.paint (g);
    }
    EXPECT_EQ (pixel (image, 5, 5), 0xaa000000u);
    EXPECT_EQ (pixel (image, 200 + 192, 280 + 12), 0xff050606u);
    EXPECT_EQ (pixel (image, 200 + 100, 280 + 52), 0xff050606u);
    EXPECT_EQ (pixel (image, 200 + 319 + 30, 280 + 52), 0xff000000u);
}

TEST (ProgBarTest, OwnerMayDeleteTheOverlayFromItsCancelButton)
{
    struct Owner : hvsbutListener
    {
        std::unique_ptr<ProgBar> bar;
        int cancels = 0;
        void Action_HvsButton (HvsBut*, int commandId) override
        {
            cancels += commandId == 999 ? 1 : 0;
            // Deletes the overlay while its button is still notifying, so nothing after the
            // callback may touch the button's members.
            bar.reset();
        }
    } owner;
    owner.bar = std::make_unique<ProgBar> (300, 800, 600);
    owner.bar->cancelButton->addListener (&owner);
    // Fetched before the click because owner.bar is null afterwards; from then on this reference
    // must not be used.
    auto& cancel = *owner.bar->cancelButton;
    cancel.pointerDown();
    cancel.pointerUp ({ 30, 12 });
    EXPECT_EQ (owner.cancels, 1);
    EXPECT_EQ (owner.bar, nullptr);
}
