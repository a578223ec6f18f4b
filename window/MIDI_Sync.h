#pragma once

// The clock-latency panel of the MIDI settings window (instrument edition):
// the delay in milliseconds the engine puts on the MIDI it schedules for the
// instrument, one value per host sample rate, and the preset chooser (USER,
// SMALL, MEDIUM, LARGE). It edits its own copy of the values and announces
// every change with a change message; the main component then copies them
// into the engine and the settings block.
//
// The slider always edits the delay that is in force: the current rate's
// entry while no preset is chosen, the USER delay (entry 6, the one the
// engine applies under USER) once USER is chosen.

#include <juce_gui_basics/juce_gui_basics.h>

class HvsLabel;
class RateSlider;

class MIDI_Sync : public juce::Component,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    MIDI_Sync();
    ~MIDI_Sync() override;

    // Filled by the opener of the MIDI settings window from the engine.
    void Fill (int preset, int sampleRateIndex, const juce::Array<int>& engineDelays);

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* sender) override;

    // Applies a choice of the preset popup (400-403, perRateItem for the
    // delay of each sample rate; below 1: dismissed).
    void choosePreset (int id);

    // The entry of `delays` the slider shows and edits.
    int editedEntry() const noexcept { return presetId == userPreset ? userEntry : rateIndex; }

    static juce::String rateName (int index);
    static juce::String presetName (int id);

    std::unique_ptr<HvsLabel> presetLabel;
    std::unique_ptr<HvsLabel> rateLabel;
    std::unique_ptr<RateSlider> delaySlider;
    std::unique_ptr<juce::Label> delayCaption;

    // The popup look, given by the owner (the program model's).
    juce::LookAndFeel* menuLook = nullptr;

    int presetId = 0;
    int rateIndex = 0;
    juce::Array<int> delays;

    static constexpr int userPreset = 400;
    static constexpr int userEntry = 6;
    // The setting in force until a preset is chosen (preset id 0): the
    // slider's delay for the current sample rate. The menu offers it under
    // this item, so that the way back from a preset is there too.
    static constexpr int perRatePreset = 0;
    static constexpr int perRateItem = 1;

private:
    void showSliderValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};
