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

int oscCtrl2Max (int type) noexcept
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

// Captions are built once: the decoder sets them up for six oscillators on
// every record, and sharing one string each keeps that free of allocations.
namespace
{
struct Captions
{
    const juce::String none, cntr1, pulseWidth, waveform, detune, modPitch, modDepth, gain,
                       noiseDecay, modHarm;
    const juce::String noise[4];
};

const Captions& captions()
{
    static const Captions c { {}, "CNTR1", "PULSE WIDTH", "WAVEFORM", "DETUNE", "MOD PITCH", "MOD DEPTH", "GAIN",
                              "NOISE DECAY", "MOD HARM",
                              { "DECIMATOR FC", "LPF CUTOFF", "HPF CUTOFF", "RESONANCE" } };
    return c;
}
} // namespace

const juce::String& oscCtrl1Caption (int type, bool neo)
{
    const auto& c = captions();
    if (type == 0)                   return c.cntr1;
    if (type == 2)                   return c.pulseWidth;
    if (type == 1 || type == 3 || type == 4)
                                     return c.waveform;
    if (inRange (type, 5, 8))        return c.noise[type - 5];
    if (inRange (type, 9, 16))       return c.detune;
    if (inRange (type, 17, 24))      return c.modPitch;
    if (inRange (type, 25, 32))      return c.modDepth;
    if (inRange (type, 33, 72))      return c.detune;
    if (type == micInOscType (neo))  return c.gain;
    return c.none;
}

const juce::String& oscCtrl2Caption (int type)
{
    const auto& c = captions();
    if (inRange (type, 5, 8))   return c.noiseDecay;
    if (inRange (type, 25, 28)) return c.modPitch;
    if (inRange (type, 29, 32)) return c.modHarm;
    if (inRange (type, 33, 72)) return c.modDepth;
    return c.none;
}

// A control reads as signed exactly when its type gives it the signed range,
// so the record and the control's limits can never disagree. The "Mic In"
// type is unsigned on either model.
bool oscCtrl1IsSigned (int type) noexcept
{
    return oscCtrlMinForMax (oscCtrl1Max (type, false)) < 0;
}

bool oscCtrl2IsSigned (int type) noexcept
{
    return oscCtrlMinForMax (oscCtrl2Max (type)) < 0;
}
