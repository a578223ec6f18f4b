/*
 * Builds the editor window, arranges its panels and handles requests to change its height.
 * Constuct() creates the children, reads the stored sizes and ends with a full layout; resized()
 * and later requests go through ResizePanels(). CornerActH() turns a requested editor height into
 * window height, panel height and zoom, then moves the editor and keyboard to match. Sizes, flags
 * and images live in the processor's state, which outlasts the window, so a new window has to
 * reset some of them and can pick up others. Access to the stored settings block and the listener
 * list is made under stateLock.
 */
#include "window/MainComp.h"

#include "controls/BankComp.h"
#include "controls/CorButton.h"
#include "controls/HorScrollClass.h"
#include "controls/HvsLabel.h"
#include "controls/KeyBrd.h"
#include "controls/KeyPlayClass.h"
#include "controls/LCD_Comp.h"
#include "controls/ProgBar.h"
#include "controls/WriteSnd.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/OscSelect.h"
#include "library/Lib_Manager_Win.h"
#include "engine/IniBlockLayout.h"
#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "window/AboutPanel.h"
#include "window/AppBar.h"
#include "window/AppSetBarBut.h"
#include "window/MIDI_Setup.h"
#include "window/WindowLayout.h"

#include <utility>

// Creates no children; that is left to Constuct(). Until it has run, the panel pointers are null,
// which is why the layout and key methods test them.
MainComp::MainComp (QuorelAudioProcessor& p)
    : AudioProcessorEditor (p), owner (p), state (p.midiState)
{
}

MainComp::~MainComp()
{
    // A transfer never outlives its window: flags cleared, no further
    // program sent; the next window says how far it got.
    stopTimer();
    transfer.stopWithTheWindow();
    removeMouseListener (&entryWatch);

    presetManagerWindow.reset();
    {
        // The window leaves the listener list before its panels are deleted, so that no state
        // notification reaches a half-dismantled window. The lock is released before the deletions
        // start.
        const juce::ScopedLock sl (state.stateLock);
        state.removeStateListener (this);
    }
    // Comes after leaving the listener list, so that an update queued up to that moment is dropped
    // too and does not run on a deleted window.
    cancelPendingUpdate();

    // Explicit resets fix the order of deletion regardless of how the members are declared, while
    // the rest of this object is still intact.
    banksPanel.reset();
    editorPanel.reset();
    midiWindow.reset();
    aboutPanel.reset();
    writeDialog.reset();
    progressBar.reset();
    keyboardPanel.reset();
    clipboardProgram.reset();
    messageBox.reset();
    oscSelect.reset();
    appBar.reset();
}

juce::LookAndFeel* MainComp::menuLook()
{
    return state.editBuffer.setLAF();
}

int MainComp::keyContext() const
{
    return keyboardPanel != nullptr && keyboardPanel->keyRouter != nullptr ? keyboardPanel->keyRouter->keyContext : 0;
}

void MainComp::setKeyContext (int context)
{
    if (keyboardPanel != nullptr && keyboardPanel->keyRouter != nullptr)
        keyboardPanel->keyRouter->keyContext = context;
}

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    // The router has had a key it holds the focus for: offer each key once.
    auto* router = keyboardPanel != nullptr ? keyboardPanel->keyRouter : nullptr;
    // Returning false reports the key as unused, so it can travel on to the parent component. The
    // argument false makes the test apply to the router itself and not to its children.
    if (router == nullptr || router->hasKeyboardFocus (false))
        return false;
    return router->keyPressed (key);
}

bool MainComp::keyStateChanged (bool isKeyDown)
{
    auto* router = keyboardPanel != nullptr ? keyboardPanel->keyRouter : nullptr;
    // The same test as in keyPressed(), so that presses and releases are passed on under the same
    // condition.
    if (router == nullptr || router->hasKeyboardFocus (false))
        return false;
    return router->keyStateChanged (isKeyDown);
}

int MainComp::roomHeight() const
{
    // The monitor the window is on, once it is; before, the one noted at the
    // build. Once shown, the room is what lies below the editor's top on that
    // monitor: the host's title bar and toolbar above the editor (its own
    // window, of which the editor knows nothing else) take their share, and
    // the keyboard panel at the bottom still ends on the screen.
    auto area = state.monitorArea;
    if (isShowing())
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        {
            area = display->userArea;
            const int top = getScreenY();
            // With a user area from 0 to 1040 and the editor's top at 100, the room is 940. A top
            // outside the area, as on a window dragged partly above the screen, leaves the full
            // 1040.
            if (top > area.getY() && top < area.getBottom())
                area.setTop (top);
        }
    return juce::jmax (0, area.getHeight());
}

void MainComp::windowShown()
{
    // Runs now and once more at the first mouse entry, when the window's screen position is known
    // afresh and the room may come out differently.
    settleOnScreen();
    entryWatch.armed = true;
}

void MainComp::EntryWatch::mouseEnter (const juce::MouseEvent&)
{
    // JUCE has just read the window's place from the screen.
    if (std::exchange (armed, false))
        owner.settleOnScreen();
}

void MainComp::settleOnScreen()
{
    const int room = roomHeight();
    // The window is corrected when too tall and not enlarged when there is space left; a room of 0
    // means no usable area and changes nothing. Code 324 requests the present editor height again
    // without opening the zoom menu, and the available room enters that calculation.
    if (room > 0 && getHeight() > room)
        CornerActH (324, (float) editorPanelHeight());

    // With a message box open, the router takes the focus so that keys reach it directly instead
    // of by way of keyPressed().
    if (messageBox != nullptr && keyboardPanel != nullptr && keyboardPanel->keyRouter != nullptr
        && ! keyboardPanel->keyRouter->hasKeyboardFocus (false))
        keyboardPanel->keyRouter->grabKeyboardFocus();
}

int MainComp::editorPanelHeight() const
{
    return editorPanel != nullptr ? editorPanel->getHeight() : WindowLayout::editorBaseHeight;
}

// ---- Build --------------------------------------------------------------------------------

void MainComp::Constuct()
{
    {
        const juce::ScopedLock sl (state.stateLock);
        state.addStateListener (this);
    }

    // Serves as the available area until the window is showing and roomHeight() can look up its
    // real monitor.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        state.monitorArea = display->userArea;

    state.sharedImages.loadEditorImages();

    // A transfer left running by an earlier window is not resumed.
    transfer.finish();

    // A new window starts with its banks panel closed, whatever the last one
    // had open: the flag otherwise leaves an empty column.
    state.banksShown = false;

    owner.paramGroupIndexMap.resize (256);
    // The argument true includes nested children, so entering the window over any panel counts as
    // an entry.
    addMouseListener (&entryWatch, true);

    banksPanel = std::make_unique<BankComp> (&owner);
    addChildComponent (*banksPanel);
    banksPanel->grid->addListener (this);
    banksPanel->okButton->addListener (this);
    banksPanel->addChangeListener (this);

    appBar = std::make_unique<AppBar> (0, &owner);
    addAndMakeVisible (*appBar);
    // A provisional size: ResizePanels() sets the final width and height.
    appBar->setBounds (0, 0, 800, 100);
    appBar->channelLabel->addChangeListener (this);
    showChannel();
    for (auto* b : appBar->commandButtons)
        b->addListener (this);
    for (auto* b : appBar->navigationButtons)
        b->addListener (this);
    appBar->viewButton->addListener (this);
    appBar->addChangeListener (this);
    appBar->menuButton->addChangeListener (this);
    appBar->programDisplay->addChangeListener (this);

    editorPanel = std::make_unique<EditorPanel> (&owner);
    addChildComponent (*editorPanel);
    editorPanel->addChangeListener (this);
    editorPanel->zoomCorner->addChangeListener (this);
    int storedEditor = 0;
    {
        const juce::ScopedLock sl (state.stateLock);
        // The lock covers just this read, and the panel is then sized without holding it.
        storedEditor = IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::editorHeight);
    }
    // The height set here lasts, because ResizePanels() keeps the panel's present height and
    // adapts the width.
    editorPanel->setBounds (0, WindowLayout::barHeight, getWidth(), WindowLayout::storedEditorHeight (storedEditor));
    editorPanel->setVisible (true);

    keyboardPanel = std::make_unique<KeyBrd> (state);
    addChildComponent (*keyboardPanel);
    keyboardPanel->addChangeListener (this);
    keyboardPanel->keyRouter->addListener (this);
    // Keeps the keyboard above siblings without this flag, even when ResizePanels() brings them to
    // the front.
    keyboardPanel->setAlwaysOnTop (true);
    keyboardPanel->setVisible (true);
    state.keyboardScale = 1.0f;

    int w = 0, h = 0;
    {
        const juce::ScopedLock sl (state.stateLock);
        // Both values are read before setBounds() below, since resized() overwrites them with the
        // current size while the editor counts as open.
        w = IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::windowWidth);
        h = IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::windowHeight);
    }
    const auto size = QuorelAudioProcessorEditor::openingSize (w, h, state.monitorArea,
                                                                QuorelAudioProcessorEditor::baseHeight (state.maxEditScale));
    setBounds (getX(), getY(), size.getWidth(), size.getHeight());

    // The flag sits in the state, so reopening the window on the same processor does not show the
    // panel again.
    if (! state.aboutShownOnce)
        show_About (1000);
    state.aboutShownOnce = true;

    // Called directly because setBounds() is not enough: resized() runs on a real size change and
    // lays out the panels only while editorOpen is set.
    ResizePanels();
    state.getPOLL();
    Display_Program();

    // A transfer the last window stopped as it closed: the instrument's bank
    // (or the editor's copy) is part new, part old, and the user is told.
    const auto stopped = transfer.takeStoppedNote();
    if (stopped.isNotEmpty())
        showMSG (true, false, 0, stopped);
}

// ---- Layout -------------------------------------------------------------------------------

void MainComp::resized()
{
    auto& images = state.sharedImages;
    if (! images.panelBackground.isValid() || images.panelBackground.getBounds() != getLocalBounds())
    {
        // Made when first drawn: a build passes through sizes that are never
        // shown (its own, then the zoom's), and each is megabytes of pixels;
        // and kept once for every window of the model at that size.
        const bool neo = state.neoModel;
        // Model and size are captured by value, since the picture is made at a later draw when the
        // window may already have another size.
        const int w = getWidth(), h = getHeight();
        images.panelBackground = HvsResor::sizedPicture (neo ? "window background neo" : "window background", w, h, [neo, w, h]
        {
            juce::Image tiled = HvsResor::modelBackground (neo, w, h);
            if (tiled.isValid())
            {
                juce::Graphics g (tiled);
                // A translucent shade over the tiles, from about 10 percent opacity at the upper
                // left to about 73 percent at the far end. Its end points are fixed, so a small
                // window shows just the lighter beginning and a larger one does not stretch it.
                g.setGradientFill (juce::ColourGradient (juce::Colour (0x1AC3C3C3), 40.0f, 232.0f,
                                                         juce::Colour (0xBB030403), 3000.0f, 1000.0f, false));
                g.fillAll();
            }
            return tiled;
        });
    }

    // Sizes passed through while the editor is not marked open are not stored, so they cannot
    // replace the user's last size.
    if (state.editorOpen)
    {
        ResizePanels();
        // Taken after the layout, so that the lock is held for the two writes and not while the
        // panels are being resized.
        const juce::ScopedLock sl (state.stateLock);
        IniBlockLayout::writeInt32 (state.IniBlock, IniBlockLayout::windowWidth, getWidth());
        IniBlockLayout::writeInt32 (state.IniBlock, IniBlockLayout::windowHeight, getHeight());
    }
}

void MainComp::ResizePanels()
{
    // A size change can arrive during the build, before these three panels exist; Constuct() runs
    // the layout again at its end.
    if (appBar == nullptr || editorPanel == nullptr || keyboardPanel == nullptr)
        return;

    const int W = getWidth(), H = getHeight();
    appBar->setBounds (appBar->getX(), appBar->getY(), W - appBar->getX(), WindowLayout::barHeight);

    // The write dialog takes the editor's place between the bar and the keyboard, and the keyboard
    // then follows the dialog's bottom edge.
    if (writeDialogShown && writeDialog != nullptr)
    {
        writeDialog->toFront (false);
        writeDialog->SetPosition (W, H - WindowLayout::barHeight - (int) (WindowLayout::keyboardStrip * state.keyboardScale));
        keyboardPanel->setBounds (0, writeDialog->getBottom(), W, WindowLayout::keyboardHeight);
    }
    else
    {
        // The editor's height is taken as it stands and not derived from the window height;
        // changing it is the job of CornerActH().
        const int editorHeight = editorPanel->getHeight();
        if (state.banksShown && banksPanel != nullptr)
        {
            banksPanel->toFront (false);
            // The open banks column shifts the editor right and narrows it by the same banksWidth,
            // so the two meet without overlapping.
            editorPanel->setBounds (WindowLayout::banksWidth, WindowLayout::barHeight, W - WindowLayout::banksWidth, editorHeight);
            banksPanel->ApplyLayout (editorHeight);
            banksPanel->setBounds (0, WindowLayout::barHeight, WindowLayout::banksWidth, editorHeight);
            banksPanel->repaint();
        }
        else
        {
            editorPanel->setBounds (0, WindowLayout::barHeight, W, editorHeight);
        }

        // The keyboard hangs on the editor's bottom edge, so this has to follow the editor's
        // setBounds() in both branches.
        keyboardPanel->ScaleMe (state.keyboardScale, editorPanel->getBottom(), W, WindowLayout::keyboardHeight);
    }

    // The order of the following blocks is also the stacking order: each toFront() puts its
    // overlay over the previous one, with the progress bar after the MIDI window and the MIDI
    // window after this panel.
    if (aboutPanel != nullptr && aboutPanel->isVisible())
    {
        const auto card = WindowLayout::aboutCard (W, H, aboutPanel->cardWidth, aboutPanel->cardHeight);
        // The panel itself covers the whole window, so the centre card's place is handed over
        // separately.
        aboutPanel->cardX = card.x;
        aboutPanel->cardY = card.y;
        aboutPanel->setBounds (0, 0, W, H);
        aboutPanel->toFront (false);
    }

    if (midiWindowShown && midiWindow != nullptr)
    {
        midiWindow->setBounds (0, 0, W, H);
        midiWindow->toFront (false);
    }

    if (progressBar != nullptr)
    {
        progressBar->setBounds (0, 0, W, H);
        progressBar->toFront (false);
    }

    if (messageBox != nullptr)
        messageBox->setBounds (0, 0, W, H);
}

// ---- Height requests ----------------------------------------------------------------------

void MainComp::CornerActH (int code, float requestedHeight)
{
    if (editorPanel == nullptr)
        return;

    // Happens for every code, so the banks panel closes even when the zoom menu that follows is
    // dismissed.
    if (state.banksShown)
        hide_Banks();

    if (code == 323)
    {
        // The height comes from the corner's zoom menu, chosen later.
        juce::Component::SafePointer<MainComp> self (this);
        // The menu answers later, so the request ends here and starts anew from the callback with
        // 325. That code skips this branch and would otherwise open the menu again; a height below
        // 10 counts as no choice.
        PopupVIEW (editorPanel->zoomCorner, [self] (float h)
        {
            if (self != nullptr && h >= 10.0f)
                self->CornerActH (325, h);
        });
        return;
    }
    // 325: a zoom-menu choice coming back; it then acts as 323 does.
    const int action = code == 325 ? 323 : code;

    editorPanel->hideFlash();
    // The editor returns to the top before the new height is worked out, so this holds even if the
    // request turns out not to apply.
    editorPanel->scrollBar->position = 0;
    editorPanel->scrollBar->Changed();
    editorPanel->scrollBar->repaint();

    // Window height, panel height and zoom come from one calculation, so they agree with each
    // other and with the room on the monitor.
    const auto r = WindowLayout::heightRequest (requestedHeight, state.maxEditScale, state.keyboardShown,
                                                keyboardPanel != nullptr ? keyboardPanel->getHeight() : WindowLayout::keyboardHeight,
                                                roomHeight());
    if (! r.applies)
        return;

    // The window goes first: setBounds() can run ResizePanels(), which still lays out with the old
    // editor height. The panel and keyboard changes below then replace that interim layout.
    if (r.windowHeight != getHeight())
        setBounds (getX(), getY(), getWidth(), r.windowHeight);

    const int W = getWidth();
    const int panelHeight = (int) r.panelHeight;
    // The codes differ in how far they go: 320 changes the panel's bounds, 321 adds the zoom, 322
    // uses reSize() and zoom and sends a message, and 323 and 324 do all of these.
    switch (action)
    {
        case 320:
            editorPanel->setBounds (editorPanel->getX(), editorPanel->getY(), W - editorPanel->getX(), panelHeight);
            break;
        case 321:
            editorPanel->setBounds (editorPanel->getX(), editorPanel->getY(), W - editorPanel->getX(), panelHeight);
            editorPanel->ScaleEditor (r.zoom);
            break;
        case 322:
            editorPanel->reSize (W, panelHeight);
            editorPanel->ScaleEditor (r.zoom);
            sendChangeMessage();
            break;
        case 323:
        case 324:
            editorPanel->setBounds (editorPanel->getX(), editorPanel->getY(), W - editorPanel->getX(), panelHeight);
            editorPanel->reSize (W, panelHeight);
            editorPanel->ScaleEditor (r.zoom);
            sendChangeMessage();
            break;
        default:
            break;
    }

    // The keyboard is moved to the new bottom edge of the editor with its own size kept. With the
    // editor at 100 and a panel height of 600.5, the sum is cut to 700.
    if (keyboardPanel != nullptr)
        keyboardPanel->setBounds (keyboardPanel->getX(), (int) (r.panelHeight + editorPanel->getY()),
                                  keyboardPanel->getWidth(), keyboardPanel->getHeight());

    // The corner shows whole percent, cut and not rounded: a zoom of 1.25 gives 125.
    editorPanel->zoomCorner->zoomPercent = (int) (r.zoom * 100.0f);
    editorPanel->zoomCorner->repaint();

    // Codes 322 to 324 have sent their message in the switch and are left out here; 320 and 321
    // send one when the state asks for a resize notice.
    if (state.hostResizeNotice != 0 && action != 322 && action != 323 && action != 324)
        sendChangeMessage();
}
