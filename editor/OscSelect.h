#pragma once

// The oscillator-type chooser: a window-sized overlay with the numbered list
// of the model's oscillator types for one OSC TYPE parameter. A row applies
// its type at once and the chooser stays open; the family buttons jump to
// the first type of a family; "OFF" sets type 0 and closes; "OK" or a click
// on the dimmed area closes. Closing is the main window's job: the chooser
// sends a change message and the window hides it and deletes it later.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HvsBut.h"
#include "controls/QuorelFonts.h"
#include "editor/HvsList.h"

class QuorelAudioProcessor;

class OscSelect : public juce::Component,
                  public juce::ChangeListener,
                  public hvsbutListener,
                  public List_Listener,
                  public juce::ChangeBroadcaster
{
public:
    OscSelect (QuorelAudioProcessor* processor, int parameter);
    ~OscSelect() override;

    void SetPosition (int x, int y, int width, int height);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void Action_HvsButton (HvsBut* button, int commandId) override;
    void Action_List_ (HvsList* list) override;

    // "Timbre A OSC 1" for 28 ... "Timbre B OSC 3" for 118; empty otherwise.
    static juce::String TitleFor (int parameter);

    QuorelAudioProcessor* processor = nullptr;
    HvsList* list = nullptr;
    HvsBut* okButton = nullptr;
    HvsBut* offButton = nullptr;
    HvsBut* familyButtons[4] {};   // ANALOG, DWGS, PCM, MIC
    int parameter = 0;
    juce::String title;

private:
    void jumpTo (int family);

    ScopedFontMapping fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscSelect)
};
