#pragma once

// One row of the program lists of the preset manager (the library list and
// the plug-in bank list draw theirs alike): a rounded plate with the row's
// number, the program's name and its category, in the plain or the selected
// colours.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ProgramListRow
{
constexpr juce::uint32 background = 0xFF373535;
constexpr int numberFontHeight = 14;
constexpr int nameFontHeight = 15;
constexpr int categoryFontHeight = 12;

// An ARGB image of (contentWidth - 4) x rowHeight: background, the plate
// (0, 4, contentWidth - 4, rowHeight - 8), the number at x 7, the name at x
// 44 and the category aligned bottom-right in (0, 6, contentWidth - 20, 20).
juce::Image draw (int contentWidth, int rowHeight, int number, const juce::String& name,
                  const juce::String& category, bool selected);

// Draws the list's scroll track and thumb at bar x, for a list of the
// given height; the thumb's top is thumbTop.
void drawScrollBar (juce::Graphics& g, int barX, int listHeight, int thumbTop, const juce::Image& thumb);

// The scroll thumb picture, 36 x 43.
juce::Image thumbImage();
constexpr int thumbWidth = 36;
constexpr int thumbHeight = 43;
} // namespace ProgramListRow
