#include "editor/PanelSlice.h"

#include "engine/MidiCntrState.h"

namespace PanelSlice
{
void drawUnder (juce::Graphics& g, const juce::Component& widget, const MidiCntrState& state, bool magnifiable)
{
    const auto& images = state.sharedImages;
    g.setColour (juce::Colours::black);

    if (state.flashMode && magnifiable)
    {
        if (images.editorBackground.isValid())
            g.drawImageAt (images.editorBackground, -widget.getX(), -widget.getY());
        return;
    }

    if (! images.panelBackground.isValid())
        return;

    auto origin = widget.getPosition();
    if (auto* groupPanel = widget.getParentComponent())
    {
        origin += groupPanel->getPosition();
        if (auto* owner = groupPanel->getParentComponent())
            origin += owner->getPosition();
    }
    // Unscaled, shifted so that the widget's area shows its piece; the
    // graphics context clips to the widget, so nothing else is drawn.
    g.drawImageAt (images.panelBackground, -origin.x, -origin.y);
}
} // namespace PanelSlice
