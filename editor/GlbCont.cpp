/*
 * Runs one control of the global settings panel as a menu, a drag field or a switch, chosen by the
 * row that InitializeMe copies from a fixed table. Until that call the control has no size or
 * range. The row number is also the position of the setting's byte in the engine, and value()
 * reads that byte afresh, so no second copy can go stale. Drags, wheel turns, switch clicks and
 * menu answers end in store, which clamps, writes and repaints. A menu answer comes later than the
 * click that opened the menu, through MenuChosen.
 */
#include "editor/GlbCont.h"

#include "editor/AsyncMenu.h"
#include "editor/EditorRules.h"
#include "editor/ObjGlobalClass.h"
#include "engine/MidiCntrState.h"

namespace
{
// One row per setting. The row's position is the index of its byte in globalSettingBytes, so
// moving a row moves the setting to another byte.
struct GlobalSetting
{
    const char* caption;
    int x, y, w, h;
    int type;
    // Highest value, inclusive; the lowest is 0 for each row. It must stay within 127, as store
    // writes a signed byte.
    int maximum;
    // Picks the value texts in MainValDes and is separate from the row number: two rows may share
    // one, as both switches do with 8.
    int valueTextId;
    int captionDx, captionDy;   // where the caption sits, as an offset from the control
};

// The eighteen settings in their panel places.
const GlobalSetting settings[GlbCont::settingCount] = {
    { "COARSE", 44, 44, 64, 62, GlbCont::dragType, 24, 1, 10, 63 },
    { "FINE", 114, 44, 64, 62, GlbCont::dragType, 100, 2, 20, 63 },
    { "MIDI CHANNEL:", 340, 50, 100, 30, GlbCont::menuType, 16, 3, -120, 1 },
    { "MIDI CLOCK MODE", 160, 148, 100, 30, GlbCont::menuType, 3, 4, -126, 1 },
    { "MIDI CLOCK PORT", 160, 182, 100, 30, GlbCont::menuType, 1, 5, -126, 1 },
    { "MIDI PARAM SEND", 160, 216, 100, 30, GlbCont::menuType, 2, 6, -126, 1 },
    { "MIDI PARAM RECV", 160, 250, 100, 30, GlbCont::menuType, 2, 7, -126, 1 },
    { "MIDI CONTROLLER ENA", 500, 148, 40, 30, GlbCont::toggleType, 1, 8, -172, 1 },
    { "MIDI SYSEX PORT", 160, 284, 100, 30, GlbCont::menuType, 1, 9, -126, 1 },
    { "MIDI OUT SELECT", 160, 318, 100, 30, GlbCont::menuType, 3, 10, -126, 1 },
    { "LOCAL CONTROL", 378, 78, 100, 30, GlbCont::toggleType, 1, 8, -158, 1 },
    { "SEQ JACK", 464, 182, 100, 30, GlbCont::menuType, 3, 12, -136, 1 },
    { "POT MODE", 464, 318, 100, 30, GlbCont::menuType, 2, 11, -136, 1 },
    { "SUSTAIN POLARITY", 464, 216, 100, 30, GlbCont::menuType, 3, 13, -136, 1 },
    { "VELOCITY CURVE", 464, 250, 100, 30, GlbCont::menuType, 3, 50, -136, 1 },
    { "PRESSURE CURVE", 464, 284, 100, 30, GlbCont::menuType, 3, 51, -136, 1 },
    { "MONO/STEREO", 340, 106, 100, 30, GlbCont::menuType, 1, 16, -120, 1 },
    { "ALT TUNINGS", 572, 106, 140, 30, GlbCont::menuType, 16, 17, -110, 1 },
};
} // namespace

GlbCont::GlbCont (MidiCntrState& e) : engine (e)
{
}

GlbCont::~GlbCont() = default;

void GlbCont::InitializeMe (int i)
{
    // An index outside the table falls on its nearest end, so 20 gives row 17.
    settingIndex = juce::jlimit (0, settingCount - 1, i);
    const auto& s = settings[settingIndex];
    x = s.x;
    y = s.y;
    width = s.w;
    height = s.h;
    minimum = 0;
    maximum = s.maximum;
    controlType = s.type;
    valueTextId = s.valueTextId;
    setBounds (x, y, width, height);
}

juce::Point<int> GlbCont::captionOffset() const
{
    const auto& s = settings[settingIndex];
    return { s.captionDx, s.captionDy };
}

void GlbCont::paintCaption (juce::Graphics& g, int dx, int dy)
{
    // Works in the panel's coordinates, not the control's, since the caption starts outside the
    // control's own bounds, where its paint could not draw.
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Calibri", 12.0f, juce::Font::plain));
    g.drawText (settings[settingIndex].caption, juce::Rectangle<int> (x - dx, y - dy + 1, 200, 18),
                juce::Justification::left, false);
}

int GlbCont::value() const
{
    return (int) static_cast<const juce::int8*> (engine.globalSettingBytes.getData())[settingIndex];
}

void GlbCont::store (int v)
{
    v = juce::jlimit (minimum, maximum, v);
    // A drag delivers many events that come to the same value; leaving early spares a repaint for
    // each.
    if (v == value())
        return;
    static_cast<juce::int8*> (engine.globalSettingBytes.getData())[settingIndex] = (juce::int8) v;
    repaint();
}

juce::PopupMenu GlbCont::ValueMenu() const
{
    juce::PopupMenu menu;
    juce::String previous ("*/*");
    // Only neighbours are compared, so a text that returns after a different one is listed again.
    // Texts A, A, B for values 0, 1, 2 give item A with id 1 and item B with id 3.
    for (int v = 0; v <= maximum; ++v)
    {
        const auto text = ObjGlobalClass::MainValDes (valueTextId, v);
        if (text != previous && text != "*/*")
            menu.addItem (v + 1, text, true, false);
        previous = text;
    }
    return menu;
}

void GlbCont::MenuChosen (int id)
{
    // A menu closed without a choice answers 0, which is why ids start at 1; id 3 stores value 2.
    if (id > 0)
        store (id - 1);
}

void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    switch (controlType)
    {
        case menuType:
            // Only the top 18 pixels, where the value box is painted, arm the menu, although the
            // control is 30 high.
            if (e.y < 18)
                menuArmed = true;
            break;
        case dragType:
            dragArmed = true;
            dragStartValue = value();
            pressX = e.x;
            pressY = e.y;
            break;
        case toggleType:
            // The switch reacts only over the 25 pixel width in which its LED is drawn.
            if (e.x < 25)
                store (value() == 0 ? 1 : 0);
            break;
        default:
            break;
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (controlType != dragType || ! dragArmed)
        return;
    // A step takes 6 pixels for short ranges and 1.5 for longer ones, and right and up both raise
    // the value. With COARSE at 10, 12 pixels right and 6 up give 10 + 2 + 1 = 13. Measuring from
    // the value at the press keeps the fractions that a running sum of rounded steps would lose.
    const float d = maximum < 25 ? 6.0f : 1.5f;
    const float v = (float) dragStartValue + (float) (e.x - pressX) / d - (float) (e.y - pressY) / d;
    store ((int) v);
}

void GlbCont::mouseUp (const juce::MouseEvent& e)
{
    if (EditorRules::isPopupClick (e.mods))
        return;

    if (controlType == menuType)
    {
        const bool open = menuArmed && e.y < 18;
        menuArmed = false;
        if (open)
        {
            // The answer arrives after this method has returned, when the control may already be
            // deleted; the safe pointer is then null and the answer is dropped.
            juce::Component::SafePointer<GlbCont> self (this);
            AsyncMenu::show (ValueMenu(), this, engine.editBuffer.setLAF(),
                             [self] (int id) { if (self != nullptr) self->MenuChosen (id); });
        }
        return;
    }
    dragArmed = false;
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // An event counts as one step whatever its size, and store stops at both ends. Menus and
    // switches step as well, through the raw values, including those the menu leaves out.
    if (wheel.deltaY > 0.0f)
        store (value() + 1);
    else if (wheel.deltaY < 0.0f)
        store (value() - 1);
}

void GlbCont::paint (juce::Graphics& g)
{
    const auto& images = engine.sharedImages;
    const auto text = ObjGlobalClass::MainValDes (valueTextId, value());

    if (controlType == menuType)
    {
        g.setColour (juce::Colours::black);
        g.drawImage (images.labelPlate, 0, 0, 200, 33, 0, 0, 200, 33);
        // The plate's right end closes the box at the control's width.
        const int plateRight = juce::jmax (0, images.labelPlate.getWidth() - 4);
        g.drawImage (images.labelPlate, width - 4, 0, 4, 18, plateRight, 0, 4, 33);
        g.setColour (juce::Colour (0xFFF7D8D2));
        g.setFont (juce::Font ("Calibri", 12.0f, juce::Font::plain));
        g.drawText (text, juce::Rectangle<int> (0, 0, width, 18), juce::Justification::centred, false);
        return;
    }

    // Drag and toggle controls show their value too: a number for COARSE
    // and FINE, an LED for the switches.
    if (controlType == dragType)
    {
        g.setColour (juce::Colour (0xFF101418));
        g.fillRoundedRectangle (juce::Rectangle<float> (4.0f, 8.0f, (float) width - 8.0f, 30.0f), 4.0f);
        g.setColour (juce::Colour (0xFFF7D8D2));
        g.setFont (juce::Font ("Calibri", 16.0f, juce::Font::bold));
        g.drawText (text, juce::Rectangle<int> (4, 8, width - 8, 30), juce::Justification::centred, false);
        return;
    }

    const auto& led = value() != 0 ? images.ledOn : images.ledOff;
    g.setColour (juce::Colours::black);
    g.drawImage (led, 0, 2, 25, 10, 0, 0, led.getWidth(), led.getHeight());
}
