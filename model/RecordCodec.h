#pragma once

// The one conversion between a program record and the 234 voice-parameter
// values.

// Decodes a record of `size` bytes into values[0..233]; bytes at or past
// `size` read as 0. No value is clamped to its parameter's limits.
void decodeProgramRecord (const unsigned char* record, int size, int* values) noexcept;

// Encodes values[0..233] into out[0..315]; bytes of no parameter become 0.
void encodeProgramRecord (const int* values, unsigned char* out) noexcept;

// An oscillator type the model lacks (a DediROVE ZOV type in a RavuZIDU
// record) becomes the model's last type in the record's bytes: what goes to
// the instrument is a program it has.
void limitRecordToModel (unsigned char* record, int size, bool neo) noexcept;
