#pragma once

// The main window's geometry as plain arithmetic, so that every rule of the
// layout is in one place and can be checked without a window: opening size,
// zoom requests, the banks column, the write dialog and the overlays'
// placing. All sizes are unscaled pixels.

#include <juce_graphics/juce_graphics.h>

namespace WindowLayout
{
constexpr int barHeight = 100;
constexpr int editorBaseHeight = 630;     // the editor panel's height at zoom 1
constexpr int keyboardHeight = 172;
constexpr int keyboardStrip = 20;         // what counts of a hidden keyboard panel
constexpr int banksWidth = 390;
constexpr int banksRowHeight = 34;
constexpr int minWriteWindowHeight = 500;
constexpr int widestWindow = 2760;        // the shell's limit, and the opening width on a wider monitor

// The outcome of a height request for the editor panel (zoom corner, zoom
// menu, VIEW menu).
struct HeightRequest
{
    bool applies = false;      // false: height and zoom stay as they are
    float zoom = 1.0f;         // 1/3 to maxEditScale
    float panelHeight = 630.0f;
    int windowHeight = 0;
};

// requestedHeight is an editor-panel height; keyboardShown counts the whole
// keyboard panel in the window's height, else its 20-pixel strip.
// roomHeight is the height of the monitor's user area (0: not known): the
// window stays within it, so that the keyboard panel at its bottom can be
// reached, and the largest zoom is what fits. Only the smallest zoom is
// given on a screen too low even for it.
HeightRequest heightRequest (float requestedHeight, float maxEditScale, bool keyboardShown, int keyboardPanelHeight,
                             int roomHeight = 0);

// The size a new editor opens with, from the size saved in the settings and
// the user area of the monitor that shows it (empty: not known). A saved
// size is used when both sides are 100 or more and it fits the monitor;
// otherwise each side falls back on its own: a saved side that is usable
// and fits stays, a width becomes 2760 on a monitor wider than that and
// else 1000, a height becomes baseHeight on a monitor higher than that and
// else 700.
juce::Rectangle<int> openingSize (int savedWidth, int savedHeight, juce::Rectangle<int> monitor, int baseHeight);

// The editor-panel height the zoom menu gives for a chosen item (33, 50,
// 75, 100, 125, 150), or -1 when it was dismissed (an id below 33).
float zoomMenuHeight (int chosenId);

// The editor-panel height to open with: the stored one when 100 or more.
int storedEditorHeight (int stored);

// The banks panel's program grid for an editor panel of that height: whole
// rows of 34 pixels.
juce::Rectangle<int> banksGrid (int editorHeight);

// The first visible row that shows the selected row of a grid, as the banks
// panel and write dialog open: min(selected, rows - 1, rows - visible rows).
int firstVisibleRow (int selected, int rows, int gridHeight, int rowHeight);

// Where an overlay's card lies in a window of width x height: centred
// across, a third of the free height down (never above the top).
juce::Point<int> aboutCard (int width, int height, int cardWidth = 600, int cardHeight = 460);
juce::Point<int> messagePanel (int width, int height);

// The keyboard panel dropped at y after a drag of its top strip: it snaps
// back under the panel above (bottom edge panelBottom) unless it was raised
// by 140 x scale or more.
int keyboardDropY (int droppedY, int panelBottom, float scale);
} // namespace WindowLayout
