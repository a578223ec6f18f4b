#pragma once

// The global settings panel: eighteen controls with their captions on a
// dark rounded frame, and a close box at the top left that tells the
// listeners (the MIDI settings window) with Config_Glb (2222, 0).

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"
#include "controls/QuorelFonts.h"
#include "editor/GlbCont.h"
#include "editor/Global_Listener.h"

class MidiCntrState;

class Global_Container : public juce::Component
{
public:
    // Builds the eighteen controls and gives the panel its 600 x 400 size;
    // the owner then places it.
    explicit Global_Container (MidiCntrState& engine);
    ~Global_Container() override;

    void addListener (Global_Listener* listener);
    void removeListener (Global_Listener* listener);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The press on the close box, in panel pixels (9-24 both ways).
    void pressAt (int x, int y);

    KitListenerList<Global_Listener> listeners;
    MidiCntrState& engine;
    juce::OwnedArray<GlbCont> controls;
    juce::Image closeMark;
    juce::Image background;

private:
    ScopedFontMapping fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Global_Container)
};
