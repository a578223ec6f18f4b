// The application bar: its buttons in their places with their tooltips, the
// menu button's release, and a picture of the bar (gui-output/app_bar.png).

#include <gtest/gtest.h>

#include "controls/HvsLabel.h"
#include "controls/LCD_Comp.h"
#include "controls/QuorelFonts.h"
#include "editor/GroupClass.h"
#include "engine/PluginProcessor.h"
#include "support/ScratchSettingsFolder.h"
#include "window/AppBar.h"
#include "window/AppSetBarBut.h"

namespace
{
// Members are destroyed in reverse order, so the bar goes before the processor it holds a pointer
// to, and the processor before the settings folder and the fonts that were set up ahead of it.
struct AppBarTest : ::testing::Test
{
    ScopedFontMapping fonts;
    ScratchSettingsFolder settings { "app-bar" };
    QuorelAudioProcessor processor { QuorelEdition::instrument };
    std::unique_ptr<AppBar> bar;

    void SetUp() override
    {
        processor.midiState.sharedImages.loadEditorImages();
        bar = std::make_unique<AppBar> (0, &processor);
    }
};
} // namespace

TEST_F (AppBarTest, ButtonsTooltipsAndPlaces)
{
    EXPECT_EQ (bar->getWidth(), 1024);
    EXPECT_EQ (bar->getHeight(), 100);

    struct Case { const char* caption; int x; const char* tooltip; };
    // The buttons stand edge to edge: each x is the one before plus the width of 60, from 40 to 40
    // + 8 * 60 = 520.
    const Case commands[] = {
        { "BANKS", 40, "Show Program Banks  ( F6 )" }, { "FILE", 100, "" }, { "EDIT", 160, "" },
        { "MIDI", 220, "MIDI Settings  ( F7 )" }, { "SEND", 280, "Transmit Current Program" },
        { "RECV", 340, "Receive Current Program" }, { "WRITE", 400, "Write to RavuZIDU  (Cmd+ W)" },
        { "KEYS", 460, "Show Mouse Piano" }, { "MODEL", 520, "Change RavuZIDU Model" },
    };
    // ASSERT rather than EXPECT: with another count the loop below could index past the end of the
    // array.
    ASSERT_EQ (bar->commandButtons.size(), 9);
    for (int k = 0; k < 9; ++k)
    {
        auto* b = bar->commandButtons[k];
        EXPECT_EQ (b->caption, commands[k].caption);
        EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (commands[k].x, 3, 60, 16)) << commands[k].caption;
        EXPECT_EQ (b->getTooltip(), commands[k].tooltip) << commands[k].caption;
    }
    // The named indices are checked through the captions, so reordering the buttons without
    // updating an index fails here.
    EXPECT_EQ (bar->commandButtons[bar->sendIndex]->caption, "SEND");
    EXPECT_EQ (bar->commandButtons[bar->fileIndex]->caption, "FILE");
    EXPECT_EQ (bar->commandButtons[bar->editIndex]->caption, "EDIT");
    EXPECT_EQ (bar->commandButtons[bar->modelIndex]->caption, "MODEL");

    // The row goes on where MODEL ends, 520 + 60 = 580; the label then follows after a gap of 8
    // (640 to 648).
    EXPECT_EQ (bar->viewButton->getBounds(), juce::Rectangle<int> (580, 3, 60, 16));
    EXPECT_TRUE (bar->viewButton->getTooltip().isEmpty());
    EXPECT_EQ (bar->channelLabel->getBounds(), juce::Rectangle<int> (648, 3, 70, 16));
    EXPECT_TRUE (bar->channelLabel->text.isEmpty());

    ASSERT_EQ (bar->navigationButtons.size(), 7);
    EXPECT_EQ (bar->navigationButtons[0]->getBounds(), juce::Rectangle<int> (726, 3, 80, 16));
    EXPECT_EQ (bar->navigationButtons[3]->caption, "LFO");
    // 726 + 3 * 80 = 966: these buttons also touch, at a width of 80.
    EXPECT_EQ (bar->navigationButtons[3]->getX(), 966);
    for (auto* b : bar->navigationButtons)
        EXPECT_TRUE (b->getTooltip().isEmpty());
    EXPECT_EQ (AppBar::groupLeftOf (2027), 2765);
    EXPECT_EQ (AppBar::groupLeftOf (2001), 0);

    EXPECT_EQ (bar->commonGroup->getBounds(), juce::Rectangle<int> (280, 24, 560, 84));
    EXPECT_EQ (bar->programDisplay->getBounds(), juce::Rectangle<int> (20, 26, 258, 71));
    EXPECT_EQ (bar->menuButton->getTooltip(), "Preset Manager  ( F5 )");
}

TEST_F (AppBarTest, MenuButtonReleaseAsksForThePresetManager)
{
    struct Listener : juce::ChangeListener
    {
        int heard = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++heard; }
    } listener;
    bar->menuButton->addChangeListener (&listener);
    bar->menuButton->release();
    // A ChangeBroadcaster delivers its asynchronous messages from the message loop, so the loop
    // must run before the count is read. Several messages still pending would arrive as one call.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (bar->menuButton->changeCode, AppSetBarBut::openPresetManagerCode);
    EXPECT_EQ (listener.heard, 1);
    // The listener lives on this function's stack and the bar outlives it, so it must be taken off
    // before the test returns.
    bar->menuButton->removeChangeListener (&listener);
}

TEST_F (AppBarTest, PictureOfTheBar)
{
    auto& images = processor.midiState.sharedImages;
    // The background is tiled to the size of the picture, 1300 by 100, which is wider than the
    // 1024 the bar is built with.
    images.panelBackground = HvsResor::tiledBackground (HvsResor::modelTexture (processor.midiState.neoModel), 1300, 100);
    bar->setBounds (0, 0, 1300, 100);
    bar->channelLabel->text = "Channel: 1";

    juce::Image image (juce::Image::ARGB, 1300, 100, true);
    {
        // The inner scope ends the Graphics before the image is encoded, so the drawing is
        // finished by then.
        juce::Graphics g (image);
        bar->paintEntireComponent (g, true);
    }
    const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("app_bar.png");
    // FileOutputStream appends to an existing file; without the delete, a second run would leave
    // the old picture at the front.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    // Only the writing is checked; the picture itself is compared with nothing.
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
