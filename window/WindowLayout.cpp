/*
 * Turns requested, saved or dropped sizes into usable ones from the arguments and the header's
 * constants alone, so the functions keep no state and need no call order. Zoom menu and stored
 * heights are in the unit heightRequest takes, and the menu's -1 falls below its lower limit and
 * changes nothing.
 */
#include "window/WindowLayout.h"

#include <cmath>

namespace WindowLayout
{
HeightRequest heightRequest (float requestedHeight, float maxEditScale, bool keyboardShown, int keyboardPanelHeight,
                             int roomHeight)
{
    HeightRequest r;
    const int k = keyboardShown ? keyboardPanelHeight : keyboardStrip;
    float largest = maxEditScale * editorBaseHeight;
    // With 1000 pixels of room and a 172-pixel keyboard, 728 remain for the editor; 210 is a third
    // of the base height.
    if (roomHeight > 0)
        largest = juce::jmin (largest, juce::jmax (210.0f, (float) (roomHeight - barHeight - k)));

    const float capped = juce::jmin (largest, requestedHeight);
    // A request of 199 is refused, while 205 passes and is raised to 210 below.
    if (! (capped >= 200.0f))
        return r;

    r.applies = true;
    r.zoom = juce::jmin (maxEditScale, juce::jmax (210.0f, capped) / editorBaseHeight);
    r.panelHeight = editorBaseHeight * r.zoom;
    r.windowHeight = (int) (k + r.panelHeight + barHeight);
    return r;
}

juce::Rectangle<int> openingSize (int w, int h, juce::Rectangle<int> monitor, int baseHeight)
{
    const bool known = ! monitor.isEmpty();
    auto fitsAcross = [&] (int width) { return ! known || width < monitor.getWidth(); };
    auto fitsDown = [&] (int height) { return ! known || height < monitor.getHeight(); };

    // A size from a larger screen would put the resize corner out of reach.
    if (w >= 100 && h >= 100 && fitsAcross (w) && fitsDown (h))
        return { w, h };

    // A saved 1500 x 3000 on a 1920 x 1080 monitor keeps its width and replaces only its height.
    // An unknown monitor counts as 0 wide and high here, giving 1000 and 700.
    const int width = (w >= 455 && fitsAcross (w)) ? w : monitor.getWidth() > widestWindow ? widestWindow : 1000;
    const int height = (h >= 299 && fitsDown (h)) ? h : monitor.getHeight() > baseHeight ? baseHeight : 700;
    return { width, height };
}

float zoomMenuHeight (int chosenId)
{
    if (chosenId < 33)
        return -1.0f;
    // The id is the percentage: 75 gives 472.5.
    return (float) chosenId / 100.0f * editorBaseHeight;
}

int storedEditorHeight (int stored)
{
    return stored >= 100 ? stored : editorBaseHeight;
}

juce::Rectangle<int> banksGrid (int editorHeight)
{
    // A height of 630 leaves 500, which is 14 whole rows or 476 pixels.
    const int rows = juce::jmax (0, (editorHeight - 130) / banksRowHeight);
    return { 34, 120, 336, banksRowHeight * rows };
}

int firstVisibleRow (int selected, int rows, int gridHeight, int rowHeight)
{
    const int visible = rowHeight > 0 ? gridHeight / rowHeight : 0;
    // With 300 rows and 14 visible, selecting 290 starts at 286, so the last page stays full. When
    // all rows fit, the result is 0.
    return juce::jmax (0, juce::jmin (juce::jmin (selected, rows - 1), rows - visible));
}

juce::Point<int> aboutCard (int width, int height, int cardWidth, int cardHeight)
{
    return { (width - cardWidth) / 2, juce::jmax (0, (height - cardHeight) / 3) };
}

juce::Point<int> messagePanel (int width, int height)
{
    return { (width - 460) / 2, (height - 100) / 2 };
}

int keyboardDropY (int droppedY, int panelBottom, float scale)
{
    // With panelBottom 730 and scale 1, 591 snaps back and 590 stays; a drop below panelBottom
    // snaps too.
    return droppedY > panelBottom - 140.0f * scale ? panelBottom : droppedY;
}
} // namespace WindowLayout
