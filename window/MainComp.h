#pragma once

// The editor window's content. For now it carries what the processor and
// the editor shell rely on: the build (`Constuct`), the stored height, the
// layout with the shared background, height requests from the zoom corner
// and the drain of the engine's update queue. The panels come with the
// main window itself.

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/StateListener.h"

class QuorelAudioProcessor;

class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 private juce::AsyncUpdater
{
public:
    explicit MainComp (QuorelAudioProcessor& processor);
    ~MainComp() override;

    // Builds the window once, right after construction: the shared
    // pictures, the update listener, the monitor area, the identity request.
    void Constuct();

    // A height request for the editor panel (codes 320-324).
    void CornerActH (int code, float requestedHeight);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // From any thread: schedules the drain of the update queue.
    void Update_GUI_asyn() override;

    // The height the editor shell gives this component.
    int storedHeight = 0;

    // Where the parameter editor lies: below the application bar.
    juce::Rectangle<int> editorPanelBounds;
    float zoom = 1.0f;

    static constexpr int barHeight = 100;
    static constexpr int editorBaseHeight = 630;

private:
    void handleAsyncUpdate() override;
    void UPDATE_GUI (juce::uint32 code);

    QuorelAudioProcessor& owner;
    bool online = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
