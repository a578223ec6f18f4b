/*
 * Turns a press and drag into a stored note velocity and draws it as a bar with a number. pressAt
 * decides whether the drag counts, dragTo turns height into a value, and store, shared with
 * Set_Value, clamps, saves and repaints.
 */
#include "controls/VelIndClass.h"
#include "controls/KeyboardSettings.h"
#include "controls/KitPicture.h"

VelIndClass::VelIndClass (MidiCntrState& s) : state (s)
{
    plate = KIT_PICTURE (resource_VelIndClass_lab_png);
}

VelIndClass::~VelIndClass() = default;

void VelIndClass::store (int v)
{
    // The byte is read as signed: anything above 127 would come back as a
    // negative velocity.
    v = juce::jlimit (0, 127, v);
    // The value starts at -1, so a first 0 is still written; repeats cost neither a write nor a
    // repaint.
    if (v == value)
        return;
    value = v;
    KeyboardSettings::writeByte (state, IniBlockLayout::velocity, v);
    repaintBar();
}

void VelIndClass::Set_Value (int v)
{
    store (v);
}

void VelIndClass::repaintBar()
{
    repaint (0, (int) (16.0f * scale), (int) (60.0f * scale), (int) (118.0f * scale));
}

void VelIndClass::pressAt (int x)
{
    // Decided once per press: a drag begun further right stays ignored, even when it moves over
    // the bar.
    armed = (float) x < 40.0f * scale;
}

void VelIndClass::dragTo (int y)
{
    if (! armed)
        return;
    int v = 127 - y;
    if (v < 1)
        v = 0;
    store (v);
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    auto px = [s] (float v) { return (int) (v * s); };

    g.drawImage (plate, px (26), px (16), px (27), px (13), 0, 0, plate.getWidth(), plate.getHeight());

    const float top = (float) px (16), w = (float) px (15), h = (float) px (103), corner = 3.0f * s;
    g.setColour (juce::Colour (0x66374c53));
    g.fillRoundedRectangle (0.0f, top, w, h, corner);
    const int shown = juce::jlimit (0, 127, value);
    g.setColour (juce::Colour (0xff101010));
    // Darkens from the top what the value lacks: at 100 and scale 1, 27 * 103 / 127, about 22 of
    // 103 pixels.
    g.fillRoundedRectangle (0.0f, top, w, (float) (127 - shown) * h / 127.0f, corner);
    g.setColour (juce::Colour (0xff4d5051));
    g.drawRoundedRectangle (0.0f, top, w, h, corner, 1.6f * s);

    g.setColour (juce::Colour (0xff76bdd2));
    g.setFont (juce::Font ("Arial", 11.0f * s, juce::Font::plain));
    g.drawText (juce::String (value), px (26), px (16), px (25), px (13), juce::Justification::centred, true);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 10.0f * s, juce::Font::plain));
    g.drawText ("Note Velocity", 0, 0, px (80), px (13), juce::Justification::centredLeft, true);
}
