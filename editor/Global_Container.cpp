/*
 * Lays out the global settings panel: the constructor builds one control per setting, resized
 * draws the frame and captions into a cached image, and a press on the close box is passed to the
 * listeners. Since paint only copies that image, a changed caption or frame shows after the next
 * resize.
 */
#include "editor/Global_Container.h"

#include "QuorelResources.h"
#include "controls/HvsResor.h"
#include "engine/MidiCntrState.h"

Global_Container::Global_Container (MidiCntrState& e) : engine (e)
{
    for (int i = 0; i < GlbCont::settingCount; ++i)
    {
        auto* control = new GlbCont (engine);
        control->InitializeMe (i);
        controls.add (control);
        addAndMakeVisible (control);
    }
    closeMark = HvsResor::picture (QuorelResources::resource_Global_Container_bigX_png,
                                   QuorelResources::resource_Global_Container_bigX_pngSize);
    // Comes last because it runs resized at once, which draws closeMark and the caption of each
    // control.
    setSize (600, 400);
}

Global_Container::~Global_Container()
{
    controls.clear (true);
}

void Global_Container::addListener (Global_Listener* listener)
{
    listeners.add (listener);
}

void Global_Container::removeListener (Global_Listener* listener)
{
    listeners.remove (listener);
}

void Global_Container::resized()
{
    // Frame, captions and close mark are drawn once per size.
    background = juce::Image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    juce::Graphics g (background);
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xDD000000));
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (juce::Colour (0xDD457089));
    g.drawRoundedRectangle (area, 10.0f, 3.0f);
    for (auto* c : controls)
    {
        const auto offset = c->captionOffset();
        // The + 1 here cancels the one in paintCaption: COARSE at (44, 44) with offset (10, 63)
        // gets its caption at (54, 107).
        c->paintCaption (g, -offset.x, -offset.y + 1);
    }
    g.drawImage (closeMark, 10, 10, 15, 15, 0, 0, 30, 30);
}

void Global_Container::paint (juce::Graphics& g)
{
    g.drawImageAt (background, 0, 0);
}

void Global_Container::pressAt (int x, int y)
{
    // The mark covers pixels 10 to 24, so the box takes one extra pixel at the left and top.
    if (x < 9 || x > 24 || y < 9 || y > 24)
        return;
    listeners.callLastFirst (this, [] (Global_Listener& l) { l.Config_Glb (2222, 0); });
}

void Global_Container::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}
