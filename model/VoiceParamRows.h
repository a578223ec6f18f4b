#pragma once

// The written rows of the voice parameter list: CATEGORY to timbre A's last
// parameter (12-95) and the effects, vocoder and arpeggiator (176-233). The
// name characters and timbre B are made from them in VoiceParamList.cpp.

#include "model/VoiceParamList.h"

struct IndexedVoiceParamRow
{
    int index;
    VoiceParamRow row;
};

constexpr int kVoiceParamRowCount = (96 - 12) + (234 - 176);
extern const IndexedVoiceParamRow kVoiceParamRows[kVoiceParamRowCount];
