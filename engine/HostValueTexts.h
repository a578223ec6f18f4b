#pragma once

// The texts a host parameter shows for its values, and the value a text
// names. A host asks on any of its threads, its message thread too, and a
// lookup may make a thousand texts: what they depend on (the parameter's
// range and display kind, which follow an oscillator's type, the model's
// names and, for PROGRAM, the instrument bank's program names) is copied in
// one short hold of the controller state's lock, and the texts are made
// from the copy, so the audio and MIDI threads never wait for them.

#include <juce_core/juce_core.h>

#include <vector>

class MidiCntrState;

class HostValueTexts
{
public:
    // The copy for internal parameter `internalIndex`; takes stateLock.
    HostValueTexts (const MidiCntrState& state, int internalIndex);

    // The range the host's 0-1 spans now (HostParameterMap::hostRange).
    int minimum() const noexcept { return rangeMinimum; }
    float maximum() const noexcept { return rangeMaximum; }

    // The text of a value: the value text of a voice parameter, the number
    // and name of a program, the number of VOLUME, PAN and the controllers;
    // empty for entries without a function.
    juce::String text (int value) const;

    // The value whose text `text` is, looked up over ranges of up to 1,025
    // values (texts are words and units as often as numbers); otherwise, or
    // when none matches, the number the text starts with.
    int valueOf (const juce::String& text) const;

private:
    int internal = 0;
    int rangeMinimum = 0;
    float rangeMaximum = 0.0f;
    int displayKind = 0;
    bool neoNames = false;
    // The instrument bank's name bytes, twelve a program, for PROGRAM only.
    std::vector<juce::uint8> programNames;
};
