#include "window/MainComp.h"

#include "engine/GuiUpdateCode.h"
#include "engine/IniBlockLayout.h"
#include "engine/PluginProcessor.h"

MainComp::MainComp (QuorelAudioProcessor& p)
    : AudioProcessorEditor (p), owner (p)
{
}

MainComp::~MainComp()
{
    cancelPendingUpdate();
    auto& state = owner.midiState;
    const juce::ScopedLock sl (state.stateLock);
    state.removeStateListener (this);
}

void MainComp::Constuct()
{
    auto& state = owner.midiState;
    state.sharedImages.loadEditorImages();

    {
        const juce::ScopedLock sl (state.stateLock);
        state.addStateListener (this);
    }

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        state.monitorArea = display->userArea;

    int panelHeight = 0;
    {
        const juce::ScopedLock sl (state.stateLock);
        panelHeight = IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::editorHeight);
    }
    editorPanelBounds = { 0, barHeight, getWidth(), panelHeight >= 100 ? panelHeight : editorBaseHeight };

    state.aboutShownOnce = true;
    state.getPOLL();
}

void MainComp::CornerActH (int code, float requestedHeight)
{
    auto& state = owner.midiState;
    const float capped = juce::jmin (state.maxEditScale * editorBaseHeight, requestedHeight);
    if (capped < 200.0f)
        return;

    zoom = juce::jmin (state.maxEditScale, juce::jmax (210.0f, capped) / editorBaseHeight);
    const float panelHeight = editorBaseHeight * zoom;
    const int keyboardHeight = 20;   // the on-screen keyboard comes with the main window
    const int windowHeight = (int) (keyboardHeight + panelHeight + barHeight);
    if (windowHeight != getHeight())
        setBounds (getX(), getY(), getWidth(), windowHeight);

    editorPanelBounds = { 0, barHeight, getWidth(), (int) panelHeight };
    repaint();

    // The shell follows every step where the host needs to be told of a new
    // size; hosts that resize their window themselves (hostResizeNotice
    // clear) get only finished zooms, not each step of a drag.
    if (code == 322 || code == 323 || code == 324 || state.hostResizeNotice != 0)
        sendChangeMessage();
}

void MainComp::paint (juce::Graphics& g)
{
    auto& state = owner.midiState;
    if (state.sharedImages.background.isValid())
        g.drawImageAt (state.sharedImages.background, 0, 0);
    else
        g.fillAll (juce::Colours::darkgrey);

    // The application bar's program display, until the bar itself exists.
    auto bar = getLocalBounds().removeFromTop (barHeight).reduced (12);
    g.setColour (juce::Colour (0xff101418));
    g.fillRoundedRectangle (bar.toFloat(), 6.0f);

    juce::String program, status;
    {
        const juce::ScopedLock sl (state.stateLock);
        program = MidiCntrState::FormatProg (state.editBuffer.value[kParamProgram] + 1) + "  "
                  + state.editBuffer.PatchGetName().trimEnd();
        status = online ? "RavuZidu ON-LINE" : "OFF-LINE";
    }

    g.setColour (juce::Colour (0xffd8e8f0));
    g.setFont (juce::Font ("Arial", 26.0f, juce::Font::bold));
    g.drawText ("RavuZIDU Quorel", bar.reduced (16, 0), juce::Justification::centredLeft);
    g.setFont (juce::Font ("Arial", 20.0f, juce::Font::plain));
    g.drawText (program, bar.reduced (16, 0), juce::Justification::centred);
    g.setColour (online ? juce::Colour (0xff7cf07c) : juce::Colour (0xffa0a8b0));
    g.drawText (status, bar.reduced (16, 0), juce::Justification::centredRight);
}

void MainComp::resized()
{
    auto& state = owner.midiState;
    auto& images = state.sharedImages;
    if (! images.background.isValid() || images.background.getBounds() != getLocalBounds())
        images.background = HvsResor::tiledBackground (HvsResor::modelTexture (state.neoModel), getWidth(), getHeight());

    editorPanelBounds.setWidth (getWidth());

    if (state.editorOpen)
    {
        const juce::ScopedLock sl (state.stateLock);
        IniBlockLayout::writeInt32 (state.IniBlock, IniBlockLayout::windowWidth, getWidth());
        IniBlockLayout::writeInt32 (state.IniBlock, IniBlockLayout::windowHeight, getHeight());
    }
}

void MainComp::Update_GUI_asyn()
{
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    for (auto code : owner.midiState.TakeGuiUpdates())
        if (code >= GuiUpdateCode::commandFloor)
            UPDATE_GUI (code);
}

void MainComp::UPDATE_GUI (juce::uint32 code)
{
    switch (GuiUpdateCode::topByte (code))
    {
        case 0x40:
            repaint();
            break;
        case 0x41:
            online = ((code >> 20) & 0x0F) == 1;
            repaint();
            break;
        default:
            break;
    }
}
