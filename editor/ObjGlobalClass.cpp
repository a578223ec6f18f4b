#include "editor/ObjGlobalClass.h"

namespace
{
juce::String pick (std::initializer_list<const char*> texts, int value)
{
    if (! juce::isPositiveAndBelow (value, (int) texts.size()))
        return "*/*";
    return *(texts.begin() + value);
}

// Negative numbers get their minus sign, positive ones get no plus: a COARSE value of 15 arrives
// here as 3 and reads "3".
juce::String signedNumber (int n)
{
    return juce::String (n);
}
} // namespace

juce::String ObjGlobalClass::MainValDes (int id, int value)
{
    switch (id)
    {
        case 1:  return signedNumber (value - 12);   // COARSE: -12 to +12 semitones
        case 2:  return signedNumber (value - 50);   // FINE: -50 to +50 cents
        case 3:  return value == 0 ? juce::String ("All Channels")
                      : (value >= 1 && value <= 16 ? "Channel " + juce::String (value) : juce::String ("*/*"));
        case 4:  return pick ({ "OFF", "Out Master", "Slave", "Slave Thru" }, value);
        case 5:  return pick ({ "MIDI port", "USB" }, value);
        case 6:
        case 7:  return pick ({ "OFF", "CC", "NRPN" }, value);
        case 8:  return pick ({ "OFF", "ON" }, value);
        case 9:  return pick ({ "MIDI", "USB" }, value);
        // The instrument offers three outputs; a fourth value has no meaning
        // and no text, so its menu does not offer it.
        case 10: return pick ({ "MIDI", "USB", "MIDI/USB" }, value);
        case 11: return pick ({ "Relative", "PassThru", "Jump" }, value);
        case 12: return pick ({ "Normal", "Trigger", "Gate", "Trigger+Gate" }, value);
        case 13: return pick ({ "Norm Open", "Norm Closed", "Sus O/Seq C", "Sus C/Seq O" }, value);
        case 16: return pick ({ "Stereo", "Mono" }, value);
        case 17: return MasterScale (value);
        case 50:
        case 51: return value >= 0 && value <= 3 ? "Curve " + juce::String (value + 1) : juce::String ("*/*");
        default: return "*/*";
    }
}

juce::String ObjGlobalClass::MasterScale (int value)
{
    // Seventeen names for the values 0 to 16; 17 comes back as "17".
    static const char* const names[] = { "Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
                                         "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D",
                                         "3-5 Latt A", "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam",
                                         "JI Min Yam", "Partch 11", "Arabian C" };
    if (juce::isPositiveAndBelow (value, (int) std::size (names)))
        return names[value];
    return juce::String (value);
}
