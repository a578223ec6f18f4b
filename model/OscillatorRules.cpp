#include "model/OscillatorRules.h"

namespace
{
bool inRange (int v, int lo, int hi) noexcept { return v >= lo && v <= hi; }
} // namespace

int micInOscType (bool neo) noexcept
{
    return neo ? 138 : 127;
}

int oscCtrl1Max (int type, bool neo) noexcept
{
    if (inRange (type, 1, 8) || inRange (type, 13, 20) || inRange (type, 25, 96))
        return 127;
    if (inRange (type, 9, 12) || inRange (type, 21, 24))
        return 63;
    if (type == micInOscType (neo))
        return 127;
    return 0;
}

int oscCtrl2Max (int type, bool) noexcept
{
    if (inRange (type, 5, 8) || inRange (type, 33, 96))
        return 127;
    if (inRange (type, 25, 28))
        return 63;
    if (inRange (type, 29, 32))
        return 32;
    return 0;
}

int oscCtrlMinForMax (int max) noexcept
{
    return max == 63 ? -64 : 0;
}

juce::String oscCtrl1Caption (int type, bool neo)
{
    static const char* const noiseCaptions[] = { "DECIMATOR FC", "LPF CUTOFF", "HPF CUTOFF", "RESONANCE" };

    if (type == 0)                   return "CNTR1";
    if (type == 2)                   return "PULSE WIDTH";
    if (type == 1 || type == 3 || type == 4)
                                     return "WAVEFORM";
    if (inRange (type, 5, 8))        return noiseCaptions[type - 5];
    if (inRange (type, 9, 16))       return "DETUNE";
    if (inRange (type, 17, 24))      return "MOD PITCH";
    if (inRange (type, 25, 32))      return "MOD DEPTH";
    if (inRange (type, 33, 72))      return "DETUNE";
    if (type == micInOscType (neo))  return "GAIN";
    return {};
}

juce::String oscCtrl2Caption (int type)
{
    if (inRange (type, 5, 8))   return "NOISE DECAY";
    if (inRange (type, 25, 28)) return "MOD PITCH";
    if (inRange (type, 29, 32)) return "MOD HARM";
    if (inRange (type, 33, 72)) return "MOD DEPTH";
    return {};
}

bool oscCtrl1IsSigned (int type) noexcept
{
    return inRange (type, 9, 12) || inRange (type, 21, 24);
}

bool oscCtrl2IsSigned (int type) noexcept
{
    return inRange (type, 25, 28);
}
