/*
 * Builds and runs the panel of one parameter group. The constructor walks the parameter table,
 * makes a control for each parameter of its group and notes the control's position in a map on the
 * processor that the panels share; later lookups go through that map and are checked against the
 * panel's own controls. Value changes come in through UpdateParameter or UpdateAllParameters and
 * lead to repaints and to updates of the graph or the split strip. Edits made on the envelope
 * graph go the other way, as change messages that EnvelopeAction turns into parameter writes.
 */
#include "editor/GroupClass.h"

#include "editor/EditorRules.h"
#include "editor/Envel.h"
#include "editor/HvSOtherCont.h"
#include "editor/HvsCont.h"
#include "engine/PluginProcessor.h"

#include "QuorelResources.h"
#include "controls/HvsResor.h"
#include "controls/ZoneKeyClass.h"


namespace
{
// First EG parameter (ATTACK) of each envelope group; DECAY, SUSTAIN and
// RELEASE follow it.
int envelopeBase (int group)
{
    // The result is the first of four consecutive parameters: group 14 uses 138 to 141.
    switch (group)
    {
        case 2:  return 58;
        case 3:  return 63;
        case 14: return 138;
        case 15: return 143;
        default: return -1;
    }
}

// The OSC TYPE parameter of an oscillator group, or -1.
int oscTypeOf (int group)
{
    switch (group)
    {
        case 7:  return 28;
        case 8:  return 33;
        case 9:  return 38;
        case 19: return 108;
        case 20: return 113;
        case 21: return 118;
        default: return -1;
    }
}

// Where the VOLUME and PAN knobs sit on the common group, unscaled.
const juce::Rectangle<int> volumeBox (410, 8, 64, 52), panBox (480, 8, 64, 52);
const juce::Rectangle<int> zoneStripBox (126, 52, 269, 28);
} // namespace

GroupClass::GroupClass (QuorelAudioProcessor* p, int number, juce::Component* owner)
    : processor (p), group (number), parent (owner)
{
    // The panel is drawn from a cached image, so a change shows only after a repaint call. Being
    // opaque, it must fill its whole area when it paints.
    setBufferedToImage (true);
    setOpaque (true);

    auto& table = processor->midiState.editBuffer;
    auto& map = processor->paramGroupIndexMap;

    for (int param = 0; param < kVoiceParamCount; ++param)
    {
        if (table.group[param] != group)
            continue;

        auto* control = new HvsCont (processor, this);
        // Added hidden and shown only once its fields and bounds are set.
        addChildComponent (control);
        const int index = controls.size();
        controls.add (control);

        control->parameter = param;
        control->groupNumber = table.group[param];
        control->groupNumber2 = table.group2[param];
        const auto box = EditorRules::controlBox (table, param);
        control->width = box.getWidth();
        control->height = box.getHeight();
        control->controlKind = table.controlStyle[param];
        control->displayKind = table.displayKind[param];
        control->setBounds (box);
        control->setVisible (true);
        control->addChangeListener (this);

        // New entries are filled with 0, which is also a real position, so an entry alone does not
        // prove that a control exists; controlIndexOf compares the parameter as well.
        while (map.size() <= param)
            map.add (0);
        map.set (param, index);
    }
    builtCount = controls.size();

    if (group == 0)
    {
        zoneStrip = new ZoneKeyClass();
        addAndMakeVisible (zoneStrip);
        zoneStrip->addChangeListener (this);   // its messages are ignored
        zoneStrip->setBounds (zoneStripBox);
        auto makeKnob = [this] (int parameter, juce::Rectangle<int> box)
        {
            // The knob is not added to controls, so the loops over that array pass it by. Its
            // left, top, width and height keep the unscaled box from which ScaleGroup works.
            auto* knob = new HvSOtherCont (processor, this);
            knob->parameter = parameter;
            knob->groupNumber = 0;
            knob->minimum = 0;
            knob->maximum = 127;
            knob->controlKind = kStyleKnob;
            knob->displayKind = 0;
            knob->left = box.getX();
            knob->top = box.getY();
            knob->width = box.getWidth();
            knob->height = box.getHeight();
            knob->setBounds (box);
            addAndMakeVisible (knob);
            knob->addChangeListener (this);
            return knob;
        };
        volumeControl = makeKnob (kParamVolume, volumeBox);
        panControl = makeKnob (kParamPan, panBox);
    }

    if (envelopeBase (group) >= 0)
    {
        envelopeFrame = HvsResor::picture (QuorelResources::resource_HvsResor_env_frame_png,
                                           QuorelResources::resource_HvsResor_env_frame_pngSize);
        envelopeGraph = new Envel (processor->midiState);
        envelopeGraph->groupNumber = group;
        envelopeGraph->setBounds (graphX, graphY, graphWidth, graphHeight);
        addAndMakeVisible (envelopeGraph);
        envelopeGraph->addChangeListener (this);
    }

    // Needs the finished controls and map entries, because it finds its controls through
    // ControlFor.
    setLinkedFlags();
}

// A JUCE parent does not own its child components, so those held by plain pointers are deleted
// here. On panels that never built them the pointers are null, and deleting null does nothing.
GroupClass::~GroupClass()
{
    stopTimer();
    controls.clear (true);   // last first
    // The remaining children, last built first.
    for (juce::Component* child : { (juce::Component*) envelopeGraph, (juce::Component*) panControl,
                                    (juce::Component*) volumeControl, (juce::Component*) zoneStrip })
        delete child;
    envelopeFrame = {};
}

void GroupClass::setLinkedFlags()
{
    // A linked control is one whose value also drives something else on the panel: the split
    // strip, the envelope graph, the oscillator's other controls or the kParamSteps control.
    // UpdateParameter stops early for the rest, so a new dependency has to be added in both
    // methods.
    juce::Array<int> linkedParameters;
    if (group == 0)
        linkedParameters.add (kParamSplitKey);
    if (envelopeBase (group) >= 0)
        for (int k = 0; k < 4; ++k)
            linkedParameters.add (envelopeBase (group) + k);
    if (oscTypeOf (group) >= 0)
        linkedParameters.add (oscTypeOf (group));
    if (group == 26)
        linkedParameters.add (kParamLastStep);

    for (int p : linkedParameters)
        if (auto* control = ControlFor (p))
            control->linked = true;
}

int GroupClass::controlIndexOf (int p) const
{
    const auto& map = processor->paramGroupIndexMap;
    // A parameter beyond the map falls back to position 0; the check below then rejects it unless
    // that control really belongs to p.
    const int i = juce::isPositiveAndBelow (p, map.size()) ? map.getUnchecked (p) : 0;
    // The map is shared by all panels: its entry only counts here when it
    // points at this panel's control of that parameter.
    if (! juce::isPositiveAndBelow (i, controls.size()) || controls.getUnchecked (i)->parameter != p)
        return -1;
    return i;
}

HvsCont* GroupClass::ControlFor (int p) const
{
    const int i = controlIndexOf (p);
    return i >= 0 ? controls.getUnchecked (i) : nullptr;
}

int GroupClass::envelopeParameter (int which) const
{
    // The argument follows Envel::Value, and the four parameters lie in that same order: 2
    // (sustain) in group 14 gives 140.
    const int base = envelopeBase (group);
    return base >= 0 ? base + which : -1;
}

void GroupClass::setGraphFrom (int which)
{
    const int p = envelopeParameter (which);
    if (envelopeGraph != nullptr && p >= 0)
        envelopeGraph->SetParameterValue ((Envel::Value) which, ParamReading::value (processor->midiState, p));
}

// ---- Refresh -----------------------------------------------------------------------------

void GroupClass::UpdateParameter (int p)
{
    // A parameter without a control here ends at once, so a caller may offer a parameter to a
    // panel without knowing its group.
    auto* control = ControlFor (p);
    if (control == nullptr)
        return;

    control->repaint();
    if (! control->linked)
        return;

    if (p == kParamSplitKey)
    {
        if (zoneStrip != nullptr)
            zoneStrip->Set_SplitKey (ParamReading::value (processor->midiState, kParamSplitKey));
        return;
    }

    // On panels without a graph envelopeParameter gives -1, which cannot match: p has a control
    // here and is therefore a table index from 0 up. The same holds for oscTypeOf below.
    for (int which = 0; which < 4; ++which)
        if (p == envelopeParameter (which))
        {
            setGraphFrom (which);
            return;
        }

    if (p == oscTypeOf (group))
    {
        // A new type changes the range, names and shown flags of the
        // oscillator's controls, so every control and caption is redrawn.
        for (auto* c : controls)
            c->repaint();
        repaint();
        return;
    }

    // The kParamSteps control is redrawn although its own value has not changed.
    if (p == kParamLastStep)
        if (auto* steps = ControlFor (kParamSteps))
            steps->repaint();
}

void GroupClass::UpdateAllParameters()
{
    for (auto* c : controls)
        c->repaint();

    // On panels without a graph setGraphFrom returns without doing anything, so no test is needed
    // here.
    for (int which = 0; which < 4; ++which)
        setGraphFrom (which);

    if (zoneStrip != nullptr)
        zoneStrip->Set_SplitKey (ParamReading::value (processor->midiState, kParamSplitKey));

    repaint();
}

// ---- Zoom ----------------------------------------------------------------------------------

void GroupClass::ScaleGroup (float s)
{
    scale = s;
    const auto& table = processor->midiState.editBuffer;
    auto sc = [s] (int v) { return EditorRules::scaled (v, s); };

    for (auto* c : controls)
    {
        c->scale = s;
        // The box is taken from the table again rather than from the current bounds, so rounding
        // does not build up over repeated zooms.
        const auto box = EditorRules::controlBox (table, c->parameter);
        c->setBounds (sc (box.getX()), sc (box.getY()), sc (box.getWidth()), sc (box.getHeight()));
    }

    if (envelopeGraph != nullptr)
    {
        envelopeGraph->scale = s;
        envelopeGraph->setBounds (sc (graphX), sc (graphY), sc (graphWidth), sc (graphHeight));
        envelopeGraph->PaintMeP();
    }

    for (auto* knob : { volumeControl, panControl })
        if (knob != nullptr)
        {
            knob->scale = s;
            knob->setBounds (sc (knob->left), sc (knob->top), sc (knob->width), sc (knob->height));
        }

    // The four base values must hold the panel's unscaled place before this call; they start at 0.
    setBounds (sc (baseX), sc (baseY), sc (baseWidth), sc (baseHeight));
}

// ---- Gestures and messages ------------------------------------------------------------------

void GroupClass::mouseDown (const juce::MouseEvent& e)
{
    // A press on the background of the common group never asks for the magnified view. On other
    // panels the change message passes the request to whoever listens to the panel.
    if (group == 0)
        return;
    if (EditorRules::asksForMagnifier (e.mods, scale, processor->midiState.minEditScale))
        sendChangeMessage();
}

void GroupClass::changeListenerCallback (juce::ChangeBroadcaster* sender)
{
    for (auto* c : controls)
        if (c == sender)
        {
            // Other requests from a control end here without action. The state is read when the
            // message is delivered, which for sendChangeMessage is later than the moment of
            // sending.
            if (c->requestState == EditorRules::magnifierRequest)
                sendChangeMessage();   // the control's magnified-view request
            return;
        }

    if (envelopeGraph != nullptr && sender == envelopeGraph)
        EnvelopeAction (envelopeGraph);
}

void GroupClass::EnvelopeAction (Envel* graph)
{
    if (graph == nullptr)
        return;

    if (graph->requestState == EditorRules::magnifierRequest)
    {
        // Leaves before TakeMovedValues, so values already moved by a drag stay marked for a later
        // message.
        sendChangeMessage();
        return;
    }
    if (graph->requestState != 1)
        return;

    // Only the values the drag moved are written: the others keep the
    // instrument's own value, odd or even, and are not sent again.
    const int moved = graph->TakeMovedValues();
    // The bits follow Envel::Value. In group 3 a drag that moved decay and sustain gives moved = 2
    // + 4 = 6, so parameters 64 and 65 are written from the graph's stored parameter values, while
    // 63 and 66 are left alone.
    for (auto* c : controls)
        for (int which = 0; which < 4; ++which)
            if (c->parameter == envelopeParameter (which) && (moved & (1 << which)) != 0)
                c->EditValue (graph->ParameterValue ((Envel::Value) which), true);
}

void GroupClass::timerCallback()
{
    // Stopping first makes this a one-shot timer: each start leads to a single redraw.
    stopTimer();
    repaint();
}
