#include "engine/PluginEditor.h"

#include "engine/IniBlockLayout.h"
#include "engine/PluginProcessor.h"
#include "window/MainComp.h"
#include "window/WindowLayout.h"

QuorelAudioProcessorEditor::QuorelAudioProcessorEditor (QuorelAudioProcessor& p)
    : AudioProcessorEditor (p), owner (p)
{
    auto& state = owner.midiState;

    mainComp = std::make_unique<MainComp> (p);
    mainComp->Constuct();
    state.editorOpen = true;

    addAndMakeVisible (*mainComp);
    mainComp->addChangeListener (this);

    corner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*corner);

    constrainer.setSizeLimits (minWidth, minHeight, maxWidth, maxHeight (state.maxEditScale));

    int savedWidth = 0, savedHeight = 0;
    {
        const juce::ScopedLock sl (state.stateLock);
        savedWidth = IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::windowWidth);
        savedHeight = IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::windowHeight);
    }
    mainComp->storedHeight = savedHeight;

    const auto size = openingSize (savedWidth, savedHeight, state.monitorArea, baseHeight (state.maxEditScale));
    setSize (size.getWidth(), size.getHeight());

    mainComp->CornerActH (321, (float) mainComp->editorPanelHeight());
    // The window has its size: its background is made off the message
    // thread while the host puts the window on the screen.
    state.sharedImages.prefetchBackground();
    // On Linux the host builds the editor on its own thread before it attaches
    // its run loop, while the plug-in's private message thread still runs: a
    // change message left pending here would be delivered there and resize
    // the host's window from the wrong thread. Deliver it now, while the
    // shell is not yet inside the host's frame.
    mainComp->dispatchPendingMessages();
    owner.addChangeListener (this);
    owner.editorOpened();
}

QuorelAudioProcessorEditor::~QuorelAudioProcessorEditor()
{
    owner.editorClosing();
    mainComp->removeChangeListener (this);
    owner.removeChangeListener (this);
    corner.reset();
    mainComp.reset();
}

void QuorelAudioProcessorEditor::ShownWatch::componentVisibilityChanged()
{
    if (! editor.isShowing())
        return;
    editor.owner.editorShown();
    if (editor.mainComp == nullptr)
        return;
    // Here, on the thread that shows the window, and at once: a change
    // message left pending could be delivered on a thread that is not the
    // host's yet (see the constructor).
    editor.mainComp->windowShown();
    editor.mainComp->dispatchPendingMessages();
}

int QuorelAudioProcessorEditor::baseHeight (float maxEditScale)
{
    return (int) (maxEditScale * WindowLayout::editorBaseHeight + WindowLayout::keyboardHeight);
}

int QuorelAudioProcessorEditor::maxHeight (float maxEditScale)
{
    return baseHeight (maxEditScale) + 200;
}

juce::Rectangle<int> QuorelAudioProcessorEditor::openingSize (int w, int h, juce::Rectangle<int> monitor, int baseHeight)
{
    return WindowLayout::openingSize (w, h, monitor, baseHeight);
}

void QuorelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void QuorelAudioProcessorEditor::resized()
{
    corner->setBounds (getWidth() - 16, getHeight() - 16, 16, 16);
    // Nothing stored yet (a first opening): the main component fills the shell.
    const int stored = mainComp->storedHeight > 0 ? mainComp->storedHeight : getHeight();
    constrainer.setSizeLimits (minWidth, juce::jmax (1, stored), maxWidth, stored + 200);
    mainComp->setBounds (0, 0, getWidth(), stored);
}

void QuorelAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != mainComp.get())
        return;

    mainComp->storedHeight = mainComp->getHeight();
    setSize (mainComp->getWidth(), mainComp->getHeight());
}
