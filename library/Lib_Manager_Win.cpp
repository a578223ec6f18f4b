/*
 * Puts a window without decoration around a Lib_Manager_Comp and ties the two together: the window
 * owns the content, and the content holds a pointer back so that it can move the window. create
 * connects the listeners, then sizes both, and puts the window on the desktop last. Close and
 * visibility events are handed on to the content.
 */
#include "library/Lib_Manager_Win.h"

Lib_Manager_Win::Lib_Manager_Win()
    : juce::DocumentWindow ({}, juce::Colour (0xFF000000), 0, false)
{
    setTitleBarHeight (0);
    setUsingNativeTitleBar (false);
    setResizable (false, false);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content goes first, while the window it moves still exists.
    clearContentComponent();
}

void Lib_Manager_Win::setManager (Lib_Manager_Comp* newManager)
{
    manager = newManager;
    // Deletes any content set before. With false the window does not follow the content's size, so
    // create sizes both itself.
    setContentOwned (newManager, false);
    if (newManager != nullptr)
    {
        newManager->window = this;
        newManager->setTopLeftPosition (0, 0);
    }
}

std::unique_ptr<Lib_Manager_Win> Lib_Manager_Win::create (QuorelAudioProcessor* processor,
                                                          winToolListener* closeListener,
                                                          KeyPlayListener* keyListener)
{
    auto win = std::make_unique<Lib_Manager_Win>();
    auto* comp = new Lib_Manager_Comp (processor);
    win->setManager (comp);
    comp->windowStrip->addListener (closeListener);
    if (keyListener != nullptr)
        comp->keyRouter->addListener (keyListener);

    comp->setSize (contentWidth, contentHeight);
    win->centreWithSize (contentWidth, contentHeight);
    comp->setTopLeftPosition (0, 0);
    // On the desktop once it has its size: a window of no size upsets X.
    win->addToDesktop();
    return win;
}

void Lib_Manager_Win::closeButtonPressed()
{
    if (manager != nullptr)
        manager->requestClose();
}

void Lib_Manager_Win::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();
    // Only once shown: focusKeys drops the request while the content is off screen.
    if (isVisible() && manager != nullptr)
        manager->focusKeys();
}
