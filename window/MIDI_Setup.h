#pragma once

// The MIDI settings window: an overlay over the whole main window in which
// the user picks the instrument's input and output ports, the piece size of
// long SysEx messages, the MIDI clock (instrument edition), program-change
// automation and playing notes from the computer keyboard. It shows the
// on-line state, the settings to make on the instrument itself, the
// computer-key map and, in the instrument edition, the latency panel.
//
// Port rows, the check boxes for clock and automation and the OK button
// report to the owner as Config_MIDI calls; the SysEx piece size and the
// computer-key switch go straight into the engine.

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

#include "controls/HvsBut.h"
#include "controls/KitListeners.h"
#include "editor/Global_Listener.h"
#include "window/MIDI_SetupListener.h"

class Check_But;
class Global_Container;
class HvsLabel;
class MidiCntrState;
class MIDI_Sync;

class MIDI_Setup : public juce::Component,
                   public Global_Listener,
                   private juce::Timer,
                   public hvsbutListener,
                   public juce::ChangeListener
{
public:
    // withClock: the instrument edition's clock box and latency panel.
    MIDI_Setup (MidiCntrState& engine, bool withClock);
    ~MIDI_Setup() override;

    void addListener (MIDI_SetupListener* listener) { listeners.add (listener); }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    void Action_HvsButton (HvsBut* button, int commandId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* sender) override;
    // The global-settings panel's close box: the panel goes 100 ms later.
    void Config_Glb (int code, int value) override;

    // Open and close the global-settings panel below the window's frame.
    void show_Globals();
    void hide_Globals();

    // Presses in the window's own coordinates (mouseDown and tests).
    void pressAt (juce::Point<int> position);
    // The port popup: 300 the input list, 302 the output list.
    void PopPorts (int code);
    // A choice of a port popup (1-based item; below 1: dismissed).
    void choosePort (int code, int item);
    // A choice of the SysEx-size popup (1 "SySex Size", 2 "256").
    void chooseSysexSize (int item);

    void Make_Keyboard (juce::Graphics& g);

    // The computer-key map: each cap's letter, left edge from the picture's
    // origin, row (true upper) and label. The labels of U, I, O and P say
    // what the key router does with them.
    struct KeyCap { const char* letter; int left; bool upper; const char* label; };
    static const std::array<KeyCap, 16>& keyCaps();

    static juce::String infoText (bool neoModel);
    juce::String sysexSizeText() const;

    MidiCntrState& engine;
    KitListenerList<MIDI_SetupListener> listeners;

    std::unique_ptr<HvsLabel> statusLabel;
    std::unique_ptr<MIDI_Sync> latencyPanel;       // instrument edition only
    juce::StringArray inputList { "NONE" };
    juce::StringArray outputList { "NONE" };
    int inputSelection = 0;
    int outputSelection = 0;
    bool inputOpen = false;
    bool outputOpen = false;
    std::unique_ptr<Check_But> clockBox;           // instrument edition only
    std::unique_ptr<Check_But> programChangeBox;
    std::unique_ptr<HvsLabel> sysexSizeLabel;
    std::unique_ptr<Check_But> computerKeysBox;
    std::unique_ptr<HvsBut> okButton;
    std::unique_ptr<HvsBut> globalsButton;         // built, never shown
    bool globalsOpen = false;
    std::unique_ptr<Global_Container> globalsPanel;
    std::unique_ptr<juce::Label> infoLabel;

    const juce::Rectangle<int> panel { 20, 30, 740, 240 };
    const juce::Point<int> keyOrigin { 420, 290 };

private:
    void timerCallback() override;
    void notify (int what, int value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
