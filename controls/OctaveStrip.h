#pragma once

// Geometry of the note-strip pictures shared by the octave strip and the
// split-key strip: 128 notes, 25 pixels per octave, the semitones of an
// octave at uneven pixels as the keys of a piano are.
namespace OctaveStrip
{
constexpr int octavePixels = 25;
constexpr int semitonePixel[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };

// Pixel of note n at scale 1. A note outside 0-127 (a damaged setting or
// parameter) is drawn at the nearest end rather than read outside the table.
inline int notePixel (int note)
{
    if (note < 0)
        note = 0;
    return octavePixels * (note / 12) + semitonePixel[note % 12];
}
} // namespace OctaveStrip
