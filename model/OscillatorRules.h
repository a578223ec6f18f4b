#pragma once

// What an oscillator type makes of its oscillator's CTRL 1 and CTRL 2: their
// limits, captions and whether they read as signed in a record.

#include <juce_core/juce_core.h>

// The "Mic In" type: the last type of each model.
int micInOscType (bool neo) noexcept;

// Upper limits of CTRL 1 and CTRL 2 for a type (0, 32, 63 or 127).
int oscCtrl1Max (int type, bool neo) noexcept;
int oscCtrl2Max (int type) noexcept;

// Lower limit that goes with an upper limit of a shown control: 63 marks the
// signed controls (-64..63), every other limit starts at 0.
int oscCtrlMinForMax (int max) noexcept;

const juce::String& oscCtrl1Caption (int type, bool neo);
const juce::String& oscCtrl2Caption (int type);

// Types whose CTRL 1 / CTRL 2 record bytes from 64 up are negative.
bool oscCtrl1IsSigned (int type) noexcept;
bool oscCtrl2IsSigned (int type) noexcept;
