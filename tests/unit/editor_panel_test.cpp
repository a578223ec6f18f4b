// The editor panel: scroll range and layout at every zoom, the stored zoom
// and size, and the magnified view.

#include "editor_fixture.h"

#include "controls/CorButton.h"
#include "controls/GroupImg.h"
#include "controls/HorScrollClass.h"
#include "editor/EditorPanel.h"
#include "engine/IniBlockLayout.h"

struct EditorPanelTest : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        panel = std::make_unique<EditorPanel> (processor.get());
    }

    void TearDown() override
    {
        panel.reset();
        EditorFixture::TearDown();
    }

    // What the main window does on a zoom: store it, size the panel, and
    // reset the scroll bar, whose message lays the groups out.
    void zoomTo (float zoom, int width)
    {
        panel->ScaleEditor (zoom);
        panel->reSize (width, (int) (630 * zoom));
        scrollTo (0);
    }

    void scrollTo (int position)
    {
        panel->scrollBar->position = position;
        panel->scrollBar->Changed();
        pumpMessages (20);
    }

    // A click on the panel of the FILTER group at zoom 0.5, which opens the
    // magnified view.
    GroupClass* clickFilterAtHalfSize()
    {
        zoomTo (0.5f, 1000);
        auto* filter = panel->groups[4];
        press (*filter, 10, 10);
        pumpMessages (20);
        return filter;
    }

    juce::String iniBytes (int offset)
    {
        auto* b = static_cast<const juce::uint8*> (processor->midiState.IniBlock.getData()) + offset;
        return juce::String::toHexString (b, 4);
    }

    std::unique_ptr<EditorPanel> panel;
};

TEST_F (EditorPanelTest, ScrollRangeAndGroupLayoutAtZoomOne)
{
    zoomTo (1.0f, 1000);
    EXPECT_TRUE (panel->scrollBar->isVisible());
    EXPECT_EQ (panel->scrollBar->maximum, 3186);
    EXPECT_EQ (panel->scrollBar->getBounds(), juce::Rectangle<int> (0, 616, 948, 14));
    EXPECT_EQ (panel->zoomCorner->getBounds(), juce::Rectangle<int> (950, 616, 50, 14));
    EXPECT_EQ (panel->zoomCorner->startHeight, 630);

    scrollTo (1112);
    for (int i = 1; i <= 27; ++i)
    {
        const auto& geometry = EditorRules::groupGeometry (i);
        EXPECT_EQ (panel->groups[i]->isVisible(), geometry.x + geometry.width > 1112 + 0) << i;
        EXPECT_EQ (panel->groups[i]->drawn, panel->groups[i]->isVisible());
    }
    EXPECT_EQ (panel->groups[2]->getX(), 0);

    panel->reSize (4120, 630);
    EXPECT_FALSE (panel->scrollBar->isVisible());
}

TEST_F (EditorPanelTest, TheWholeStripCanBeScrolledIntoViewAtEveryZoom)
{
    for (float zoom : { 1.0f / 3.0f, 0.6f, 0.75f, 1.0f, 1.25f, 1.5f })
    {
        zoomTo (zoom, 1000);
        // Each of the last groups, EFFECT and ARP included, can be brought
        // wholly into view.
        for (int i : { 25, 26, 27 })
        {
            const bool scrolls = panel->scrollBar->isVisible();
            scrollTo (scrolls ? juce::jmin (panel->scrollBar->maximum, EditorRules::groupGeometry (i).x) : 0);
            EXPECT_TRUE (panel->groups[i]->isVisible()) << zoom << " group " << i;
            EXPECT_GE (panel->groups[i]->getX(), 0) << zoom << " group " << i;
            EXPECT_LE (panel->groups[i]->getRight(), panel->getWidth()) << zoom << " group " << i;
            EXPECT_NEAR (panel->groups[i]->scale, zoom, 0.001);
        }
        // And back at 0 the first groups start at the left edge.
        scrollTo (0);
        EXPECT_EQ (panel->groups[7]->getX(), EditorRules::scaled (10, zoom)) << zoom;
    }
}

TEST_F (EditorPanelTest, ZoomAndSizeLiveInTheSettingsBlock)
{
    panel->ScaleEditor (0.75f);
    EXPECT_EQ (iniBytes (IniBlockLayout::editorZoom), "00 00 02 ee");
    panel->reSize (1200, 700);
    EXPECT_EQ (iniBytes (IniBlockLayout::editorWidth), "00 00 04 b0");
    EXPECT_EQ (iniBytes (IniBlockLayout::editorHeight), "00 00 02 bc");
    panel->reSize (50, 700);   // too narrow to keep
    EXPECT_EQ (iniBytes (IniBlockLayout::editorWidth), "00 00 04 b0");

    IniBlockLayout::writeInt32 (processor->midiState.IniBlock, IniBlockLayout::editorZoom, 50);
    EXPECT_EQ (panel->StoredZoom(), 1.5f);
}

TEST_F (EditorPanelTest, MagnifiedViewOpensAtSmallZoomAndAShadeClosesIt)
{
    auto& state = processor->midiState;
    auto* filter = clickFilterAtHalfSize();
    ASSERT_TRUE (state.flashMode);
    EXPECT_TRUE (panel->snapshotOverlay->shown);
    EXPECT_EQ (filter->scale, 1.0f);
    const int ox = (1000 - 620) / 2, oy = (315 - 90) / 2;
    EXPECT_EQ (panel->shades[0]->getBounds(), juce::Rectangle<int> (0, 0, ox, 315));
    EXPECT_EQ (panel->shades[3]->getBounds(), juce::Rectangle<int> (ox, oy + 90, 620, 315 - oy - 90));
    EXPECT_EQ (state.sharedImages.editorBackground.getWidth(), 1000);

    // A second request and a shade click while it still moves are ignored.
    panel->shades[0]->press();
    pumpMessages (10);
    EXPECT_TRUE (state.flashMode);

    pumpMessages (400);
    EXPECT_EQ (filter->getBounds(), juce::Rectangle<int> (ox, oy, 620, 90));
    EXPECT_FALSE (panel->shades[4]->isVisible());   // its own timer hid it

    panel->shades[1]->press();
    pumpMessages (20);
    EXPECT_FALSE (state.flashMode);
    EXPECT_EQ (filter->scale, 0.5f);
    EXPECT_EQ (filter->getBounds(), juce::Rectangle<int> (245, 54, 310, 45));
    EXPECT_EQ (panel->shades[0]->getBounds(), GroupImg::parkedBounds());
}

TEST_F (EditorPanelTest, CtrlClickMagnifiesOnlyBelowFullSize)
{
    zoomTo (1.0f, 1000);
    press (*panel->groups[4], 10, 10, mods (true));
    pumpMessages (20);
    EXPECT_FALSE (processor->midiState.flashMode);

    zoomTo (0.9f, 1000);
    press (*panel->groups[4], 10, 10, mods (true));
    pumpMessages (20);
    EXPECT_TRUE (processor->midiState.flashMode);
    pumpMessages (400);
    panel->ScaleEditor (0.9f);   // any zoom change ends the view
    EXPECT_FALSE (processor->midiState.flashMode);
}

// A group button moves the view: the scroll bar moves with it, so the bar
// shows where the view is and its arrows step on from there.
TEST_F (EditorPanelTest, TheScrollBarFollowsTheGroupButtons)
{
    for (float zoom : { 0.5f, 1.0f })
    {
        zoomTo (zoom, 1000);
        auto& bar = *panel->scrollBar;
        for (const int groupX : { 1112, 491, 1853 })
        {
            panel->SetGroup_Left (groupX);
            EXPECT_EQ (bar.position, juce::jmin (groupX, bar.maximum)) << zoom;
            const int groupX2 = panel->groups[2]->getX();

            bar.pressAt (bar.getWidth() - 3);   // the right arrow: one step on
            bar.release();
            pumpMessages (20);
            EXPECT_EQ (bar.position, juce::jmin (groupX, bar.maximum) + 1) << zoom;
            EXPECT_LE (std::abs (panel->groups[2]->getX() - groupX2), 1) << "the view stays where it was: " << zoom;
        }
    }
}

// A panel that grows reaches less far along the strip: a view scrolled
// beyond the new range comes back to it rather than leaving the panel's
// right part empty, and a panel the whole strip fits into is not scrolled.
TEST_F (EditorPanelTest, AGrowingPanelKeepsTheStripInView)
{
    zoomTo (1.0f, 1000);
    scrollTo (3186);
    ASSERT_EQ (panel->LaidOutOffset(), 3186);

    panel->reSize (2000, 630);
    EXPECT_EQ (panel->scrollBar->maximum, 2186);
    EXPECT_EQ (panel->LaidOutOffset(), 2186);
    EXPECT_EQ (panel->scrollBar->position, 2186);

    panel->reSize (4200, 630);
    EXPECT_FALSE (panel->scrollBar->isVisible());
    EXPECT_EQ (panel->LaidOutOffset(), 0);
    EXPECT_EQ (panel->groups[7]->getX(), 10);

    // Narrower again: the view stays where it is.
    panel->reSize (1000, 630);
    scrollTo (500);
    panel->reSize (1200, 630);
    EXPECT_EQ (panel->LaidOutOffset(), 500);
}

// The group buttons move the strip under the magnified view only once it is
// closed; while the magnified group still moves, the strip stays put.
TEST_F (EditorPanelTest, TheStripMovesOnlyOnceTheMagnifiedViewIsClosed)
{
    auto& state = processor->midiState;
    auto* filter = clickFilterAtHalfSize();
    ASSERT_TRUE (state.flashMode);

    panel->SetGroup_Left (1112);   // still moving: nothing
    EXPECT_TRUE (state.flashMode);
    EXPECT_EQ (panel->LaidOutOffset(), 0);
    EXPECT_EQ (panel->scrollBar->position, 0);

    pumpMessages (400);
    panel->SetGroup_Left (1112);
    EXPECT_FALSE (state.flashMode);
    EXPECT_FALSE (panel->shades[1]->isVisible());
    EXPECT_EQ (panel->LaidOutOffset(), 1112);
    EXPECT_EQ (filter->scale, 0.5f);
    EXPECT_EQ (filter->getRight(), 0);   // FILTER ends where EG 1 begins
    EXPECT_EQ (panel->groups[2]->getBounds(), juce::Rectangle<int> (0, 9, 370, 67));
}
