/*
 * Switches between two pages, each built on first use, and turns the different ways of closing
 * into one call to the close strip's listeners. Clicks on tabs and DONE arrive in LibBut_Clicked,
 * Esc comes through the key router to KeyPlayCommand, and both lead to requestClose, which waits
 * for a held mouse button before close runs. Page switches and size changes share resized, which
 * also runs while the constructor is still adding children. Drags on the band and on the router
 * move the window from one stored start point.
 */
#include "library/Lib_Manager_Comp.h"

#include "QuorelResources.h"
#include "controls/HvsResor.h"
#include "engine/PluginProcessor.h"
#include "library/Lib_Manager_Win.h"
#include "library/PageButtons.h"

#include <utility>

namespace
{
// Outside the content's area, which starts at 0, 0. A hidden page stays here, because resized lays
// out visible pages only.
const juce::Rectangle<int> parked { -1000, -1000, 20, 20 };
}

Lib_Manager_Comp::Lib_Manager_Comp (QuorelAudioProcessor* p)
    : processor (p)
{
    // 1. The page tabs. Both stay offered.
    for (const auto& [caption, id] : { std::pair<const char*, int> { "PRESET BANK", bankTabId }, { "LIBRARY", libraryTabId } })
    {
        // The array owns the tabs, and their order counts: resized places index 0 as the bank tab
        // and index 1 as the library tab.
        auto* tab = pageTabs.add (new LibBut (caption, id));
        addAndMakeVisible (tab);
        tab->addListener (this);
    }

    // 2. The close strip.
    windowStrip = std::make_unique<WinMovCan>();
    windowStrip->setSize (70, 22);
    addAndMakeVisible (windowStrip.get());

    // 3. The first page, as a click on its tab would show it.
    setSize (500, 620);
    // The click goes through LibBut_Clicked to Show_FXB, which builds the page. The size is set
    // first so that the page is laid out at 500 x 620. The router does not exist yet, so
    // setKeyContext does nothing here and the router is built with bankContext instead.
    auto* bankTab = pageTabs[0];
    bankTab->listeners.callLastFirst (bankTab, [bankTab] (LibButListener& l) { l.LibBut_Clicked (bankTab, bankTabId); });

    // 4. The key router, which is also the title band's drag strip.
    keyRouter = std::make_unique<KeyPlayClass> (processor->midiState, bankContext);
    keyRouter->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (keyRouter.get());
    keyRouter->addListener (this);
    keyRouter->backgroundColour = 0x000A0A0A;
    keyRouter->textColour = 0xFFFFFFFF;
    keyRouter->setBounds (100, 4, 200, 20);

    // 5. The hint line.
    hintLabel = makeHintLine (*this);
    // The earlier layouts ran before the hint line existed; this one places it.
    resized();
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    pageTabs.clear();
    // The last added first: the hint line, the router, the library page
    // (which writes the default library), the bank page, the strip.
    hintLabel.reset();
    keyRouter.reset();
    libraryPage.reset();
    bankPage.reset();
    windowStrip.reset();
}

// ---- Pages -----------------------------------------------------------------------------------

void Lib_Manager_Comp::setKeyContext (int context)
{
    if (keyRouter != nullptr)
        keyRouter->keyContext = context;
}

void Lib_Manager_Comp::hidePage (juce::Component* page)
{
    if (page == nullptr)
        return;
    page->setBounds (parked);
    page->setVisible (false);
}

void Lib_Manager_Comp::showPage (juce::Component& page, int context)
{
    // Visible first: resized skips hidden pages, so the other order would leave a returning page
    // at its parked bounds.
    page.setVisible (true);
    setKeyContext (context);
    resized();
    repaint();
}

void Lib_Manager_Comp::Show_FXB (bool)
{
    hidePage (libraryPage.get());
    pageTitle = "PRESET BANK";

    if (bankPage == nullptr)
    {
        bankPage = std::make_unique<Plugin_Bank> (processor);
        addAndMakeVisible (bankPage.get());
        bankPage->pageButtons[Plugin_Bank::doneButton]->addListener (this);
    }

    // Outside the first-use block, so each return to the page selects the current program again.
    bankPage->bankList->ShowCurrentProgram();
    showPage (*bankPage, bankContext);
}

void Lib_Manager_Comp::Show_LIB (bool)
{
    hidePage (bankPage.get());
    pageTitle = "LIBRARY";

    if (libraryPage == nullptr)
    {
        libraryPage = std::make_unique<LibClass> (processor);
        addAndMakeVisible (libraryPage.get());
        // DONE by its id: the page has seven buttons.
        for (auto* button : libraryPage->buttons)
            if (button->buttonId == doneId)
                button->addListener (this);
        // Inside the first-use block: a later visit shows the page as it was left and does not
        // load the default library over it.
        libraryPage->loadDefaultLibrary();
    }

    showPage (*libraryPage, libraryContext);
}

void Lib_Manager_Comp::requestClose()
{
    if (juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
        closeOnRelease.arm();
    else
        close();
}

void Lib_Manager_Comp::CloseOnRelease::arm()
{
    // exchange returns the old state, so a second request during the same press does not register
    // the listener twice.
    if (! std::exchange (armed, true))
        juce::Desktop::getInstance().addGlobalMouseListener (this);
}

void Lib_Manager_Comp::CloseOnRelease::disarm()
{
    if (std::exchange (armed, false))
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void Lib_Manager_Comp::CloseOnRelease::mouseUp (const juce::MouseEvent&)
{
    // Every window's releases come here: the press may have been anywhere.
    if (juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
        return;
    // Stops listening before the close strip's listeners run, so one release closes once.
    disarm();
    manager.close();
}

void Lib_Manager_Comp::close()
{
    // A close carried out at once may find an earlier request still waiting for its release.
    // Cancelling it keeps the listeners from being called again later.
    closeOnRelease.disarm();
    if (windowStrip == nullptr)
        return;

    auto* strip = windowStrip.get();
    strip->listeners.callLastFirst (strip, [strip] (winToolListener& l) { l.WIN_Action (strip, WinMovCan::closeCode); });
}

void Lib_Manager_Comp::focusKeys()
{
    // JUCE gives the focus only to a component that is on screen, so a call made before the window
    // shows is dropped.
    if (keyRouter != nullptr && isShowing())
        keyRouter->grabKeyboardFocus();
}

// ---- Listeners -------------------------------------------------------------------------------

void Lib_Manager_Comp::LibBut_Clicked (LibBut*, int id)
{
    if (id == bankTabId)
        Show_FXB();
    else if (id == libraryTabId)
        Show_LIB();
    else if (id == doneId)
        requestClose();
}

void Lib_Manager_Comp::LibBut_Enter (LibBut* button, int)
{
    showHint (hintLabel.get(), button);
}

void Lib_Manager_Comp::LibBut_Exit (LibBut*, int)
{
    clearHint (hintLabel.get());
}

bool Lib_Manager_Comp::KeyPlayCommand (int, unsigned char code, bool, bool, bool, bool)
{
    if (code != escapeCode)
        return false;
    requestClose();
    return true;
}

bool Lib_Manager_Comp::keyPressed (const juce::KeyPress& key)
{
    // A key the focused router itself left unused comes up here too: it has
    // been offered once already.
    if (keyRouter == nullptr || keyRouter->hasKeyboardFocus (false))
        return false;
    // The router's answer is passed back, so a key it does not use goes on to this component's
    // parent.
    return keyRouter->keyPressed (key);
}

bool Lib_Manager_Comp::keyStateChanged (bool isKeyDown)
{
    if (keyRouter == nullptr || keyRouter->hasKeyboardFocus (false))
        return false;
    return keyRouter->keyStateChanged (isKeyDown);
}

// ---- Moving the window -------------------------------------------------------------------------

void Lib_Manager_Comp::moveWindowBy (int dx, int dy)
{
    // The positions are relative to content that moves with the window, so dragStart stays fixed
    // during a drag. A press at 50, 10 and a drag to 57, 12 move the window by 7, 2; the pointer
    // is then over 50, 10 again, and the next event adds only the new movement.
    if (window != nullptr)
        window->setBounds (window->getX() + dx, window->getY() + dy, window->getWidth(), window->getHeight());
}

void Lib_Manager_Comp::KPMouseDown (int x, int y)
{
    dragStart = { x, y };
    dragging = true;
}

void Lib_Manager_Comp::KPMouseDrag (int x, int y)
{
    moveWindowBy (x - dragStart.x, y - dragStart.y);
}

void Lib_Manager_Comp::pressAt (int x, int y)
{
    dragStart = { x, y };
    // A press at y 19 starts a drag, one at y 20 does not, and dragTo then ignores the movement
    // that follows it.
    dragging = y < 20;
}

void Lib_Manager_Comp::dragTo (int x, int y)
{
    if (dragging)
        moveWindowBy (x - dragStart.x, y - dragStart.y);
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y <= 21 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.x, e.y);
}

// ---- Drawing and layout --------------------------------------------------------------------------

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF373535));
    const juce::Rectangle<int> band (0, 4, getWidth(), 20);
    g.setColour (juce::Colour (0xFF0A0A0A));
    g.fillRect (band);
    g.setColour (juce::Colour (0xFFEDE9E9));
    g.setFont (juce::Font (15.0f));
    g.drawText ("RavuZIDU : " + pageTitle, band, juce::Justification::centred, true);
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();
    // The null tests are needed because setSize in the constructor comes here before the pages and
    // the hint line exist.
    if (windowStrip != nullptr)
        windowStrip->setBounds (2, 3, 54, 22);

    // At a height of 620 the page is 528 high and ends at 578, clear of the hint line, which
    // starts at 590.
    for (juce::Component* page : { static_cast<juce::Component*> (libraryPage.get()), static_cast<juce::Component*> (bankPage.get()) })
        if (page != nullptr && page->isVisible())
            page->setBounds (0, 50, w, h - 92);

    if (pageTabs.size() == 2)
    {
        pageTabs[0]->setBounds (20, 20, 100, 34);
        pageTabs[1]->setBounds (130, 20, 100, 34);
        pageTabs[0]->repaint();
        pageTabs[1]->repaint();
    }

    if (hintLabel != nullptr)
        hintLabel->setBounds (w - 400, h - 30, 400, 24);
}
