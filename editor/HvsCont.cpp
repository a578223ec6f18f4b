#include "editor/HvsCont.h"

#include "editor/AsyncMenu.h"
#include "editor/EditorRules.h"
#include "engine/GuiUpdateCode.h"
#include "engine/PluginProcessor.h"
#include "model/ValueTexts.h"

HvsCont::HvsCont (QuorelAudioProcessor* p, juce::Component* owner)
    : processor (p), group (owner)
{
}

HvsCont::~HvsCont() = default;

ParamReading::Control HvsCont::reading() const
{
    return ParamReading::control (processor->midiState, parameter);
}

int HvsCont::currentValue() const
{
    return ParamReading::value (processor->midiState, parameter);
}

juce::String HvsCont::valueCaption (int value, bool neoNames) const
{
    return valueText (displayKind, value, neoNames);
}

bool HvsCont::isMagnifyRequest (const juce::MouseEvent& e) const
{
    return EditorRules::asksForMagnifier (e.mods, scale, processor->midiState.minEditScale);
}

// ---- The edit road ----------------------------------------------------------------

void HvsCont::EditValue (int value, bool always)
{
    auto& state = processor->midiState;
    const auto now = reading();
    // The table holds the model's limits (the RavuZIDU's last oscillator type
    // is 127), so no gesture stores a value the instrument lacks.
    pendingValue = EditorRules::clampToRange (value, now.minimum, now.maximum);

    const bool differs = pendingValue != now.value;
    if (! differs && ! always)
        return;
    if (differs)
        repaint();

    // The processor stores the value, tells the host and the instrument and
    // queues the redraw, all before it returns.
    processor->ParValueChanged (parameter, pendingValue);
    state.CountPanelEdit();
}

bool HvsCont::hitTest (int, int)
{
    // A control its oscillator type does not use is not drawn: the group
    // shows through, and so it takes no press, drag or wheel either, or an
    // unseen value would change under the pointer.
    return reading().shown;
}

// ---- Gestures ------------------------------------------------------------------------

void HvsCont::mouseDown (const juce::MouseEvent& e)
{
    // Menus open at any zoom and with any modifier.
    if (controlKind == kStyleValueList || controlKind == kStyleSelector || controlKind == kStyleOscSelector)
    {
        menuArmed = true;
        return;
    }

    if (isMagnifyRequest (e))
    {
        dragArmed = false;
        requestState = EditorRules::magnifierRequest;
        sendChangeMessage();
        return;
    }

    pressX = e.x;
    pressY = e.y;
    const int value = currentValue();

    switch (controlKind)
    {
        case kStyleKnob:
        case kStyleEffectType:
            dragArmed = true;
            dragStartValue = value;
            break;
        case kStyleSwitch:       Action_Toggle(); break;
        case kStyleEffectSwitch: SwitchLedFX (e.x, value); break;
        case kStyleStepCells:    SwitchArp (e.x); break;
        default: break;
    }
}

void HvsCont::mouseDrag (const juce::MouseEvent& e)
{
    if (scale < processor->midiState.minEditScale || ! dragArmed)
        return;

    const float divisor = EditorRules::dragDivisor (controlKind, reading().maximum);
    // From the press, not the last event, so no rounding drift builds up.
    EditValue (EditorRules::dragValue (dragStartValue, e.x - pressX, e.y - pressY, divisor), false);
}

void HvsCont::mouseUp (const juce::MouseEvent& e)
{
    if (EditorRules::isPopupClick (e.mods))
        return;

    if (controlKind == kStyleOscSelector)
    {
        // The main window opens the oscillator-type chooser for this parameter.
        processor->midiState.QueueGuiUpdate (GuiUpdateCode::openOscillatorChooser + (juce::uint32) parameter);
        dragArmed = menuArmed = false;
        return;
    }

    if (controlKind == kStyleValueList || controlKind == kStyleSelector)
    {
        const bool open = menuArmed;
        menuArmed = false;
        if (open)
            Menu_Parameter_At();
        return;
    }

    dragArmed = menuArmed = false;
}

void HvsCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step per event, whatever the size of the delta.
    if (wheel.deltaY > 0.0f)
        EditValue (currentValue() + 1, true);
    else if (wheel.deltaY < 0.0f)
        EditValue (currentValue() - 1, true);
}

// ---- Value menu ------------------------------------------------------------------------

juce::PopupMenu HvsCont::ValueMenu() const
{
    const auto now = reading();
    const int minimum = now.minimum;
    juce::PopupMenu menu;
    // Minimum to maximum, so that a negative bend range can be chosen and
    // LAST STEP / OCTAVE RANGE offer no entry below their minimum.
    for (int v = minimum; (float) v < now.maximum + 1.0f; ++v)
    {
        const auto text = valueCaption (v, now.neoNames);
        if (text != "*/*")
            menu.addItem (v - minimum + 1, text, true, false);
    }
    return menu;
}

void HvsCont::Menu_Parameter_At()
{
    juce::Component::SafePointer<HvsCont> self (this);
    AsyncMenu::show (ValueMenu(), this, processor->midiState.editBuffer.setLAF(),
                     [self] (int id) { if (self != nullptr) self->MenuChosen (id); });
}

void HvsCont::MenuChosen (int id)
{
    if (id <= 0)
        return;   // dismissed
    EditValue (reading().minimum + id - 1, true);
}

// ---- Switches ---------------------------------------------------------------------------

void HvsCont::Action_Toggle()
{
    EditValue (currentValue() == 0 ? 1 : 0, true);
}

void HvsCont::SwitchLedFX (int x, int value)
{
    int bit;
    if ((float) x < 20.0f * scale)
        bit = 1;
    else if ((float) x > 26.0f * scale)
        bit = 2;
    else
        return;   // between the two LEDs

    const int newValue = (value >= 0 && value <= 3) ? (value ^ bit) : value;
    EditValue (newValue, true);
}

void HvsCont::SwitchArp (int x)
{
    const float cell = 40.0f * scale;
    if (x < 0 || (float) x >= 8.0f * cell)
        return;
    const int i = juce::jlimit (0, 7, (int) ((float) x / cell));
    EditValue (currentValue() ^ (1 << (7 - i)), true);
}

juce::String HvsCont::Format (int n)
{
    return EditorRules::threeDigits (n);
}
