#pragma once

// The two deliverables are built from one library; the edition is a value
// the factory function hands the processor, not a second compilation.
enum class QuorelEdition
{
    instrument,   // "RavuZIDU Quorel Instrument": MIDI clock, host MIDI, automation of every parameter
    control       // "RavuZIDU Quorel Control": no clock, no host MIDI in, no automation of 1010-1267
};
