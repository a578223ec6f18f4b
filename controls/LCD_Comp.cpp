/*
 * Keeps the texts and numbers of the shown program and draws them over a stretched picture.
 * Set_LCD and Set_Num only store values and ask for a repaint; paint works from the stored
 * members. A press takes one of two ways, chosen at construction: a code into the engine's update
 * queue, or a change message whose receiver reads the field code.
 */
#include "controls/LCD_Comp.h"

#include "controls/KitPicture.h"
#include "engine/PluginProcessor.h"

LCD_Comp::LCD_Comp (QuorelAudioProcessor* p, bool barMode)
    : processor (p), applicationBarMode (barMode)
{
    displayImage = KIT_PICTURE (resource_LCD_Comp_display_lcdx_png);
    setSize (258, 71);
}

LCD_Comp::~LCD_Comp() = default;

juce::String LCD_Comp::NumberText (int program)
{
    return MidiCntrState::FormatProg (program + 1);
}

void LCD_Comp::Set_LCD (int program, int category, int, juce::String newName, juce::String newCategoryText,
                        juce::String revDly, juce::String modFx, juce::String preFx, juce::String arp,
                        juce::String tempo)
{
    programNumber = program;
    categoryValue = category;
    name = std::move (newName);
    categoryText = std::move (newCategoryText);
    revDlyCode = std::move (revDly);
    modFxCode = std::move (modFx);
    preFxCode = std::move (preFx);
    arpText = std::move (arp);
    tempoText = std::move (tempo);
    // paint draws numberText, not programNumber, so the two must be set together.
    numberText = NumberText (program);
    repaint();
}

void LCD_Comp::Set_Num (int program, int)
{
    programNumber = program;
    numberText = NumberText (program);
    repaint();
}

void LCD_Comp::pointerDown (juce::Point<int> p)
{
    if (applicationBarMode)
    {
        // The window opens or closes the bank panel when it drains the
        // queue; while no window listens the code is dropped.
        if (processor != nullptr)
            processor->midiState.QueueGuiUpdate (toggleBankPanelCode);
        return;
    }

    // At scale 1.5 the border is at 240: a press at x 239 gives the rename code, one at 240 the
    // category code. The code is stored first because the change message arrives later and carries
    // only its sender; presses made before delivery can merge into one message, with the last code
    // left to read.
    code = (float) p.x < 160.0f * scale ? renameCode : categoryCode;
    sendChangeMessage();
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    pointerDown (e.getPosition());
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const float s = scale;
    g.drawImage (displayImage, 0, 0, (int) (258 * s), (int) (71 * s), 0, 0, displayImage.getWidth(),
                 displayImage.getHeight());

    // Scales the position and height but not the width: at scale 2, box (50, 10, 200, 20) starts
    // at 100, 20 and is 200 wide and 40 high.
    auto box = [s] (float x, float y, float w, float h)
    { return juce::Rectangle<float> (x * s, y * s, w, h * s).toNearestIntEdges(); };

    g.setFont (juce::Font ("Arial", 16.0f * s, juce::Font::plain));
    g.setColour (juce::Colour (0xffeead4f));
    g.drawText (numberText, box (16, 11, 200, 20), juce::Justification::centredLeft, true);

    g.setFont (juce::Font ("Arial", 18.0f * s, juce::Font::bold));
    g.setColour (juce::Colours::white);
    g.drawText (name, box (50, 10, 200, 20), juce::Justification::centredLeft, true);

    g.setFont (juce::Font ("Arial", 14.0f * s, juce::Font::plain));
    g.setColour (juce::Colour (0xff4f95ee));
    g.drawText (categoryText, juce::Rectangle<float> (0.0f, 28.0f * s, 236.0f, 20.0f * s).toNearestIntEdges(),
                juce::Justification::centredRight, true);

    // The summary line keeps its size and baseline whatever the scale.
    g.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
    struct Item { const juce::String& text; float x; juce::uint32 colour; };
    // The items refer to the member strings without copying them. Each x is fixed, so an empty
    // text leaves a gap and the others stay put.
    const Item items[] = { { revDlyCode, 30, 0xffca9af5 }, { modFxCode, 60, 0xffe7f39c }, { preFxCode, 90, 0xffd3a0ef },
                           { arpText, 120, 0xffe18324 }, { tempoText, 160, 0xff51c7ff } };
    for (const auto& item : items)
    {
        if (item.text.isEmpty())
            continue;
        g.setColour (juce::Colour (item.colour));
        g.drawSingleLineText (item.text, (int) (item.x * s), 54);
    }
}
