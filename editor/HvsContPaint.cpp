// Drawing of the parameter control: a piece of the window background, then
// the style of its control kind. Sizes are unscaled and multiplied by the
// control's zoom factor; source rectangles inside images are never scaled.

#include "editor/HvsCont.h"

#include "editor/EditorRules.h"
#include "editor/PanelSlice.h"
#include "engine/PluginProcessor.h"

namespace
{
const juce::Colour valueBlue (0xFF9BE1FF);
const juce::Colour plateBlack (0xFF060606);
const juce::Colour categoryRed (0xFFFF1E1E);

juce::Font font (const char* family, float height, float s)
{
    return juce::Font (family, height * s, juce::Font::plain);
}

// Names around an effect-type knob, by the value that selects each.
struct FxNames { int parameter; const char* names[6]; };
const FxNames fxNames[] = {
    { kParamPreFxType, { "DISTORTION", "DECIMATOR", "RING MOD", "EP. AMP", "GT. AMP", "TONE" } },
    { kParamModFxType, { "FLANGER", "CHORUS", "U-VIBE", "TREMOLO", "PHASER", "ROTARY" } },
    { kParamRevDlyType, { "HALL", "ROOM", "PLATE", "TAPE ECHO", "MOD DELAY", "BPM DELAY" } },
};
// Where the knob points at value 0 to 5 (frame v of its picture): from
// lower left clockwise to lower right. Each value's name is printed there,
// so the knob always points at the name of the effect it selects.
const juce::Point<int> fxPlaces[6] = { { -36, 100 }, { -44, 42 }, { -36, 4 }, { 122, 4 }, { 134, 42 }, { 126, 100 } };
} // namespace

const char* HvsCont::effectTypeName (int parameter, int value)
{
    for (const auto& set : fxNames)
        if (set.parameter == parameter && juce::isPositiveAndBelow (value, 6))
            return set.names[value];
    return nullptr;
}

juce::Point<int> HvsCont::effectTypePlace (int value)
{
    return fxPlaces[juce::jlimit (0, 5, value)];
}

void HvsCont::paint (juce::Graphics& g)
{
    // The host's automation and the instrument change the edit buffer on
    // their own threads (a value, limits and names, or a whole program): the
    // paint draws one copy of it, taken in a short hold of the lock, and
    // holds nothing while it draws, so those threads never wait for it.
    const auto now = reading();
    if (! now.shown)
        return;   // an oscillator control its type does not use: the group shows through

    paintBackground (g);

    switch (controlKind)
    {
        case kStyleValueList:    paintValueMenu (g, now); break;
        case kStyleKnob:         paintKnob (g, now); break;
        case kStyleEffectType:   paintEffectType (g, now); break;
        case kStyleSelector:     paintSelector (g, now); break;
        case kStyleOscSelector:  paintOscSelector (g, now); break;
        case kStyleSwitch:       paintSwitch (g, now); break;
        case kStyleEffectSwitch: paintEffectSwitch (g, now); break;
        case kStyleStepCells:    paintStepCells (g, now); break;
        default: break;
    }
}

void HvsCont::paintBackground (juce::Graphics& g)
{
    PanelSlice::drawUnder (g, *this, processor->midiState, groupNumber != 0);
}

void HvsCont::paintValueMenu (juce::Graphics& g, const Reading& now)
{
    const auto& images = processor->midiState.sharedImages;
    const float s = scale;
    g.setColour (juce::Colours::black);
    g.drawImage (images.labelPlate, 0, 0, EditorRules::scaled (200, s), EditorRules::scaled (33, s), 0, 0, 200, 33);

    g.setColour (valueBlue);
    g.setFont (font ("Calibri", 11.0f, s));
    g.drawText (valueCaption (now.value, now.neoNames), getLocalBounds(), juce::Justification::centred, false);
}

void HvsCont::paintKnob (juce::Graphics& g, const Reading& now)
{
    const auto& images = processor->midiState.sharedImages;
    const float s = scale;

    const int frame = EditorRules::knobFrame (now.value, now.minimum, now.maximum);
    const int x0 = (int) ((float) (width / 2) * s - 18.0f * s);

    g.setColour (juce::Colours::black);
    g.drawImage (images.knobShadow, x0, 0, EditorRules::scaled (55, s), EditorRules::scaled (55, s),
                 0, 0, images.knobShadow.getWidth(), images.knobShadow.getHeight());
    g.drawImage (images.knobSmall, x0, 0, EditorRules::scaled (38, s), EditorRules::scaled (38, s),
                 75 * frame, 0, 76, 76);

    g.setFont (font ("Calibri", 11.0f, s));
    g.drawText (valueCaption (now.value, now.neoNames),
                juce::Rectangle<int> (0, EditorRules::scaled (36, s), EditorRules::scaled (width, s), EditorRules::scaled (18, s)),
                juce::Justification::centred, false);
}

void HvsCont::paintEffectType (juce::Graphics& g, const Reading& now)
{
    const auto& images = processor->midiState.sharedImages;
    const float s = scale;
    const int x0 = (int) (((float) getWidth() - 100.0f * s) / 2.0f);
    auto sc = [s] (int v) { return EditorRules::scaled (v, s); };

    g.setColour (juce::Colours::black);
    g.drawImage (images.knobShadow, x0 + sc (20), sc (30), sc (90), sc (90),
                 0, 0, images.knobShadow.getWidth(), images.knobShadow.getHeight());
    const int frame = juce::jlimit (0, 5, now.value);
    g.drawImage (images.knobFx, x0, sc (20), sc (100), sc (100), 200 * frame, 0, 200, 200);

    g.setFont (font ("Calibri", 10.0f, s));
    for (int v = 0; v < 6; ++v)
    {
        const char* name = effectTypeName (parameter, v);
        if (name == nullptr)
            break;
        // Placed from the control's own edge: around the knob, inside the
        // box; the left three right-aligned, the right three left-aligned.
        const auto place = effectTypePlace (v);
        const juce::Rectangle<int> box (sc (place.x), sc (place.y), sc (100), sc (20));
        g.drawText (name, box, place.x < 0 ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
    }
}

void HvsCont::paintSelectorPlate (juce::Graphics& g)
{
    const auto& images = processor->midiState.sharedImages;
    const float s = scale;
    auto sc = [s] (int v) { return EditorRules::scaled (v, s); };

    g.setColour (plateBlack);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f * s);

    g.setColour (juce::Colours::black);
    g.drawImage (images.display, sc (10), sc (6), sc (width - 30), sc (41), 0, 0, 2 * (width - 30), 82);
    g.drawImage (images.display, getWidth() - sc (30), sc (6), sc (20), sc (41), 172, 0, 40, 82);
}

void HvsCont::paintSelector (juce::Graphics& g, const Reading& now)
{
    paintSelectorPlate (g);
    const float s = scale;
    const int W = getWidth();
    g.setColour (valueBlue);
    g.setFont (font ("Arial", 11.0f, s));
    g.drawText (juce::String (now.value + 1).paddedLeft ('0', 2),
                juce::Rectangle<int> (0, EditorRules::scaled (14, s), W, EditorRules::scaled (15, s)),
                juce::Justification::centred, true);
    g.drawText (valueCaption (now.value, now.neoNames),
                juce::Rectangle<int> (0, EditorRules::scaled (25, s), W, EditorRules::scaled (15, s)),
                juce::Justification::centred, true);
}

void HvsCont::paintOscSelector (juce::Graphics& g, const Reading& now)
{
    paintSelectorPlate (g);
    const int value = now.value;
    const float s = scale;
    const int W = getWidth();
    auto row = [s, W] (int y) { return juce::Rectangle<int> (0, EditorRules::scaled (y, s), W, EditorRules::scaled (15, s)); };

    // The oscillator drawing follows the instrument this engine runs for.
    const auto category = EditorRules::oscCategory (value, processor->midiState.neoModel);
    if (category.isNotEmpty())
    {
        g.setColour (categoryRed);
        g.setFont (font ("Arial", 10.0f, s));
        g.drawText (category, row (48), juce::Justification::centred, true);

        g.setColour (valueBlue);
        g.setFont (font ("Arial", 11.0f, s));
        g.drawText (Format (value), row (14), juce::Justification::centred, true);
    }

    g.setColour (valueBlue);
    g.setFont (font ("Arial", 11.0f, s));
    g.drawText (valueCaption (value, now.neoNames), row (25), juce::Justification::centred, true);
}

void HvsCont::paintSwitch (juce::Graphics& g, const Reading& now)
{
    const auto& images = processor->midiState.sharedImages;
    const float s = scale;
    const auto& led = now.value > 0 ? images.ledOn : images.ledOff;
    const int w = EditorRules::scaled (37, s);
    g.setColour (juce::Colours::black);
    g.drawImage (led, (getWidth() - w) / 2, 0, w, EditorRules::scaled (14, s), 0, 0, led.getWidth(), led.getHeight());
}

void HvsCont::paintEffectSwitch (juce::Graphics& g, const Reading& now)
{
    const auto& images = processor->midiState.sharedImages;
    const float s = scale;
    const int frame = (now.value >= 0 && now.value <= 2) ? now.value : 3;
    g.setColour (juce::Colours::black);
    g.drawImage (images.fxSelect, 0, 0, EditorRules::scaled (40, s), EditorRules::scaled (13, s), 0, 28 * frame, 80, 26);
}

void HvsCont::paintStepCells (juce::Graphics& g, const Reading& now)
{
    const auto& images = processor->midiState.sharedImages;
    const float s = scale;
    auto sc = [s] (int v) { return EditorRules::scaled (v, s); };

    // A LAST STEP from a damaged record still draws between none and all
    // eight cells, never past them.
    const int cells = juce::jlimit (0, 8, now.lastStep);
    for (int i = 0; i < cells; ++i)
    {
        const auto& led = (now.value & (1 << (7 - i))) != 0 ? images.ledOn : images.ledOff;
        g.setColour (juce::Colours::black);
        g.drawImage (led, sc (40 * i), sc (14), sc (37), sc (14), 0, 0, led.getWidth(), led.getHeight());
        g.setFont (font ("Arial", 11.0f, s));
        g.drawText (juce::String (i + 1), juce::Rectangle<int> (sc (40 * i), 0, sc (40), sc (14)),
                    juce::Justification::centred, true);
    }
}
