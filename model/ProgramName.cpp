/*
 * Converts twelve-character names to and from record bytes in arrays that may end too early. Both
 * readers fetch through byteAt, whose -1 for a missing position falls under the same test as their
 * unprintable low bytes. Writing passes each character through programNameByte.
 */
#include "model/ProgramName.h"

namespace
{
int byteAt (const ByteArray& data, juce::int64 pos) noexcept
{
    return pos >= 0 && pos < data.size() ? data.getUnchecked ((int) pos) : -1;
}
} // namespace

unsigned char programNameByte (juce::juce_wchar c) noexcept
{
    return c >= 20 && c <= 159 ? (unsigned char) c : (unsigned char) ' ';
}

void writeProgramName (ByteArray& data, juce::int64 start, const juce::String& name)
{
    auto chars = name.getCharPointer();
    for (int i = 0; i < kProgramNameLength; ++i)
    {
        const juce::juce_wchar c = chars.isEmpty() ? (juce::juce_wchar) ' ' : chars.getAndAdvance();
        const juce::int64 pos = start + i;
        if (pos < 0)
            continue;
        // Appended bytes go to the current end of the array, not to pos: with 5 bytes held and
        // start at 316, the name lands at bytes 5 to 16.
        if (pos < data.size())
            data.setUnchecked ((int) pos, programNameByte (c));
        else
            data.add (programNameByte (c));
    }
}

juce::String readBankProgramName (const ByteArray& data, juce::int64 start)
{
    juce::String name;
    for (int i = 0; i < kProgramNameLength; ++i)
    {
        const int b = byteAt (data, start + i);
        if (b > 0)
            name += juce::String::charToString ((juce::juce_wchar) b);
    }
    return name.trimEnd();
}

juce::String readHeldProgramName (const ByteArray& data)
{
    juce::String name;
    for (int i = 0; i < kProgramNameLength; ++i)
    {
        const int b = byteAt (data, i);
        name += b > 31 ? juce::String::charToString ((juce::juce_wchar) b) : juce::String ("A");
    }
    return name;
}
