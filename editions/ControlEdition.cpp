// Factory of the control edition, "RavuZIDU Quorel Control".
#include "engine/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuorelAudioProcessor (QuorelEdition::control);
}
