#pragma once

// The panel of one parameter group: builds a control for every voice
// parameter the parameter table puts in its group, places them, relays
// their magnified-view requests to its owner, refreshes them when values
// change, rescales with the zoom, and turns envelope-graph drags into
// parameter edits. Group 0 also holds the split-key strip and the VOLUME and
// PAN knobs.
//
// Bodies: GroupClass.cpp (building and behaviour), GroupClassPaint.cpp (drawing).

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/QuorelFonts.h"
#include "editor/ParamReading.h"

class QuorelAudioProcessor;
class HvsCont;
class HvSOtherCont;
class Envel;
class ZoneKeyClass;

class GroupClass : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    GroupClass (QuorelAudioProcessor* processor, int group, juce::Component* parent);
    ~GroupClass() override;

    void UpdateParameter (int parameter);
    void UpdateAllParameters();
    void ScaleGroup (float scale);
    void EnvelopeAction (Envel* graph);

    void changeListenerCallback (juce::ChangeBroadcaster* sender) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    // Captions (GroupClassPaint.cpp), from a copy of the parameters' names
    // taken for the paint (ParamReading.h).
    void Print_GroupCap (const juce::String& text, int x, juce::Graphics& g);
    void Print_ParCap (const ParamReading::Caption& caption, int y, juce::Graphics& g);
    void Print_OtherCap (const ParamReading::Caption& caption, int x, int width, juce::Graphics& g);

    // The control of parameter p on this panel, or null.
    HvsCont* ControlFor (int parameter) const;

    QuorelAudioProcessor* processor = nullptr;
    int group = 0;
    juce::OwnedArray<HvsCont> controls;
    int builtCount = 0;
    Envel* envelopeGraph = nullptr;
    ZoneKeyClass* zoneStrip = nullptr;
    HvSOtherCont* volumeControl = nullptr;
    HvSOtherCont* panControl = nullptr;
    juce::Image envelopeFrame;
    float scale = 1.0f;
    bool drawn = false;
    int baseX = 0, baseY = 0, baseHeight = 0, baseWidth = 0;
    juce::Component* parent = nullptr;

    // Where the graph sits on an EG panel, unscaled.
    static constexpr int graphX = 310, graphY = 34, graphWidth = 314, graphHeight = 76;

private:
    void timerCallback() override;
    int controlIndexOf (int parameter) const;
    // The four EG parameters of this panel (ATTACK, DECAY, SUSTAIN, RELEASE),
    // or -1 for a panel without a graph.
    int envelopeParameter (int which) const;
    void setGraphFrom (int which);
    void setLinkedFlags();
    void paintGroupContent (juce::Graphics& g);

    ScopedFontMapping fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupClass)
};
