#pragma once

// The control of one voice parameter on a group panel: a knob, a value menu,
// a selector, an oscillator-type selector, a switch, an effect switch, an
// effect-type box or the arpeggio step cells, chosen by the parameter
// table's control kind. Every gesture ends in the edit road (EditValue):
// clamp, repaint, tell the processor, count the edit so that the
// instrument's program is read back 500 ms after the last one.
//
// Bodies: HvsCont.cpp (gestures and the edit road), HvsContPaint.cpp (drawing).

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ParamReading.h"

class QuorelAudioProcessor;

class HvsCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    HvsCont (QuorelAudioProcessor* processor, juce::Component* group);
    ~HvsCont() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    // Only a control that is drawn takes the mouse.
    bool hitTest (int x, int y) override;

    // Shows the value menu; the choice is applied when the menu answers
    // (MenuChosen), a dismissal changes nothing.
    void Menu_Parameter_At();
    // The value menu's items: one per value from the minimum to the
    // maximum whose text is not "*/*", id = value - minimum + 1.
    juce::PopupMenu ValueMenu() const;
    // The menu's answer: an id above 0 runs the edit road with its value.
    void MenuChosen (int id);

    void Action_Toggle();
    // Effect switch press at control x (scaled pixels).
    void SwitchLedFX (int x, int value);
    // Step-cell press at control x (scaled pixels).
    void SwitchArp (int x);

    // The edit road. always: run it even when the clamped value equals the
    // current one (every gesture but a drag).
    void EditValue (int value, bool always);

    // "001" for 1: the oscillator type's number as the selector shows it.
    static juce::String Format (int n);

    // The name an effect-type knob prints for a value of its parameter
    // (PREFX, MODFX or REV/DLY TYPE), or null; and where it prints it, which
    // is where frame `value` of the knob points.
    static const char* effectTypeName (int parameter, int value);
    static juce::Point<int> effectTypePlace (int value);

    // ---- Fields (filled by the group panel from the parameter table) ------------
    QuorelAudioProcessor* processor = nullptr;
    int parameter = 0;
    int pendingValue = 0;
    int dragStartValue = 0;
    int groupNumber = 0;
    int groupNumber2 = 0;
    bool linked = false;          // the group updates more than this control on a change
    int requestState = 0;         // 100 after a magnified-view request
    juce::Component* group = nullptr;
    int displayKind = 0;
    int width = 0, height = 0;    // unscaled box
    int controlKind = 0;
    bool dragArmed = false;
    bool menuArmed = false;
    int pressY = 0, pressX = 0;
    float scale = 1.0f;

private:
    // The parameter as the edit buffer holds it now, copied under the
    // controller state's lock (ParamReading.h): the audio and MIDI threads
    // change it meanwhile.
    ParamReading::Control reading() const;
    int currentValue() const;
    // The text of a value, as the value menus and the plates show it.
    juce::String valueCaption (int value, bool neoNames) const;
    bool isMagnifyRequest (const juce::MouseEvent& e) const;

    // Drawing by control kind (HvsContPaint.cpp), from one reading.
    using Reading = ParamReading::Control;
    void paintBackground (juce::Graphics& g);
    void paintValueMenu (juce::Graphics& g, const Reading& now);
    void paintKnob (juce::Graphics& g, const Reading& now);
    void paintEffectType (juce::Graphics& g, const Reading& now);
    void paintSelectorPlate (juce::Graphics& g);
    void paintSelector (juce::Graphics& g, const Reading& now);
    void paintOscSelector (juce::Graphics& g, const Reading& now);
    void paintSwitch (juce::Graphics& g, const Reading& now);
    void paintEffectSwitch (juce::Graphics& g, const Reading& now);
    void paintStepCells (juce::Graphics& g, const Reading& now);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvsCont)
};
