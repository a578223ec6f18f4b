/*
 * Copies entries of the edit buffer into plain results while holding stateLock, so the fields of
 * one result belong to the same moment. An index is checked against the table size before it is
 * used, and one outside the table gives defaults instead of a read past the arrays.
 */
#include "editor/ParamReading.h"

#include "engine/MidiCntrState.h"

namespace ParamReading
{
namespace
{
bool inTable (int parameter)
{
    return juce::isPositiveAndBelow (parameter, kParamTableSize);
}
} // namespace

Control control (const MidiCntrState& state, int parameter)
{
    Control c;
    if (! inTable (parameter))
        return c;

    const juce::ScopedLock sl (state.stateLock);
    const auto& table = state.editBuffer;
    c.shown = table.shown[parameter] != 0;
    c.value = table.value[parameter];
    c.minimum = table.minValue[parameter];
    c.maximum = table.maxValue[parameter];
    c.lastStep = table.value[kParamLastStep];
    c.neoNames = table.neoModel != 0;
    return c;
}

int value (const MidiCntrState& state, int parameter)
{
    if (! inTable (parameter))
        return 0;
    const juce::ScopedLock sl (state.stateLock);
    return state.editBuffer.value[parameter];
}

std::vector<Caption> captions (const MidiCntrState& state, const std::vector<int>& parameters)
{
    // Room made before the lock; the names are shared, not copied, so the
    // hold is a few reference counts long.
    std::vector<Caption> out (parameters.size());
    const juce::ScopedLock sl (state.stateLock);
    const auto& table = state.editBuffer;
    for (size_t k = 0; k < parameters.size(); ++k)
    {
        const int p = parameters[k];
        // Set before the check so that entry k answers parameters[k] in any case: { 28, -1 } gives
        // two captions, the second with -1, empty names and shown false.
        out[k].parameter = p;
        if (! inTable (p))
            continue;
        out[k].shortName = table.shortName[p];
        out[k].longName = table.longName[p];
        out[k].shown = table.shown[p] != 0;
    }
    return out;
}
} // namespace ParamReading
