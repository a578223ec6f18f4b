// The panels ask for "Arial" and "Calibri", which Linux does not have: text
// must still come out, in the metric twins.

#include <gtest/gtest.h>
#include "controls/QuorelFonts.h"
#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"

namespace
{
// Counts the pixels brighter than half, so the faint edges of smoothed letters are left out and
// the count measures solid strokes.
int countLitPixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                ++n;
    return n;
}

juce::Image drawText (const juce::String& family, const juce::String& text)
{
    // The last argument clears the image to black, so every lit pixel counted later comes from the
    // white text.
    juce::Image image (juce::Image::RGB, 300, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (family, 20.0f, juce::Font::plain));
    g.drawText (text, image.getBounds(), juce::Justification::centredLeft);
    return image;
}
} // namespace

TEST (Fonts, RequestedFamiliesMapToInstalledTwins)
{
    EXPECT_EQ (QuorelFonts::installedFamilyFor ("Arial"), "Liberation Sans");
    EXPECT_EQ (QuorelFonts::installedFamilyFor ("Calibri"), "Carlito");
    EXPECT_EQ (QuorelFonts::installedFamilyFor ("DejaVu Sans"), "DejaVu Sans");
}

TEST (Fonts, ArialAndCalibriTextDrawsPixelsWhileTheMappingHolds)
{
    // The mapping lives until the end of the test, so the typeface lookup and the drawing below
    // both run under it.
    ScopedFontMapping mapping;
    for (auto family : { "Arial", "Calibri" })
    {
        // Compares the name of the typeface really loaded with the table's answer, which the table
        // test above cannot show.
        EXPECT_EQ (juce::Font (family, 12.0f, 0).getTypefacePtr()->getName(), QuorelFonts::installedFamilyFor (family));
        EXPECT_GT (countLitPixels (drawText (family, "RavuZIDU Quorel 0123")), 150) << family;
    }
}

TEST (Fonts, EditorShellDrawsItsText)
{
    QuorelAudioProcessor processor (QuorelEdition::instrument);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_GT (countLitPixels (snapshot), 150);

    juce::File (QUOREL_GUI_OUTPUT_DIR).createDirectory();
    juce::FileOutputStream out (juce::File (QUOREL_GUI_OUTPUT_DIR).getChildFile ("editor_shell.png"));
    if (out.openedOk())
    {
        // A file stream opens an existing file at its end; going back to the start and truncating
        // drops the picture of an earlier run.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (snapshot, out);
    }
    // The processor is told while the editor still exists. The editor is destroyed at the end of
    // the scope, before the processor, because locals go in reverse order.
    processor.editorBeingDeleted (editor.get());
}
