// Names and value texts of the edit buffer.

#include "model/Patch_Class.h"

#include "model/ValueTexts.h"

juce::String Patch_Class::PatchGetName() const
{
    juce::String name;
    for (int i = 0; i < kProgramNameLength; ++i)
    {
        const int c = value[kParamName0 + i];
        // Zero marks no character; values that are no character at all are
        // skipped the same way rather than handed to the string class.
        const bool isCharacter = c > 0 && c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);
        if (isCharacter)
            name += juce::String::charToString ((juce::juce_wchar) c);
    }
    return name;
}

juce::String Patch_Class::ParamCaption (int kind, int v) const
{
    return valueText (kind, v, neoModel != 0);
}

juce::String Patch_Class::Desc_OSCType_ORG (int type)
{
    return oscTypeNameOrg (type);
}

juce::String Patch_Class::Desc_OSCType_NEO (int type)
{
    return oscTypeNameNeo (type);
}
