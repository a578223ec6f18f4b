/*
 * Turns mouse gestures on one knob into values for the processor and draws the knob from the
 * controller state. A press stores the position and the current value, a drag works out its value
 * from those two, and the wheel steps from the current value. Drag and wheel hand the result to
 * report(), which sends it on. The picture uses the value read at paint time, not pendingValue.
 */
#include "editor/HvSOtherCont.h"

#include "editor/EditorRules.h"
#include "editor/PanelSlice.h"
#include "editor/ParamReading.h"
#include "engine/PluginProcessor.h"
#include "model/ValueTexts.h"

HvSOtherCont::HvSOtherCont (QuorelAudioProcessor* p, juce::Component* owner)
    : processor (p), group (owner)
{
}

HvSOtherCont::~HvSOtherCont() = default;

int HvSOtherCont::currentValue() const
{
    // The instrument and the host's automation change VOLUME and PAN on
    // their own threads: one copy, taken under the lock.
    return ParamReading::value (processor->midiState, parameter);
}

void HvSOtherCont::report (int value)
{
    // Clamps but does not compare: with a maximum of 127, a wheel step up at 127 asks for 128 and
    // sends 127 again.
    pendingValue = juce::jlimit (minimum, maximum, value);
    processor->ParValueChanged (parameter, pendingValue);
}

void HvSOtherCont::mouseDown (const juce::MouseEvent& e)
{
    if (EditorRules::asksForMagnifier (e.mods, scale, processor->midiState.minEditScale))
    {
        // Disarmed so that moving the mouse after this press cannot edit the value.
        dragArmed = false;
        requestState = EditorRules::magnifierRequest;
        sendChangeMessage();
        return;
    }

    pressX = e.x;
    pressY = e.y;
    if (controlKind == kStyleKnob)
    {
        dragArmed = true;
        dragStartValue = currentValue();
    }
}

void HvSOtherCont::mouseDrag (const juce::MouseEvent& e)
{
    if (scale < processor->midiState.minEditScale || ! dragArmed)
        return;

    const float divisor = EditorRules::dragDivisor (kStyleKnob, (float) maximum);
    // Clamped before the comparison, so dragging on past the end sends nothing more once the
    // maximum is reached.
    const int v = juce::jlimit (minimum, maximum, EditorRules::dragValue (dragStartValue, e.x - pressX, e.y - pressY, divisor));
    if (v != currentValue())
        report (v);
}

void HvSOtherCont::mouseUp (const juce::MouseEvent& e)
{
    if (EditorRules::isPopupClick (e.mods))
        return;
    dragArmed = false;
}

void HvSOtherCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.0f)
        report (currentValue() + 1);
    else if (wheel.deltaY < 0.0f)
        report (currentValue() - 1);
}

void HvSOtherCont::paint (juce::Graphics& g)
{
    auto& state = processor->midiState;
    PanelSlice::drawUnder (g, *this, state, false);

    const float s = scale;
    // One reading supplies both the knob frame and the text, so they cannot disagree if another
    // thread changes the value meanwhile.
    const auto now = ParamReading::control (state, parameter);
    const int value = now.value;
    const auto& images = state.sharedImages;
    const int frame = EditorRules::knobFrame (value, minimum, (float) maximum);
    // The default width of 64 gives 32 - 18 = 14, or 21 at a zoom of 1.5.
    const int x0 = (int) ((float) (width / 2 - 18) * s);

    g.setColour (juce::Colours::black);
    g.drawImage (images.knobShadow, x0, 0, EditorRules::scaled (55, s), EditorRules::scaled (55, s),
                 0, 0, images.knobShadow.getWidth(), images.knobShadow.getHeight());
    g.drawImage (images.knobSmall, x0, 0, EditorRules::scaled (38, s), EditorRules::scaled (38, s), 75 * frame, 0, 76, 76);

    g.setFont (juce::Font ("Calibri", 11.0f * s, juce::Font::plain));
    g.drawText (valueText (displayKind, value, now.neoNames),
                juce::Rectangle<int> (0, EditorRules::scaled (36, s), EditorRules::scaled (64, s), EditorRules::scaled (18, s)),
                juce::Justification::centred, false);
}
