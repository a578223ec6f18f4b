// Renders every embedded picture onto one contact sheet, with its name and
// size, so the whole set can be looked at at once:
// <build>/gui-output/images_contact_sheet.png

#include <gtest/gtest.h>
#include "QuorelResources.h"
#include "controls/HvsResor.h"
#include "controls/QuorelFonts.h"

#include <vector>

namespace
{
struct Entry { juce::String label; juce::Image image; };

// Walks the generated resource table, keeps the symbols that are pictures and decodes each one. An
// entry that fails to decode is kept with an invalid image, so the test can name it.
std::vector<Entry> allPictures()
{
    std::vector<Entry> entries;
    for (int i = 0; i < QuorelResources::namedResourceListSize; ++i)
    {
        const juce::String symbol (QuorelResources::namedResourceList[i]);
        if (! (symbol.startsWith ("resource_") && symbol.endsWith ("_png")))
            continue;
        int size = 0;
        const char* data = QuorelResources::getNamedResource (symbol.toRawUTF8(), size);
        entries.push_back ({ symbol, HvsResor::picture (data, size) });
    }
    // Sorting by symbol makes the sheet's order independent of the order of the resource table.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.label < b.label; });
    return entries;
}

// Filmstrips are too long to judge whole: show their first, middle and last
// frames at full size beside them.
void addSampleFrames (std::vector<Entry>& entries)
{
    struct Strip { const char* symbol; int frames, pitch, width, height; };
    // Frames lie side by side: frame n starts at x = pitch * n. Pitch and width are separate
    // because they can differ: the large knob steps 192 but shows 159 pixels, the wheel steps 54
    // and shows 55.
    const Strip strips[] = {
        { "resource_Cont_Images_ravuZiduKnobSm_png", 55, 75, 76, 76 },
        { "resource_Cont_Images_ravuZiduKnobLg_png", 55, 192, 159, 159 },
        { "resource_Cont_Images_ravuZiduKnobFX_png", 6, 200, 200, 200 },
        { "resource_WheelCnt_modWheelfilmstrip_png", 35, 54, 55, 200 },
    };
    for (const auto& s : strips)
    {
        int size = 0;
        const char* data = QuorelResources::getNamedResource (s.symbol, size);
        const auto strip = HvsResor::picture (data, size);
        // Integer halves give the middle frame: 55 frames give 0, 27 and 54, while 6 frames give
        // 0, 3 and 5.
        const int picks[] = { 0, s.frames / 2, s.frames - 1 };
        // Three frames with 4 transparent pixels after each: 3 * (76 + 4) = 240 wide for the small
        // knob.
        juce::Image frames (juce::Image::ARGB, 3 * (s.width + 4), s.height, true);
        juce::Graphics g (frames);
        for (int i = 0; i < 3; ++i)
            g.drawImage (strip, i * (s.width + 4), 0, s.width, s.height, s.pitch * picks[i], 0, s.width, s.height);
        // The closing "_png" is there for contactSheet, which cuts a label at its last "_png".
        // Without it the cut would fall after the symbol and the frame numbers would be lost.
        entries.push_back ({ juce::String (s.symbol) + " frames " + juce::String (picks[0]) + ", " + juce::String (picks[1])
                                 + ", " + juce::String (picks[2]) + "_png",
                             frames });
    }
}

// A backdrop that makes transparent parts of a picture visible. Light squares of 8 pixels lie 16
// apart, every second row is shifted by 8, and the intersection trims the squares at the right and
// bottom edges.
void checkerboard (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xff3a3a3a));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff4a4a4a));
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + ((y - area.getY()) / 8 % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect (juce::Rectangle<int> (x, y, 8, 8).getIntersection (area));
}

juce::Image contactSheet (const std::vector<Entry>& entries)
{
    constexpr int columns = 4, cellWidth = 400, maxPictureHeight = 220, labelHeight = 30, gap = 10;

    // Each picture fits its cell: large ones shrink, tiny ones are doubled
    // (pixel for pixel) so they can be seen.
    auto scaleOf = [&] (const juce::Image& image)
    {
        // An invalid image has no width or height, so it must leave before the divisions below.
        if (! image.isValid())
            return 1.0f;
        const float fit = juce::jmin ((float) (cellWidth - 2 * gap) / (float) image.getWidth(),
                                      (float) maxPictureHeight / (float) image.getHeight());
        // A picture that could grow, but not to double, stays at its own size: 159 x 159 fits 1.38
        // times and is shown at 1. One of 100 x 100 fits 2.2 times and is doubled; one of 760 x
        // 100 is halved.
        return fit >= 2.0f ? 2.0f : juce::jmin (1.0f, fit);
    };

    std::vector<int> rowHeights;
    for (size_t i = 0; i < entries.size(); i += columns)
    {
        int h = 0;
        // The last row may hold fewer than four pictures, so the end is limited to the number of
        // entries.
        for (size_t j = i; j < juce::jmin (entries.size(), i + columns); ++j)
            h = juce::jmax (h, juce::roundToInt ((float) entries[j].image.getHeight() * scaleOf (entries[j].image)));
        rowHeights.push_back (labelHeight + h + 2 * gap);
    }

    // The 50 pixels are the heading's strip; the drawing loop below must start at the same y, or
    // the rows no longer match the sheet's height.
    int total = 50;
    for (int h : rowHeights)
        total += h;

    juce::Image sheet (juce::Image::RGB, columns * cellWidth, total, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff202225));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 20.0f, juce::Font::bold));
    g.drawText ("Quorel embedded pictures (" + juce::String ((int) entries.size()) + ")", 10, 10, 800, 30, juce::Justification::centredLeft);

    int y = 50;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        const int column = (int) (i % columns);
        // At the first column of a new row, y moves down by the height of the row just finished:
        // entry 4 adds rowHeights[0].
        if (column == 0 && i > 0)
            y += rowHeights[(i / columns) - 1];
        const int x = column * cellWidth + gap;

        const float scale = scaleOf (e.image);
        g.setColour (juce::Colour (0xffd0d4d8));
        g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
        g.drawText (e.label.fromFirstOccurrenceOf ("resource_", false, false).upToLastOccurrenceOf ("_png", false, false),
                    x, y + gap, cellWidth - 2 * gap, 14, juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xff8a9096));
        g.drawText (juce::String (e.image.getWidth()) + " x " + juce::String (e.image.getHeight())
                        + (scale != 1.0f ? "  (shown at " + juce::String (scale, 2) + ")" : juce::String()),
                    x, y + gap + 14, cellWidth - 2 * gap, 14, juce::Justification::centredLeft, true);

        // An invalid picture keeps its name and its "0 x 0" on the sheet, so the gap can be
        // traced.
        if (! e.image.isValid())
            continue;
        const juce::Rectangle<int> area (x, y + gap + labelHeight, juce::roundToInt ((float) e.image.getWidth() * scale),
                                         juce::roundToInt ((float) e.image.getHeight() * scale));
        checkerboard (g, area);
        // Low quality keeps the edges of doubled pixels hard; high quality smooths the shrunken
        // ones.
        g.setImageResamplingQuality (scale > 1.0f ? juce::Graphics::lowResamplingQuality : juce::Graphics::highResamplingQuality);
        g.drawImage (e.image, area.toFloat());
    }
    return sheet;
}
} // namespace

TEST (ImagesContactSheet, ShowsEveryEmbeddedPicture)
{
    ScopedFontMapping fonts;
    const auto entries = allPictures();
    ASSERT_FALSE (entries.empty());
    for (const auto& e : entries)
        EXPECT_TRUE (e.image.isValid()) << e.label;

    // The sample frames go into a copy, so the validity check above covers the embedded pictures
    // alone.
    auto shown = entries;
    addSampleFrames (shown);
    const auto sheet = contactSheet (shown);
    const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("images_contact_sheet.png");
    // The stream would append to an old file, so that file goes first.
    file.deleteFile();
    {
        // The inner scope closes the stream, so the whole file is on disk before it is read back.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
    std::cout << "contact sheet: " << file.getFullPathName() << std::endl;

    const auto reread = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (reread.getBounds(), sheet.getBounds());
}
