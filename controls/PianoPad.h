#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;
class PianoKey;
class KeyOverlay;

// The keyboard panel's 65-key piano, C to the E five octaves higher (38
// white and 27 black keys), with the mouse layer over the keys.
class PianoPad : public juce::Component
{
public:
    explicit PianoPad (MidiCntrState& state);
    ~PianoPad() override;

    // Lays the keys out at scale s.
    void ScaleMe (float s);

    // Ends every sounding key's note (the window is closing).
    void allNotesOff();

    MidiCntrState& state;
    juce::Rectangle<float> baseRect { 232.0f, 20.0f, 900.0f, 151.0f };
    juce::OwnedArray<PianoKey> keys;
    float scale = 1.0f;
    KeyOverlay* overlay = nullptr;   // child
    juce::Array<int> keyKind;     // 0 white, 1 black
    juce::Array<int> keyOffset;   // white: width; black: left edge within the octave

    static constexpr int keyCount = 65;
    static constexpr int whiteKeyCount = 38;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};
