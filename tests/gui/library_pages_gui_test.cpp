// Draws the preset manager's pages in the states a user meets them in, one
// picture each, for a person to look at:
//   <build>/gui-output/library_bank_page.png       the plug-in bank page with a selected row
//   <build>/gui-output/library_slot_chooser.png    the target-slot chooser over it
//   <build>/gui-output/library_page.png            the library page with programs and counts
//   <build>/gui-output/library_page_question.png   a question over the library page
//   <build>/gui-output/library_page_empty.png      the library page with no program
//   <build>/gui-output/library_page_busy.png       the busy shade over it
//   <build>/gui-output/library_page_message.png    the longest message it shows

#include <gtest/gtest.h>

#include "controls/QuorelFonts.h"
#include "engine/PluginProcessor.h"
#include "library/LibClass.h"
#include "library/LibraryFile.h"
#include "library/Plugin_Bank.h"
#include "support/ScratchSettingsFolder.h"

namespace
{
juce::Image shot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

void save (const juce::Image& image, const char* name)
{
    const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// Share of pixels that differ from the background colour inside an area:
// the drawing put something there.
double inked (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    int count = 0, total = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++total)
            if (image.getPixelAt (x, y) != background)
                ++count;
    return total > 0 ? (double) count / total : 0.0;
}

struct PagesPictures : ::testing::Test
{
    ScratchSettingsFolder settings { "library-pages-gui" };
    ScopedFontMapping fonts;
    std::unique_ptr<QuorelAudioProcessor> processor = std::make_unique<QuorelAudioProcessor> (QuorelEdition::instrument);
};
} // namespace

TEST_F (PagesPictures, BankPageAndSlotChooser)
{
    Plugin_Bank page (processor.get());
    page.setBounds (0, 50, 1000, 528);
    page.bankList->Value_Changed (2);
    page.LibBut_Enter (page.pageButtons[Plugin_Bank::loadButton], Plugin_Bank::loadId);

    const auto image = shot (page);
    save (image, "library_bank_page.png");
    const juce::Colour background (0xFF373535);
    EXPECT_GT (inked (image, { 20, 10, 298, 510 }, background), 0.3);      // the rows
    EXPECT_GT (inked (image, { 880, 10, 100, 34 }, background), 0.3);      // LOAD
    EXPECT_GT (inked (image, { 400, 498, 300, 24 }, background), 0.02);    // the hint

    page.Function_SetCurrent();
    page.slotChooser->applyMenuResult (1000 + 4);
    const auto chooser = shot (page);
    save (chooser, "library_slot_chooser.png");
    EXPECT_GT (inked (chooser, page.slotChooser->slotBox.reduced (4), juce::Colours::black), 0.02);
}

TEST_F (PagesPictures, LibraryPageAndAQuestion)
{
    LibClass page (processor.get());
    page.setBounds (0, 50, 1000, 528);
    page.loadMenuChosen (LibClass::factoryFirstItem);
    page.Action_CatCon (8);
    page.list->Value_Changed (1);

    const auto image = shot (page);
    save (image, "library_page.png");
    const juce::Colour background (0xFF373535);
    EXPECT_GT (inked (image, { 20, 10, 298, 510 }, background), 0.3);
    EXPECT_GT (inked (image, { 400, 140, 440, 120 }, background), 0.1);    // category box
    EXPECT_TRUE (page.categoryBox->countLabels[8]->text.startsWith ("Size: "));

    page.loadMenuChosen (LibClass::factorySecondItem);
    const auto question = shot (page);
    save (question, "library_page_question.png");
    EXPECT_EQ (page.dialog->titleLabel->getText(), "Append Programs?");
}

TEST_F (PagesPictures, EmptyLibraryBusyShadeAndALongMessage)
{
    LibClass page (processor.get());
    page.setBounds (0, 50, 1000, 528);

    const auto empty = shot (page);
    save (empty, "library_page_empty.png");
    const juce::Colour background (0xFF373535);
    EXPECT_GT (inked (empty, { 40, 150, 260, 200 }, background), 0.02);   // the words in the list

    // The shade as a large read shows it (the read itself is not waited for).
    juce::MemoryBlock large ((size_t) (2 * BusyShade::busyFromPrograms) * 316, true);
    const auto file = FileMan::DefaultObjectLib();
    file.getParentDirectory().createDirectory();
    file.replaceWithData (LibraryFile::fileImage (large).getData(), LibraryFile::fileImage (large).getSize());
    page.loadDefaultLibrary();
    ASSERT_TRUE (BusyShade::isBusy (page.busyShade));
    const auto busy = shot (page);
    save (busy, "library_page_busy.png");
    EXPECT_LT (busy.getPixelAt (30, 30).getBrightness(), empty.getPixelAt (30, 30).getBrightness());
    page.busyShade->setVisible (false);

    page.showMessage ("\"default_Lib.kklib\" could not be read (it is too large for a library (at most 200,000 programs)): "
                      "it is kept as \"default_Lib set aside (2).kklib\".");
    save (shot (page), "library_page_message.png");
}
