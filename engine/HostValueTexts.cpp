/*
 * Turns one parameter's values into texts and texts back into values. The constructor copies what
 * the texts depend on while it holds stateLock. After that text() works from the copy alone, and
 * valueOf() inverts it by running text() over the copied range. An object therefore answers for
 * the moment it was made and does not follow later edits.
 */
#include "engine/HostValueTexts.h"

#include "engine/HostParameterMap.h"
#include "engine/MidiCntrState.h"
#include "model/ProgramName.h"
#include "model/ValueTexts.h"

namespace
{
constexpr int largestLookup = 1024;   // maximum - minimum
}

HostValueTexts::HostValueTexts (const MidiCntrState& state, int internalIndex)
    : internal (internalIndex)
{
    const bool isProgram = internal == kParamProgram;
    if (isProgram)
        programNames.resize ((size_t) (kBankProgramCount * kProgramNameLength));   // made before the lock

    const juce::ScopedLock sl (state.stateLock);
    // Leaves the members at their defaults, so the range stays 0 to 0, and keeps the table lookups
    // below in bounds.
    if (! juce::isPositiveAndBelow (internal, kParamTableSize))
        return;

    const auto& table = state.editBuffer;
    const auto range = HostParameterMap::hostRange (internal, table);
    rangeMinimum = range.minimum;
    rangeMaximum = range.maximum;
    displayKind = table.displayKind[internal];
    neoNames = table.neoModel != 0;

    if (isProgram && state.instrumentBank != nullptr)
    {
        const auto& bank = state.instrumentBank->data;
        for (int p = 0; p < kBankProgramCount; ++p)
            for (int k = 0; k < kProgramNameLength; ++k)
            {
                // Names are picked out of whole records: program 2's name starts at 2 *
                // kProgramRecordSize in the bank but at 2 * kProgramNameLength in the copy. A bank
                // that ends early gives zero bytes.
                const int at = p * kProgramRecordSize + k;
                programNames[(size_t) (p * kProgramNameLength + k)] = at < bank.size() ? bank.getUnchecked (at) : 0;
            }
    }
}

juce::String HostValueTexts::text (int value) const
{
    if (internal < kVoiceParamCount)
        return valueText (displayKind, value, neoNames);

    if (internal == kParamProgram)
    {
        juce::String name;
        if (juce::isPositiveAndBelow (value, kBankProgramCount) && ! programNames.empty())
        {
            const auto* bytes = programNames.data() + value * kProgramNameLength;
            name = readBankProgramName (ByteArray (bytes, kProgramNameLength), 0);
        }
        return MidiCntrState::FormatProg (value) + " " + name;
    }

    if (internal == kParamVolume || internal == kParamPan || internal >= kParamControllerFirst)
        return juce::String (value);
    return {};
}

int HostValueTexts::valueOf (const juce::String& candidate) const
{
    const int maximumValue = (int) rangeMaximum;
    // A difference of 1024 still qualifies, which makes 1,025 candidates. The search runs upwards,
    // so of values sharing a text the lowest is returned.
    if (maximumValue - rangeMinimum <= largestLookup)
        for (int v = rangeMinimum; v <= maximumValue; ++v)
            if (text (v) == candidate)
                return v;
    return candidate.trim().getIntValue();
}
