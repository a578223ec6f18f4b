#pragma once

// Where a widget of the parameter editor finds its piece of the shared
// window background, so that groups and controls together look like one
// picture. One rule for every widget: the piece under the widget's place
// in the main window, which is its own position plus its group's plus the
// group's owner's (the editor panel or the application bar) position.

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

namespace PanelSlice
{
// Draws the piece of background under `widget` (a control or graph inside a
// group panel) into the widget's whole area. In the magnified view the
// piece comes from the magnified-view texture at the widget's place in its
// group, matching the group's own background there.
// The common group on the application bar is never magnified: pass
// magnifiable false for its widgets.
void drawUnder (juce::Graphics& g, const juce::Component& widget, const MidiCntrState& state,
                bool magnifiable = true);
} // namespace PanelSlice
