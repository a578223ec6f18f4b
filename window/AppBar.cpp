/*
 * Builds the bar's children in the constructor, mostly from two tables, gives them their places,
 * and paints the background and logo behind them. Command and navigation buttons go into owned
 * arrays in table order, and the layout is worked out from their indices and count, so a new
 * command row shifts everything to its right. These buttons and VIEW are added hidden and shown by
 * placeOnBar. Painting reads the processor's shared images and the common group's right edge, so
 * both must exist for as long as the bar can be painted.
 */
#include "window/AppBar.h"

#include "controls/HvsLabel.h"
#include "controls/LCD_Comp.h"
#include "editor/GroupClass.h"
#include "engine/PluginProcessor.h"
#include "window/AppSetBarBut.h"
#include "window/WindowPictures.h"

namespace
{
// A null tooltip makes the constructor's loop set none, as for FILE and EDIT.
struct ButtonSpec { const char* caption; int id; const char* tooltip; };

// In the order of the bar; the WRITE tooltip is made below.
const ButtonSpec commandSpecs[] = {
    { "BANKS", AppBar::banksCommand, "Show Program Banks  ( F6 )" },
    { "FILE", AppBar::fileCommand, nullptr },
    { "EDIT", AppBar::editCommand, nullptr },
    { "MIDI", AppBar::midiCommand, "MIDI Settings  ( F7 )" },
    { "SEND", AppBar::sendCommand, "Transmit Current Program" },
    { "RECV", AppBar::receiveCommand, "Receive Current Program" },
    { "WRITE", AppBar::writeCommand, nullptr },
    { "KEYS", AppBar::keysCommand, "Show Mouse Piano" },
    { "MODEL", AppBar::modelCommand, "Change RavuZIDU Model" },
};

// groupLeft is an x in the editor panel, not on this bar; a button's own place comes from its
// index in the table.
struct NavigationSpec { const char* caption; int id; int groupLeft; };

const NavigationSpec navigationSpecs[] = {
    { "OSCILLATORS", 2007, 10 },  { "FILTER/AMP", 2004, 491 }, { "EG-1/EG-2", 2002, 1112 },
    { "LFO", 2005, 1853 },        { "VIRTUAL PAR", 2024, 2204 }, { "VOCODER", 2027, 2765 },
    { "ARP/FX", 2025, 3326 },
};

// Shows the button too, since the constructor adds it hidden.
void placeOnBar (HvsBut& button, int x, int width)
{
    button.InitializeMe (x, 3, width, 16);
    button.textColour = juce::Colour (0xFF000000);
    button.pressedTextColour = juce::Colour (0xFFFFFFFF);
    button.fontHeight = 11.0f;
    button.setVisible (true);
}
} // namespace

int AppBar::groupLeftOf (int navigationId)
{
    // No row has 0 as its left edge, so the 0 returned for an unknown id stays unambiguous while
    // the table keeps to that.
    for (const auto& spec : navigationSpecs)
        if (spec.id == navigationId)
            return spec.groupLeft;
    return 0;
}

AppBar::AppBar (int, QuorelAudioProcessor* p) : processor (p)
{
    menuButton = std::make_unique<AppSetBarBut>();
    addAndMakeVisible (*menuButton);
    menuButton->setTooltip ("Preset Manager  ( F5 )");
    menuButton->setBounds (0, 0, 36, 36);

    logo = WindowPictures::instrumentLogo();

    commonGroup = std::make_unique<GroupClass> (processor, 0, this);
    addAndMakeVisible (*commonGroup);
    commonGroup->baseX = 280;
    commonGroup->baseY = 24;
    commonGroup->baseWidth = 560;
    commonGroup->baseHeight = 84;
    commonGroup->ScaleGroup (1.0f);
    commonGroup->drawn = true;

    const juce::String instrumentName ("RavuZIDU");

    for (const auto& spec : commandSpecs)
    {
        // The array owns the button and hands the pointer back for the rest of the set-up.
        auto* button = commandButtons.add (new HvsBut (spec.caption, spec.id, 0));
        addChildComponent (button);
        if (spec.tooltip != nullptr)
            button->setTooltip (spec.tooltip);
        // Found by id, so these four indices stay right when the table is reordered.
        const int index = commandButtons.size() - 1;
        if (spec.id == sendCommand)
            sendIndex = index;
        else if (spec.id == fileCommand)
            fileIndex = index;
        else if (spec.id == editCommand)
            editIndex = index;
        else if (spec.id == modelCommand)
            modelIndex = index;
    }
    // Index 6 is WRITE's row counted from 0; a row put in or taken out before it means changing
    // this number by hand.
    commandButtons[6]->setTooltip ("Write to " + instrumentName + "  (" + "Cmd+" + " W)");

    for (const auto& spec : navigationSpecs)
        addChildComponent (navigationButtons.add (new HvsBut (spec.caption, spec.id, 0)));

    viewButton = std::make_unique<HvsBut> ("VIEW", viewCommand, 0);
    addChildComponent (*viewButton);

    programDisplay = std::make_unique<LCD_Comp> (processor, true);
    addAndMakeVisible (*programDisplay);
    programDisplay->scale = 1.0f;
    programDisplay->setBounds (20, 26, 258, 71);
    programDisplay->setAlwaysOnTop (true);

    for (int k = 0; k < commandButtons.size(); ++k)
        placeOnBar (*commandButtons[k], 40 + 60 * k, 60);
    // With nine commands VIEW starts at 40 + 60 * 9 = 580, the channel label runs from 648 to 718
    // and the first navigation button starts at 726.
    const int viewX = 40 + 60 * commandButtons.size();
    placeOnBar (*viewButton, viewX, 60);
    for (int k = 0; k < navigationButtons.size(); ++k)
        placeOnBar (*navigationButtons[k], viewX + 146 + 80 * k, 80);

    channelLabel = std::make_unique<HvsLabel>();
    channelLabel->fontName = "Arial";
    channelLabel->fontHeight = 12.0f;
    channelLabel->textColour = juce::Colour (0xFFFFFFFF);
    channelLabel->justification = juce::Justification::centred;
    channelLabel->frameMode = 2;
    channelLabel->backgroundColour = juce::Colour (0xFF000000);
    channelLabel->frameColour = juce::Colour (0xFF9F9F9F);
    channelLabel->setOpaque (true);
    channelLabel->setBounds (viewX + 68, 3, 70, 16);
    addAndMakeVisible (*channelLabel);

    setSize (1024, 100);
}

AppBar::~AppBar()
{
    commandButtons.clear();
    navigationButtons.clear();
    menuButton.reset();
    viewButton.reset();
    programDisplay.reset();
    commonGroup.reset();
    channelLabel.reset();
}

void AppBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF000000));

    // The source rectangle starts at the bar's own position in its parent, so the bar shows the
    // piece of the picture lying under it. Without a valid image the black fill remains.
    const auto& background = processor->midiState.sharedImages.panelBackground;
    if (background.isValid())
        g.drawImage (background, 0, 0, getWidth(), getHeight(), getX(), getY(), getWidth(), getHeight());

    // Placed from the group's current right edge, so the logo follows the group at the next paint.
    if (logo.isValid())
        g.drawImage (logo, commonGroup->getRight() + 20, 28, 200, 67, 0, 0, 200, 67);
}
