#pragma once

// What the MIDI settings window asks of its owner: 203 close (OK), 206 clock
// on or off, 212 program-change automation on or off, 300 and 302 the input
// and output row chosen (0 is "NONE").
class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    virtual void Config_MIDI (int what, int value) = 0;
};
