#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HvBut.h"
#include "controls/KitListeners.h"
#include "controls/SimpleLabel.h"

class QuorelAudioProcessor;

// Told which category button of the library window was released: 0-7 a
// program category, 8 all programs.
class CatListener
{
public:
    virtual ~CatListener() {}
    virtual void Action_CatCon (int category) = 0;
};

// The library window's box of category buttons: nine text buttons ("-----",
// the model's category names 1-7 in capitals, "All"), each with a count
// label under it that the library window fills. A released button reports
// its index to the listeners. The library window places the buttons and
// labels.
class CatContainer : public juce::Component,
                     public juce::ChangeListener
{
public:
    explicit CatContainer (QuorelAudioProcessor* processor);
    ~CatContainer() override;

    void addListener (CatListener* listener);

    // A button's change message: its index goes to every listener.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    bool keyPressed (const juce::KeyPress&) override { return false; }

    static constexpr int buttonCount = 9;
    static constexpr int allPrograms = 8;

    QuorelAudioProcessor* processor = nullptr;
    KitListenerList<CatListener> listeners;
    juce::OwnedArray<SimpleLabel> countLabels;
    juce::OwnedArray<HvBut> buttons;
    juce::uint32 backgroundColour = 0xff373535;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatContainer)
};
