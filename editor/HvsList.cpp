/*
 * Keeps the selection and scroll state of a list, changes it on presses, drags and wheel moves,
 * and paints from the same fields. topRow decides which rows are painted and which row a press
 * hits, while scrollPosition places the thumb. The thumb and the wheel change scrollPosition and
 * go through applyScrollPosition, which derives topRow from it; a drag that began on a row moves
 * topRow alone. The geometry uses the width and height stored by resized, which are 0 until the
 * first layout.
 */
#include "editor/HvsList.h"

#include "QuorelResources.h"
#include "controls/HvsResor.h"
#include "editor/EditorRules.h"

HvsList::HvsList()
{
    rowImage = HvsResor::picture (QuorelResources::resource_LCD_Comp_oLcd_png, QuorelResources::resource_LCD_Comp_oLcd_pngSize);
    thumbImage = HvsResor::picture (QuorelResources::resource_HvsGrid_thumb_png, QuorelResources::resource_HvsGrid_thumb_pngSize);
}

HvsList::~HvsList() = default;

void HvsList::addListener (List_Listener* listener)
{
    listeners.add (listener);
}

void HvsList::removeListener (List_Listener* listener)
{
    listeners.remove (listener);
}

void HvsList::setItems (const juce::StringArray& texts)
{
    items = texts;
    rowCount = items.size();
    repaint();
}

void HvsList::resized()
{
    width = getWidth();
    height = getHeight();
}

int HvsList::visibleRows() const
{
    return rowHeight > 0 ? height / rowHeight : 0;
}

// With 64 rows and a height of 260, ten rows of 26 fit, so a wanted 60 gives min(60, 63, 54) = 54
// and the last page stays full.
int HvsList::limitTop (int wanted) const
{
    const int top = juce::jmin (juce::jmin (wanted, rowCount - 1), rowCount - visibleRows());
    return juce::jmax (0, top);   // a list shorter than its height starts at row 0
}

juce::String HvsList::FormatNum (int n)
{
    return juce::String (n).paddedLeft ('0', 3);
}

void HvsList::tellListeners()
{
    listeners.callLastFirst (this, [this] (List_Listener& l) { l.Action_List_ (this); });
}

// The press decides what a later drag does: thumbPress scrolls by the strip, rowPress scrolls the
// rows, and with neither set mouseDrag does nothing.
void HvsList::mouseDown (const juce::MouseEvent& e)
{
    rowPress = thumbPress = false;
    if (isShowing())
        grabKeyboardFocus();

    if (e.x < 1)
        return;
    if (e.x >= width - scrollWidth)
    {
        if (e.x > width - scrollWidth)
            thumbPress = true;
        return;
    }

    rowPress = true;
    // With topRow 5, a press at y 60 gives 60 / 26 + 5 = row 7. A press below the last row takes
    // the last one; in an empty list that is -1, which selects nothing and tells nobody.
    int r = juce::jmax (0, e.y / rowHeight + topRow);
    if (r >= rowCount)
        r = rowCount - 1;
    selectedRow = r;

    if (rowCount > 0)
    {
        // Set before the call because listeners read pickedRow from the list; the row itself is
        // not passed to them.
        pickedRow = r;
        tellListeners();
        // A popup-menu click applies the same row a second time.
        if (EditorRules::isPopupClick (e.mods))
            tellListeners();
    }
    repaint();
}

void HvsList::applyScrollPosition()
{
    const int maxTop = rowCount - visibleRows();
    const int lim = juce::jmin (maxTop, scrollPosition);
    lastScrollPosition = scrollPosition;
    // A list that fits its height gives a maxTop of 0 or less, so lim can be negative; both
    // positions then end at 0.
    if (scrollPosition > maxTop || lim < 0)
        scrollPosition = juce::jmax (lim, 0);
    topRow = limitTop (juce::jmax (lim, 0));
    repaint();
}

void HvsList::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbPress)
    {
        const int track = height - thumbHeight;
        if (track <= 0)
            return;
        // Rows per pixel of thumb travel: 64 rows with ten visible at height 260 give 54 / 229,
        // about 0.236. A pointer at y 131 makes p 100 and scrolls to row 23.
        const float ratio = (float) (rowCount - visibleRows()) / (float) track;
        int p = juce::jmax (0, e.y - thumbHeight);
        // One past the end, so that cutting the product to an int still reaches the last page
        // despite float rounding; applyScrollPosition clamps any excess.
        if (p > track)
            p = track + 1;
        scrollPosition = (int) ((float) p * ratio);
        rowsPerPixel = ratio;
        if (scrollPosition != lastScrollPosition)
            applyScrollPosition();
        return;
    }

    if (! rowPress)
        return;

    // A drag past the list's edge scrolls one row per event.
    if (e.y > height && topRow >= -1)
    {
        topRow = limitTop (topRow + 1);
        repaint();
    }
    else if (e.y < 0 && topRow > 0)
    {
        topRow = limitTop (juce::jmin (rowCount, topRow) - 1);
        repaint();
    }
}

void HvsList::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.y < 0)
        return;
    if (wheel.deltaY < 0.0f)
        ++scrollPosition;
    else if (wheel.deltaY > 0.0f)
        --scrollPosition;
    if (scrollPosition != lastScrollPosition)
        applyScrollPosition();
}

void HvsList::paint (juce::Graphics& g)
{
    const int visible = visibleRows();

    // Row backgrounds: the LCD picture at a quarter opacity.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
    for (int k = 0; k < visible; ++k)
        g.drawImage (rowImage, 0, k * rowHeight, width - scrollWidth - 15, rowHeight,
                     0, 0, rowImage.getWidth(), rowImage.getHeight());

    const int n = juce::jmin (visible, rowCount);
    const int fillWidth = columnWidths[0] + 4 + columnWidths[1] + columnWidths[2] + 8;
    for (int k = 0; k < n; ++k)
    {
        const int r = topRow + k, y = k * rowHeight;
        const bool selected = r == selectedRow;
        const auto fill = selected ? selectedRowColour : rowColour;
        if (fill.getARGB() != 0)
        {
            g.setColour (fill);
            g.fillRect (0, y, fillWidth, rowHeight - 1);
        }

        g.setColour (selected ? selectedNumberColour : numberColour);
        g.setFont (juce::Font ("Arial", (float) fontSize, selected ? juce::Font::bold : juce::Font::plain));
        g.drawSingleLineText (FormatNum (r), 7, y + 14 + 4);

        g.setColour (selected ? selectedTextColour : textColour);
        g.setFont (juce::Font ("Arial", 16.0f, juce::Font::bold));
        if (juce::isPositiveAndBelow (r, items.size()))
            g.drawSingleLineText (items[r], 40, y + 18);
    }

    // The scroll strip.
    const int track = height - thumbHeight;
    // Becomes 0 when the thumb leaves no room to travel, and the test further down then skips the
    // division by it.
    rowsPerPixel = track > 0 ? (float) (rowCount - visible) / (float) track : 0.0f;
    const juce::Rectangle<int> strip (width - scrollWidth, 0, scrollWidth - 2, visible * rowHeight);
    g.setColour (rowColour);
    g.fillRect (strip);
    if (rowHeight * rowCount <= visible * rowHeight)
        return;

    g.setColour (juce::Colour (0xFF1F2224));
    g.fillRoundedRectangle (strip.toFloat(), 2.0f);
    g.setColour (juce::Colour (0x55808040));
    g.drawRoundedRectangle (strip.toFloat(), 2.0f, 1.0f);

    if (rowsPerPixel > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xCC));
        g.drawImage (thumbImage, width - scrollWidth + scrollWidth / 18, (int) ((float) scrollPosition / rowsPerPixel),
                     scrollWidth, thumbHeight, 0, 0, juce::jmin (18, thumbImage.getWidth()), 31);
    }
}
