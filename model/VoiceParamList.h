#pragma once

// The 234 voice parameters of a program: names, group, limits, position and
// encoding in the record, display kind, control kind and panel box.

// How a parameter's value is held in the record.
enum class RecordEncoding
{
    U,      // one unsigned byte
    S64,    // one byte, negative from 64 up when the parameter can be negative
    C1,     // CTRL 1: negative from 64 up for oscillator types 9-12 and 21-24
    C2,     // CTRL 2: negative from 64 up for oscillator types 25-28
    W,      // 16-bit little-endian, signed
    T,      // tempo: low byte, then high byte
    S128,   // one byte, negative from 128 up when the parameter can be negative
};

struct VoiceParamRow
{
    const char* longName;
    const char* shortName;
    int group;
    int minValue;
    int maxValue;
    int record;
    RecordEncoding encoding;
    int displayKind;
    int controlStyle;
    int boxLeft, boxTop, boxWidth, boxHeight;
};

// Row of voice parameter 0-233 (timbre B derived from timbre A).
const VoiceParamRow& voiceParamRow (int index);

// Timbre-block geometry shared by the list and the oscillator rules.
constexpr int kTimbreParamCount = 80;
constexpr int kTimbreRecordSize = 108;
constexpr int kTimbreGroupCount = 12;

// OSC TYPE parameters of the six oscillators, timbre A then timbre B.
constexpr int kOscTypeParams[6] = { 28, 33, 38, 108, 113, 118 };

// The LEVEL parameter of the oscillator whose OSC TYPE is p, or -1.
int oscLevelParam (int oscTypeParam);
