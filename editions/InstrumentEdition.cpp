// Factory of the instrument edition, "RavuZIDU Quorel Instrument".
#include "engine/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorelAudioProcessor (QuorelEdition::instrument);
}
