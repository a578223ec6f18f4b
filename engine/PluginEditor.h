#pragma once

// The thin shell the host embeds: it holds the main component, a resize
// grip and the tooltip window, and follows the main component's height.

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/QuorelFonts.h"
#include "window/WindowLayout.h"

class QuorelAudioProcessor;
class MainComp;

class QuorelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener
{
public:
    explicit QuorelAudioProcessorEditor (QuorelAudioProcessor& processor);
    ~QuorelAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MainComp* getMainComp() const noexcept { return mainComp.get(); }

    // The size a new editor opens with, from the saved window size and the
    // monitor that shows it.
    static juce::Rectangle<int> openingSize (int savedWidth, int savedHeight, juce::Rectangle<int> monitor, int baseHeight);

    // The shell's size limits. Its corner never makes a size outside them,
    // and a window size read from the settings is held to them.
    static constexpr int minWidth = 454, maxWidth = WindowLayout::widestWindow, minHeight = 298;
    // The tallest window at the largest zoom (the editor panel over the
    // keyboard panel), and the tallest shell: 200 pixels more.
    static int baseHeight (float maxEditScale);
    static int maxHeight (float maxEditScale);

private:
    ScopedFontMapping fontMapping;
    QuorelAudioProcessor& owner;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> corner;
    juce::ComponentBoundsConstrainer constrainer;

    // Tells the processor when the shell first shows in the host's window.
    struct ShownWatch final : juce::ComponentMovementWatcher
    {
        ShownWatch (QuorelAudioProcessorEditor& e) : juce::ComponentMovementWatcher (&e), editor (e) {}
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override {}
        void componentVisibilityChanged() override;
        QuorelAudioProcessorEditor& editor;
    };
    ShownWatch shownWatch { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorelAudioProcessorEditor)
};
