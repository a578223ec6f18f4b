#pragma once

// One control of the global settings panel: a value menu, a drag control or
// a toggle, editing its own byte of the engine's global-setting array. The
// values are the panel's alone: nothing sends or stores them.

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

class GlbCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    enum Type { menuType = 0, dragType = 3, toggleType = 515 };

    explicit GlbCont (MidiCntrState& engine);
    ~GlbCont() override;

    // Makes this the control of setting i (0-17) from the layout table.
    void InitializeMe (int i);
    // The caption, drawn by the panel into its background at (x - dx, y - dy + 1).
    void paintCaption (juce::Graphics& g, int dx, int dy);
    // Where the panel draws this control's caption, as its offset from the control.
    juce::Point<int> captionOffset() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // The menu's items (value + 1 as id, repeated and "*/*" texts left out)
    // and its answer.
    juce::PopupMenu ValueMenu() const;
    void MenuChosen (int id);

    int value() const;
    // Clamps to 0..maximum, writes the byte when it differs and repaints.
    void store (int v);

    static constexpr int settingCount = 18;

    MidiCntrState& engine;
    int settingIndex = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int minimum = 0, maximum = 0;
    int valueTextId = 0;
    int controlType = 0;
    int dragStartValue = 0;
    int pressX = 0, pressY = 0;
    bool menuArmed = false, dragArmed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbCont)
};
