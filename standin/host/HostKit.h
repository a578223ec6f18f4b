#pragma once

// The stand-in host's core: loads a VST3 bundle through its real entry
// points, as a host application would, and shows or photographs its editor.
// Used by quorel-host and by the integration tests.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace HostKit
{
// Must run first in main(): Xlib's default error handler ends the process on
// the harmless errors a window without a window manager provokes.
void prepareX11();

struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;

    explicit operator bool() const noexcept { return instance != nullptr; }
};

// Every plug-in type the bundle offers.
juce::OwnedArray<juce::PluginDescription> describeBundle (const juce::File& bundle);

// Loads the first plug-in of the bundle and, unless told not to, prepares
// it to play.
LoadedPlugin loadBundle (const juce::File& bundle, double sampleRate = 48000.0, int blockSize = 256, bool prepare = true);

// A top-level window that holds a plug-in's editor.
class EditorWindow final : public juce::DocumentWindow
{
public:
    EditorWindow (juce::AudioProcessor& processor, const juce::String& title);
    ~EditorWindow() override;
    void closeButtonPressed() override;

    bool wasCloseRequested() const noexcept { return closeRequested; }
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor; }

private:
    juce::AudioProcessor& processor;
    juce::AudioProcessorEditor* editor = nullptr;
    bool closeRequested = false;
};

// The window's pixels as the X server shows them, the embedded editor's own
// window included. An invalid image when the window is not on screen.
juce::Image grabWindow (juce::Component& window);

// The screen as the X server shows it, cut to the outline of the shown
// windows: the plug-in's menus, dialogs and other windows included, the
// space between them cleared. Invalid without a display.
juce::Image grabScreen();

// Asks every shown window to draw itself anew. A bare X server keeps what a
// closed window covered until the window below repaints it, and a plug-in's
// editor may not do so on its own; a desktop's compositor never shows that.
void exposeScreen();

// Runs the message loop for the given time (the plug-in paints meanwhile).
void pumpMessages (int milliseconds);
} // namespace HostKit
