#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"

QuorelAudioProcessorEditor::QuorelAudioProcessorEditor (QuorelAudioProcessor& p)
    : AudioProcessorEditor (p)
{
    setSize (1000, 700);
}

QuorelAudioProcessorEditor::~QuorelAudioProcessorEditor() = default;

void QuorelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 24.0f, juce::Font::bold));
    g.drawText ("RavuZIDU Quorel", getLocalBounds(), juce::Justification::centred);
}

void QuorelAudioProcessorEditor::resized() {}
