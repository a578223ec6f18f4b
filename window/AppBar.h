#pragma once

// The application bar across the top of the main window: the program
// display, the command buttons, the channel label, the buttons that scroll
// the editor panel to a group, the common parameters (group 0), the
// instrument logo and the preset-manager menu button. It holds no command
// logic: every child reports to the main component.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/HvsBut.h"

class AppSetBarBut;
class GroupClass;
class HvsLabel;
class LCD_Comp;
class QuorelAudioProcessor;

class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    AppBar (int unused, QuorelAudioProcessor* processor);
    ~AppBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // Command ids of the command buttons.
    enum Command
    {
        banksCommand = 99,
        fileCommand = 75,
        editCommand = 73,
        midiCommand = 77,
        sendCommand = 701,
        receiveCommand = 71,
        writeCommand = 969,
        keysCommand = 967,
        modelCommand = 977,
        viewCommand = 808
    };

    // The editor panel's left x of the group a navigation id (2000 + group)
    // scrolls to; 0 for an id that is none.
    static int groupLeftOf (int navigationId);

    QuorelAudioProcessor* processor;
    std::unique_ptr<AppSetBarBut> menuButton;
    int barHeight = 100;
    juce::OwnedArray<HvsBut> commandButtons;
    int sendIndex = -1, fileIndex = -1, editIndex = -1, modelIndex = -1;
    std::unique_ptr<HvsBut> viewButton;
    juce::OwnedArray<HvsBut> navigationButtons;
    std::unique_ptr<LCD_Comp> programDisplay;
    std::unique_ptr<GroupClass> commonGroup;
    std::unique_ptr<HvsLabel> channelLabel;
    juce::Image logo;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
