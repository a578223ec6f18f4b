// State blobs from the host through the processor: whatever a project file
// holds, restoring it never breaks the processor, and the state the
// processor then reports restores to itself.
//
// Input: byte 0 chooses the bank state (even) or the program state (odd),
// and the edition (bit 1); the rest is the blob.

#include "FuzzSupport.h"
#include "engine/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
QuorelAudioProcessor& processor (bool control)
{
    static QuorelAudioProcessor* processors[2] = {};
    auto*& p = processors[control ? 1 : 0];
    if (p == nullptr)
    {
        FuzzSupport::initialise();
        // Lives for the whole run.
        p = new QuorelAudioProcessor (control ? QuorelEdition::control : QuorelEdition::instrument);
    }
    return *p;
}

bool same (const juce::MemoryBlock& a, const juce::MemoryBlock& b) { return a == b; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1 << 20))
        return 0;

    auto& p = processor ((data[0] & 2) != 0);
    const bool programState = (data[0] & 1) != 0;
    const void* blob = data + 1;
    const int blobSize = (int) size - 1;

    juce::MemoryBlock first, second;

    if (programState)
    {
        p.setCurrentProgramStateInformation (blob, blobSize);
        p.getCurrentProgramStateInformation (first);
        p.setCurrentProgramStateInformation (first.getData(), (int) first.getSize());
        p.getCurrentProgramStateInformation (second);
    }
    else
    {
        p.setStateInformation (blob, blobSize);
        p.getStateInformation (first);
        p.setStateInformation (first.getData(), (int) first.getSize());
        p.getStateInformation (second);
    }

    FuzzSupport::require (same (first, second), "a reported state restores to itself");
    FuzzSupport::require (p.getNumPrograms() == 300, "300 host programs");
    FuzzSupport::require (p.getCurrentProgram() >= 0 && p.getCurrentProgram() < 300, "current program 0-299");

    // Whatever the restore queued for the message thread runs now, so that
    // nothing piles up over a long run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    return 0;
}
