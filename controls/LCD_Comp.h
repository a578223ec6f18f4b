#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuorelAudioProcessor;

// The program display: number, name, category and a summary line of effect
// codes, arpeggiator mark and tempo over the display picture, 258 x 71.
//
// In the application bar a press asks the window to open or close the bank
// panel, through the engine's update queue like any other window update;
// in the write dialog a press reports which half was hit (code 2 left:
// rename, 3 right: category) by a change message.
//
// Test entry point: pointerDown.
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr juce::uint32 toggleBankPanelCode = 0x42300000;
    static constexpr int renameCode = 2;
    static constexpr int categoryCode = 3;

    LCD_Comp (QuorelAudioProcessor* processor, bool applicationBarMode);
    ~LCD_Comp() override;

    // Shows a program. The third argument plays no part.
    void Set_LCD (int program, int categoryValue, int unused, juce::String name, juce::String categoryText,
                  juce::String revDlyCode, juce::String modFxCode, juce::String preFxCode, juce::String arpText,
                  juce::String tempoText);

    // Shows another program number only; the texts stay. The second argument plays no part.
    void Set_Num (int program, int unused = 0);

    // Program 0 shows "001", 299 "300".
    static juce::String NumberText (int program);

    void pointerDown (juce::Point<int> position);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    QuorelAudioProcessor* processor;
    bool applicationBarMode;
    int code = 0;
    juce::String name;
    int programNumber = 0;
    int categoryValue = 0;
    float scale = 1.0f;
    juce::String numberText;
    juce::String categoryText;
    juce::String revDlyCode, modFxCode, preFxCode, arpText, tempoText;
    juce::Image displayImage;   // 516 x 142, drawn at half size

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
