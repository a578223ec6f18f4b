#pragma once

// The rules of the parameter editor that more than one class needs: the
// group geometry, the zoom read from the settings block, where a control
// sits on its group, which presses ask for a menu or the magnified view, how
// far a drag moves a value and which knob frame a value shows. Plain
// functions on plain data, so each rule lives once.

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

class Patch_Class;

namespace EditorRules
{
// ---- Groups --------------------------------------------------------------------
constexpr int groupCount = 28;        // 0 the common group, 1-27 the editor's
constexpr int contentWidth = 4126;    // the editor strip at zoom 1
constexpr int panelTop = 100;         // the editor panel's y in the main window
constexpr int banksWidth = 390;       // the editor panel's x while the banks panel shows

struct GroupGeometry
{
    const char* caption;   // what the panel draws at its top; empty for group 0
    int captionX;
    int x, y, width, height;
};

// Row g of the group geometry table (g outside 0-27 gives an empty row).
const GroupGeometry& groupGeometry (int group);

// ---- Zoom ----------------------------------------------------------------------------
// The stored zoom: settings bytes 28-31 / 1000; below 0.1 (a missing or
// damaged value) the largest zoom, and never above the largest zoom.
float zoomFromStored (int storedTimes1000, float maxEditScale);

// x * s truncated toward zero, the one scaling rule of every box.
inline int scaled (int x, float s) { return (int) ((float) x * s); }

// ---- Control boxes ----------------------------------------------------------------
// The unscaled box of parameter p's control on its group panel. This is the
// parameter table's box, except for the vocoder's band controls: the table
// puts the eighth band of each row (BAND 8 PAR, BAND 16 PAR) at x 570, past
// the vocoder group's 560-pixel width, where it could be neither seen nor
// touched. The two band rows are spaced 68 pixels apart instead of 80 so
// that all eight knobs of a row fit.
juce::Rectangle<int> controlBox (const Patch_Class& table, int p);

// ---- Presses -------------------------------------------------------------------------
// Ctrl or the right button: the editor's controls take such a click for a
// popup request, never for an edit.
inline bool isPopupClick (const juce::ModifierKeys& mods)
{
    return mods.isCtrlDown() || mods.isRightButtonDown();
}

// The request state a control or the envelope graph sets, with a change
// message, when a press asks its group for the magnified view.
constexpr int magnifierRequest = 100;

// A press on a group, a control or the envelope graph that asks for the
// magnified view of its group instead of an edit: a popup click, or any press
// while the group is drawn smaller than values are edited at.
inline bool asksForMagnifier (const juce::ModifierKeys& mods, float scale, float minEditScale)
{
    return isPopupClick (mods) || scale < minEditScale;
}

// ---- Values --------------------------------------------------------------------------
// The edit path's clamp: above the maximum (compared as float) the maximum
// truncated, below the minimum the minimum.
int clampToRange (int value, int minimum, float maximum);

// Pixels of drag per step for a control kind and maximum.
float dragDivisor (int controlKind, float maximum);

// The value a drag gives: start + dx / d - dy / d in single precision,
// truncated toward zero.
int dragValue (int startValue, int dx, int dy, float divisor);

// Frame 0-54 of the knob strip for a value. A range of zero width (an
// oscillator control the type does not use) shows frame 0.
int knobFrame (int value, int minimum, float maximum);

// ---- Oscillator types ----------------------------------------------------------
// Category word of an oscillator type as the selector draws it ("ANALOG",
// "DWGS", "PCM", "MIC IN"), empty for OFF and unknown types.
juce::String oscCategory (int type, bool neo);
// The first type of each family, the chooser's jump rows: 0 ANALOG, 1 DWGS,
// 2 PCM, 3 MIC. Taken from the same ranges the selector draws by.
int oscCategoryFirstType (int family, bool neo);
// The number of oscillator types of a model (128 or 139).
int oscTypeCount (bool neo);

// n with leading zeros to three digits ("001", "042", "127").
juce::String threeDigits (int n);
} // namespace EditorRules
