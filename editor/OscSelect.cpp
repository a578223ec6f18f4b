/*
 * Builds an overlay of one list and six buttons and turns their clicks into ParValueChanged calls
 * on the processor or a change message that asks for closing. A row press runs from HvsList
 * through Action_List_ to the processor, and button presses arrive in Action_HvsButton. The
 * constructor reads the processor and later clicks use it again, so it must not be null and must
 * outlive the chooser.
 */
#include "editor/OscSelect.h"

#include "editor/EditorRules.h"
#include "engine/PluginProcessor.h"

namespace
{
// A button's index is passed to jumpTo as the family number, so this order must match the one
// EditorRules::oscCategoryFirstType counts by.
const char* const familyCaptions[4] = { "ANALOG", "DWGS", "PCM", "MIC" };
constexpr int buttonWidth = 70, buttonHeight = 18;
constexpr int listX = 202, listY = 100, listWidth = 350;
} // namespace

juce::String OscSelect::TitleFor (int p)
{
    switch (p)
    {
        case 28:  return "Timbre A OSC 1";
        case 33:  return "Timbre A OSC 2";
        case 38:  return "Timbre A OSC 3";
        case 108: return "Timbre B OSC 1";
        case 113: return "Timbre B OSC 2";
        case 118: return "Timbre B OSC 3";
        default:  return {};
    }
}

OscSelect::OscSelect (QuorelAudioProcessor* p, int param)
    : processor (p), parameter (param), title (TitleFor (param))
{
    setBufferedToImage (true);

    // All six buttons are given the same number, so Action_HvsButton tells them apart by pointer.
    okButton = new HvsBut ("OK", 999);
    offButton = new HvsBut ("OFF", 999);
    for (int k = 0; k < 4; ++k)
        familyButtons[k] = new HvsBut (familyCaptions[k], 999);
    for (auto* b : { okButton, offButton, familyButtons[0], familyButtons[1], familyButtons[2], familyButtons[3] })
        addChildComponent (b);

    list = new HvsList();
    addAndMakeVisible (list);
    list->addListener (this);

    for (auto* b : { okButton, offButton, familyButtons[0], familyButtons[1], familyButtons[2], familyButtons[3] })
    {
        b->InitializeMe (0, 0, buttonWidth, buttonHeight);
        b->setVisible (true);
        b->addListener (this);
    }

    // The names of the model the program model speaks for now.
    const auto& table = processor->midiState.editBuffer;
    const bool neoNames = table.neoModel != 0;
    juce::StringArray names;
    // Names go in by ascending type from 0, so a row's index is the type's value and Action_List_
    // can send pickedRow unchanged.
    for (int type = 0; type < EditorRules::oscTypeCount (neoNames); ++type)
        names.add (neoNames ? Patch_Class::Desc_OSCType_NEO (type) : Patch_Class::Desc_OSCType_ORG (type));
    list->setItems (names);
}

// JUCE does not delete child components with their parent, so each one made with new is deleted
// here.
OscSelect::~OscSelect()
{
    list->removeListener (this);
    delete list;
    for (int k = 4; --k >= 0;)
        delete familyButtons[k];
    delete offButton;
    delete okButton;
}

void OscSelect::SetPosition (int x, int y, int w, int h)
{
    // The 140 covers the 100 above the list and 40 below it. The 26 must equal HvsList's rowHeight
    // to show whole rows: a height of 600 gives 17 rows and a list height of 442.
    const int rows = (h - 140) / 26;
    const int listHeight = juce::jmax (0, rows) * 26;
    list->setBounds (listX, listY, listWidth, listHeight);
    list->setVisible (true);

    offButton->setBounds (582, listY + listHeight - 44, buttonWidth, buttonHeight);
    okButton->setBounds (582, listY + listHeight - 16, buttonWidth, buttonHeight);
    for (int k = 0; k < 4; ++k)
        familyButtons[k]->setBounds (listX + 80 * k, 70, buttonWidth, buttonHeight);

    setBounds (x, y, w, h);
}

void OscSelect::resized()
{
    // SetPosition gives the same bounds again, so this does not recurse.
    SetPosition (getX(), getY(), getWidth(), getHeight());
}

void OscSelect::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xDD000000));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
    g.drawText ("Select Oscillator Type: ", juce::Rectangle<int> (list->getX(), list->getY() - 80, 300, 20),
                juce::Justification::left, false);
    g.drawText (title, juce::Rectangle<int> (list->getX(), list->getY() - 60, 300, 20), juce::Justification::left, false);
}

// The change message is delivered later from the message loop, so this handler has returned before
// a listener reacts.
void OscSelect::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();   // a click on the dimmed area closes
}

// Moves the highlight and the view only: no listener is told, so the parameter keeps its value.
void OscSelect::jumpTo (int family)
{
    // The family's first type, from the same ranges the selector draws by.
    const int target = EditorRules::oscCategoryFirstType (family, processor->midiState.neoModel);
    list->selectedRow = target;
    list->topRow = list->limitTop (target);
    list->repaint();
}

void OscSelect::Action_HvsButton (HvsBut* button, int)
{
    if (button == okButton)
    {
        sendChangeMessage();
        return;
    }
    if (button == offButton)
    {
        processor->ParValueChanged (parameter, 0);
        sendChangeMessage();
        return;
    }
    for (int k = 0; k < 4; ++k)
        if (button == familyButtons[k])
            jumpTo (k);
}

void OscSelect::Action_List_ (HvsList* source)
{
    if (source == list)
        processor->ParValueChanged (parameter, list->pickedRow);
}
