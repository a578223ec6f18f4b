#include "window/WindowLayout.h"

#include <cmath>

namespace WindowLayout
{
HeightRequest heightRequest (float requestedHeight, float maxEditScale, bool keyboardShown, int keyboardPanelHeight)
{
    HeightRequest r;
    const float capped = juce::jmin (maxEditScale * editorBaseHeight, requestedHeight);
    if (! (capped >= 200.0f))
        return r;

    r.applies = true;
    r.zoom = juce::jmin (maxEditScale, juce::jmax (210.0f, capped) / editorBaseHeight);
    r.panelHeight = editorBaseHeight * r.zoom;
    const int k = keyboardShown ? keyboardPanelHeight : keyboardStrip;
    r.windowHeight = (int) (k + r.panelHeight + barHeight);
    return r;
}

float zoomMenuHeight (int chosenId)
{
    if (chosenId < 33)
        return -1.0f;
    return (float) chosenId / 100.0f * editorBaseHeight;
}

int storedEditorHeight (int stored)
{
    return stored >= 100 ? stored : editorBaseHeight;
}

juce::Rectangle<int> banksGrid (int editorHeight)
{
    const int rows = juce::jmax (0, (editorHeight - 130) / banksRowHeight);
    return { 34, 120, 336, banksRowHeight * rows };
}

int firstVisibleRow (int selected, int rows, int gridHeight, int rowHeight)
{
    const int visible = rowHeight > 0 ? gridHeight / rowHeight : 0;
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
    return droppedY > panelBottom - 140.0f * scale ? panelBottom : droppedY;
}
} // namespace WindowLayout
