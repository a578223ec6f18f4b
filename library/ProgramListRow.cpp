/*
 * Paints one list row into its own image and draws the scroll bar beside the rows. A row is built
 * from back to front: background, rounded plate, number, name, category, with the selection
 * choosing the colour set and a bold or plain font. Nothing is stored between calls.
 */
#include "library/ProgramListRow.h"

#include "QuorelResources.h"
#include "controls/HvsResor.h"

namespace ProgramListRow
{
namespace
{
struct RowColours
{
    juce::uint32 plate, number, name, category;
};

constexpr RowColours plain { 0xFF3B3B43, 0xFFAAAAAA, 0xFFCCCCCC, 0xFFBBBBBB };
constexpr RowColours chosen { 0xFF7B7F95, 0xFFEEEEEE, 0xFFFFFFFF, 0xFFFFFFFF };
} // namespace

juce::Image draw (int contentWidth, int rowHeight, int number, const juce::String& name,
                  const juce::String& category, bool selected)
{
    // An image needs at least one pixel each way, so tiny sizes are raised to 1; a content width
    // of 242 gives 238.
    const int width = juce::jmax (1, contentWidth - 4);
    juce::Image image (juce::Image::ARGB, width, juce::jmax (1, rowHeight), true);
    juce::Graphics g (image);
    const auto& colours = selected ? chosen : plain;
    const int style = selected ? juce::Font::bold : juce::Font::plain;

    g.fillAll (juce::Colour (background));

    const juce::Rectangle<float> plate (0.0f, 4.0f, (float) width, (float) (rowHeight - 8));
    g.setColour (juce::Colour (colours.plate));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (plate, 4.0f, 2.0f);

    g.setColour (juce::Colour (colours.number));
    g.setFont (juce::Font ("Arial", (float) numberFontHeight, style));
    g.drawSingleLineText (juce::String (number), 7, numberFontHeight + 4);

    g.setColour (juce::Colour (colours.name));
    g.setFont (juce::Font ("Arial", (float) nameFontHeight, style));
    g.drawSingleLineText (name, 44, numberFontHeight + 8);

    g.setColour (juce::Colour (colours.category));
    g.setFont (juce::Font ("Arial", (float) categoryFontHeight, style));
    // With a content width of 242 the category ends at x 222, 16 pixels inside the image; a text
    // too long for the box is shortened with an ellipsis.
    g.drawText (category, juce::Rectangle<int> (0, numberFontHeight - 8, contentWidth - 20, 20),
                juce::Justification::bottomRight, true);
    return image;
}

void drawScrollBar (juce::Graphics& g, int barX, int listHeight, int thumbTop, const juce::Image& thumb)
{
    const juce::Rectangle<float> track ((float) (barX + 1), 0.0f, (float) (thumbWidth - 12), (float) listHeight);
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5A4B4F57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    // The outline colour above is partly transparent, and JUCE applies the current opacity to
    // images too; without this reset the thumb would be drawn faint.
    g.setOpacity (1.0f);
    g.drawImageAt (thumb, barX, thumbTop);
}

juce::Image thumbImage()
{
    return HvsResor::picture (QuorelResources::resource_HvsFile_listThumb_png,
                              QuorelResources::resource_HvsFile_listThumb_pngSize);
}
} // namespace ProgramListRow
