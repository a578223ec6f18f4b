#pragma once

// The words of guiUpdateQueue. From 0x0FF00000 up the top byte names what the
// window must do and the low bits carry its argument; below that a word is a
// MIDI event for the keyboard wheels.

#include <cstdint>

namespace GuiUpdateCode
{
constexpr uint32_t commandFloor = 0x0FF00000;

constexpr uint32_t parameterChanged = 0x10000000;   // + internal parameter index
constexpr uint32_t programReplaced = 0x40000000;    // + request tag (bits 0-23)
constexpr uint32_t instrumentOffline = 0x41000000;
constexpr uint32_t instrumentOnline = 0x41100000;
// Off-line too, for a request the instrument left unanswered: the window
// says so to a musician waiting on one (a WRITE sent meanwhile).
constexpr uint32_t instrumentNotAnswering = 0x41200000;
constexpr uint32_t keyboardVelocity = 0x42100000;
constexpr uint32_t keyboardOctave = 0x42200000;
constexpr uint32_t bankTransferFinished = 0x43000000;
constexpr uint32_t bankReceiveProgress = 0x44000000; // + program number
constexpr uint32_t instrumentBankChanged = 0x46000000;
constexpr uint32_t channelChanged = 0x48000000;
constexpr uint32_t hostProgramChanged = 0x50000000;
constexpr uint32_t openOscillatorChooser = 0x60000000; // + parameter

// MIDI-event kinds (bits 24-31).
constexpr uint32_t noteOffEvent = 0x08;
constexpr uint32_t noteOnEvent = 0x09;
constexpr uint32_t controllerEvent = 0x0B;
constexpr uint32_t pitchBendEvent = 0x0E;

// A MIDI event: the kind, the channel in bits 20-23 and 14 bits of data.
// Channel 16 has no room in four bits and is carried as 0, so that the kind
// byte, which is all the window acts on, stays intact.
constexpr uint32_t midiEvent (uint32_t kind, int channel, int data)
{
    return (kind << 24) | ((static_cast<uint32_t> (channel) & 0x0F) << 20) | (static_cast<uint32_t> (data) & 0x3FFF);
}

constexpr uint32_t topByte (uint32_t code) { return code >> 24; }
} // namespace GuiUpdateCode
