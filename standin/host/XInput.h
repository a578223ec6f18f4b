#pragma once

// Real input events through the X server's XTest extension: the pointer
// moves and clicks, keys go down and up, exactly as a person's would, so the
// plug-in's windows see the focus, key codes and mouse handling of real use.
// All coordinates are screen coordinates.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace HostKit
{
class XInput
{
public:
    XInput();
    ~XInput();

    // False (with a reason) when there is no display or no XTest.
    bool isReady (juce::String& reason) const;

    void moveTo (int x, int y);
    // Where the pointer is now.
    juce::Point<int> pointer() const;
    // Button 1 left, 2 middle, 3 right, 4/5 wheel up/down.
    void button (int number, bool down);
    // Modifier names: ctrl, shift, alt, meta (or super).
    bool modifiers (const juce::StringArray& names, bool down);

    // "ctrl+r", "F2", "Escape", "shift+Tab", "a": modifiers then one key.
    // False with a reason when a name is not known.
    bool pressCombo (const juce::String& combo, juce::String& reason);
    // Types the text key by key (printable ASCII and newline).
    bool typeText (const juce::String& text, juce::String& reason);

    // Waits until the server has handled every event sent so far.
    void sync();

    // A window as a window manager would list it: shown, top-level, not a
    // menu or tooltip (those bypass the manager).
    struct TopWindow
    {
        unsigned long id = 0;
        juce::String title;
        juce::Rectangle<int> area;   // screen coordinates
    };
    // The shown top-level windows, the bottom one first: those a window
    // manager would manage, or with `popups` those that bypass it (menus,
    // tooltips).
    std::vector<TopWindow> topLevelWindows (bool popups = false) const;

private:
    bool pressKeysym (unsigned long keysym, juce::String& reason);

    void* display = nullptr;   // Display*, kept out of the header
    bool hasXTest = false;
};
} // namespace HostKit
