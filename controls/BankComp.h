#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HvsBut.h"
#include "controls/HvsGrid.h"
#include "controls/SwitchLED.h"

class QuorelAudioProcessor;

// The banks panel: a 390-pixel strip left of the editor that lists the
// instrument bank in a program grid under eight category LEDs and three
// command buttons. The LEDs filter the grid (one lit at a time); "FILE",
// "MIDI" and "PRESETS" tell the main window by change message with the code
// 890, 891 or 201, and the "Use Loaded Data" switch with 206. Selecting a
// program goes from the grid straight to the main window, its GridListener.
//
// The panel is built once with the main window, which listens to its change
// messages, adds itself to the grid, and lays it out with ApplyLayout.
class BankComp : public juce::Component,
                 public juce::ChangeListener,
                 public hvsbutListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int fileCode = 890;
    static constexpr int midiCode = 891;
    static constexpr int presetsCode = 201;
    static constexpr int useLoadedDataCode = 206;
    static constexpr int panelWidth = 390;
    static constexpr int gridRowHeight = 34;

    explicit BankComp (QuorelAudioProcessor* processor);
    ~BankComp() override;

    // Places the panel and its children for an editor area `areaHeight` high
    // (the panel spans it below the 100-pixel application bar). The grid
    // shows whole rows only.
    void ApplyLayout (int areaHeight);

    // The category LED that is lit, -1 for none.
    int litCategory() const;

    void Action_HvsButton (HvsBut* button, int commandId) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void paint (juce::Graphics& g) override;
    void resized() override {}

    QuorelAudioProcessor* processor;
    std::unique_ptr<HvsBut> fileButton, midiButton, presetsButton;
    std::unique_ptr<HvsGrid> grid;
    // Built and listened to, but not shown: at its place it would cover the
    // last category LEDs, and its setting keeps its initial value (off).
    std::unique_ptr<SwitchLED> useLoadedDataSwitch;
    // Built and hidden; the main window may listen to it and close the panel on it.
    std::unique_ptr<HvsBut> okButton;
    int code = 0;
    juce::Image frameTop, frameBottom, frameLeft, frameRight;
    juce::OwnedArray<HvsBut> categoryButtons;
    int topOffset = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};
