#include "model/VoiceParamList.h"

#include <array>
#include <cstddef>

#include "model/VoiceParamRows.h"

namespace
{
// Timbre B repeats timbre A row for row except for a few panel boxes, which
// were laid out apart on its panels.
struct TimbreBBox
{
    int index;
    int boxLeft, boxTop, boxWidth, boxHeight;
};

constexpr TimbreBBox kTimbreBBoxes[] = {
    { 107, 145, 22, 65, 52 },
    { 135, 75, 22, 65, 52 },
    { 147, 654, 40, 65, 52 },
    { 170, 196, 171, 100, 22 },
    { 173, 376, 171, 100, 22 },
    { 171, 196, 221, 100, 22 },
    { 174, 376, 221, 100, 22 },
};

using VoiceParamTable = std::array<VoiceParamRow, 234>;

VoiceParamTable buildTable()
{
    VoiceParamTable table {};

    // The twelve name characters: one unsigned byte each, no control of
    // their own on a panel.
    for (int i = 0; i < 12; ++i)
        table[(std::size_t) i] = { "NAME", "NAME", 0, 0, 127, i, RecordEncoding::U, 0, 0,
                              0, i == 0 ? 0 : 22, 0, 0 };

    for (const auto& written : kVoiceParamRows)
        table[(std::size_t) written.index] = written.row;

    for (int j = 0; j < kTimbreParamCount; ++j)
    {
        auto row = table[(std::size_t) (16 + j)];
        row.group += kTimbreGroupCount;
        row.record += kTimbreRecordSize;
        table[(std::size_t) (96 + j)] = row;
    }

    for (const auto& box : kTimbreBBoxes)
    {
        auto& row = table[(std::size_t) box.index];
        row.boxLeft = box.boxLeft;
        row.boxTop = box.boxTop;
        row.boxWidth = box.boxWidth;
        row.boxHeight = box.boxHeight;
    }
    return table;
}
} // namespace

const VoiceParamRow& voiceParamRow (int index)
{
    static const VoiceParamTable table = buildTable();
    return table[(std::size_t) index];
}

int oscLevelParam (int oscTypeParam)
{
    switch (oscTypeParam)
    {
        case 28:  return 43;
        case 33:  return 44;
        case 38:  return 45;
        case 108: return 123;
        case 113: return 124;
        case 118: return 125;
        default:  return -1;
    }
}
