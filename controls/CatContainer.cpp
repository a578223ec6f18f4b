/*
 * Builds nine pairs of button and label, where the index in the arrays is also the category number
 * that listeners receive. A button's release arrives here as a change message, is matched by
 * pointer to its index and goes on through Action_CatCon. Captions are taken from the model flag
 * once, at construction, and nothing here reads it again.
 */
#include "controls/CatContainer.h"
#include "engine/PluginProcessor.h"
#include "model/NameTables.h"

CatContainer::CatContainer (QuorelAudioProcessor* p) : processor (p)
{
    setBufferedToImage (true);

    for (int i = 0; i < buttonCount; ++i)
    {
        auto* button = buttons.add (new HvBut ({}, i));
        auto* label = countLabels.add (new SimpleLabel (juce::Colour (backgroundColour), juce::Colours::white, 12.0f,
                                                        juce::Font::plain, juce::Justification::centred, {}));
        label->setSize (100, 18);
        addAndMakeVisible (button);
        addAndMakeVisible (label);
    }

    for (int i = 0; i < buttonCount; ++i)
    {
        buttons[i]->addChangeListener (this);
        buttons[i]->InitializeMe (0, 0, 100, 18);
        buttons[i]->setVisible (true);
        countLabels[i]->setVisible (true);
    }

    // Without a processor the names come from the set for neo = false.
    const bool neo = processor != nullptr && processor->midiState.neoModel;
    buttons[0]->caption = "-----";
    for (int i = 1; i < allPrograms; ++i)
        buttons[i]->caption = categoryText (i, neo).toUpperCase();
    buttons[allPrograms]->caption = "All";
}

CatContainer::~CatContainer()
{
    for (auto* b : buttons)
        b->removeChangeListener (this);
    removeAllChildren();
    buttons.clear();
    countLabels.clear();
}

void CatContainer::addListener (CatListener* listener)
{
    listeners.add (listener);
}

void CatContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i] == source)
        {
            // The search ends with the calls, so the button array is not read again after
            // listeners have run.
            listeners.callLastFirst (this, [i] (CatListener& l) { l.Action_CatCon (i); });
            return;
        }
    }
}

void CatContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}
