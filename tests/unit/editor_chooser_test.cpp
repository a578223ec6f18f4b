// The oscillator-type chooser and its numbered list.

#include "editor_fixture.h"

#include "editor/OscSelect.h"

struct OscChooser : EditorFixture
{
    // A chooser for a parameter on a model, sized like the main area.
    OscSelect& open (int param, bool neo, int height = 730)
    {
        // The model is kept in two places, and both are set before the chooser is built so that
        // its list and the parameter table agree on the number of types.
        processor->midiState.neoModel = neo;
        table().neoModel = neo ? 1 : 0;
        chooser = std::make_unique<OscSelect> (processor.get(), param);
        chooser->addChangeListener (&closed);
        chooser->SetPosition (0, 0, 1000, height);
        return *chooser;
    }

    void TearDown() override
    {
        // The chooser was built on the fixture's processor, so it is unhooked from the counter and
        // destroyed before the base class tears down.
        if (chooser != nullptr)
            chooser->removeChangeListener (&closed);
        chooser.reset();
        EditorFixture::TearDown();
    }

    // Change messages are delivered asynchronously, so tests must pump the message loop before
    // they read the count.
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } closed;

    std::unique_ptr<OscSelect> chooser;
};

TEST_F (OscChooser, ListsTheModelsTypesAndJumpsToTheFamiliesAsTheyAreDrawn)
{
    struct Case { bool neo; int rows; const char* last; int analog, dwgs, pcm, mic; };
    // The RavuZIDU's PCM family starts at 97 ("A.Piano"), where the selector
    // starts drawing "PCM".
    for (const auto& c : { Case { false, 128, "Mic In", 1, 33, 97, 127 }, Case { true, 139, "Mic In", 1, 33, 73, 138 } })
    {
        auto& osc = open (28, c.neo);
        auto& list = *osc.list;
        ASSERT_EQ (list.rowCount, c.rows);
        EXPECT_EQ (list.items[0], "OFF");
        EXPECT_EQ (list.items[c.rows - 1], c.last);
        EXPECT_EQ (list.selectedRow, -1);
        EXPECT_EQ (list.topRow, 0);

        const int expected[] = { c.analog, c.dwgs, c.pcm, c.mic };
        for (int k = 0; k < 4; ++k)
        {
            osc.Action_HvsButton (osc.familyButtons[k], 999);
            EXPECT_EQ (list.selectedRow, expected[k]) << c.neo << " family " << k;
            // The chosen row goes to the top unless that would scroll past the end. With 128 rows
            // and 22 visible, the top stops at 106, so row 127 is selected at the bottom.
            EXPECT_EQ (list.topRow, juce::jmin (expected[k], list.rowCount - list.visibleRows()));
        }
        EXPECT_EQ (hostValues (28), 0);   // jumps send nothing
    }
}

TEST_F (OscChooser, LayoutTitleRowsAndButtons)
{
    auto& osc = open (113, false, 730);
    EXPECT_EQ (osc.title, "Timbre B OSC 2");
    EXPECT_EQ (osc.list->getBounds(), juce::Rectangle<int> (202, 100, 350, 572));
    // Rows are 26 pixels high, and 572 / 26 is exactly 22.
    EXPECT_EQ (osc.list->visibleRows(), 22);
    EXPECT_EQ (osc.offButton->getBounds(), juce::Rectangle<int> (582, 628, 70, 18));
    EXPECT_EQ (osc.okButton->getBounds(), juce::Rectangle<int> (582, 656, 70, 18));
    // A parameter that the chooser has no title for gives an empty text.
    EXPECT_EQ (OscSelect::TitleFor (29), "");
    EXPECT_EQ (HvsList::FormatNum (7), "007");
    EXPECT_EQ (HvsList::FormatNum (127), "127");
}

TEST_F (OscChooser, RowsApplyAtOnceOffSetsZeroAndClosesOkCloses)
{
    auto& osc = open (33, false);
    auto& list = *osc.list;

    // y is 5 x 26 + 3 = 133, three pixels into row 5.
    press (list, 100, 5 * 26 + 3);
    EXPECT_EQ (table().value[33], 5);
    EXPECT_EQ (hostValues (33), 1);
    press (list, 100, 5 * 26 + 3, mods (false, true));   // a right-click applies it twice
    EXPECT_EQ (hostValues (33), 3);
    press (list, 0, 10);                                   // left of x 1: nothing
    // The scroll strip takes the right 32 of the 350 pixels, so x 318 already belongs to it and
    // 317 is the last x of a row.
    press (list, 350 - 32, 10);                            // the strip's edge: nothing
    EXPECT_EQ (hostValues (33), 3);
    press (list, 100, 5000);                               // below the last row: the last row
    EXPECT_EQ (list.selectedRow, 127);
    // Pumping gives a wrongly sent close message the time to arrive before the count is checked.
    pumpMessages (20);
    EXPECT_EQ (closed.count, 0);                           // still open
    EXPECT_EQ (processor->midiState.editCounter, 0);       // not counted as panel edits

    osc.Action_HvsButton (osc.offButton, 999);
    EXPECT_EQ (table().value[33], 0);
    pumpMessages (20);
    EXPECT_EQ (closed.count, 1);

    // The count is remembered here to show that neither OK nor a press beside the list sends a
    // value.
    const int sent = hostValues (33);
    osc.Action_HvsButton (osc.okButton, 999);
    // A press on the chooser itself, outside list and buttons, asks to close just as OK does.
    osc.mouseDown (event (osc, 900, 500));
    pumpMessages (20);
    EXPECT_EQ (closed.count, 2);   // two sends before delivery arrive as one
    EXPECT_EQ (hostValues (33), sent);
}

TEST_F (OscChooser, WheelAndThumbScrollByWholeRowsWithinThePages)
{
    auto& osc = open (28, false);
    auto& list = *osc.list;
    const int lastTop = list.rowCount - list.visibleRows();

    // A negative delta moves one row down the list, a positive one row up; the second upward turn
    // below meets the top and stays at 0.
    list.mouseWheelMove (event (list, 10, 10), wheel (-1.0f));
    EXPECT_EQ (list.topRow, 1);
    list.mouseWheelMove (event (list, 10, 10), wheel (1.0f));
    list.mouseWheelMove (event (list, 10, 10), wheel (1.0f));
    EXPECT_EQ (list.topRow, 0);

    press (list, 349, 10);   // on the strip: the thumb
    ASSERT_TRUE (list.thumbPress);
    // Dragging the thumb to the bottom reaches the last full page, 128 - 22 = 106, and further
    // wheel turns cannot pass it.
    drag (list, 349, list.getHeight());
    EXPECT_EQ (list.topRow, lastTop);
    for (int n = 0; n < 5; ++n)
        list.mouseWheelMove (event (list, 10, 10), wheel (-1.0f));
    EXPECT_EQ (list.topRow, lastTop);

    // A row drag past the bottom edge scrolls one row per event.
    list.topRow = 0;
    // No release follows the thumb drag, so this press alone has to switch from moving the thumb
    // to dragging rows.
    press (list, 100, 10);
    drag (list, 100, list.getHeight() + 5);
    // How far past the edge the pointer is does not matter: 5 and 6 pixels scroll one row each.
    // Above the top edge the list goes back by one.
    drag (list, 100, list.getHeight() + 6);
    EXPECT_EQ (list.topRow, 2);
    drag (list, 100, -3);
    EXPECT_EQ (list.topRow, 1);
}
