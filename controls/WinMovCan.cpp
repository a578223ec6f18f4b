#include "controls/WinMovCan.h"
#include "controls/KitPicture.h"

WinMovCan::WinMovCan()
{
    offImage = KIT_PICTURE (resource_WinMovCan_buttonsOff_mac_png);
    onImage = KIT_PICTURE (resource_WinMovCan_buttonsOn_mac_png);
    setSize (70, 22);
}

WinMovCan::~WinMovCan()
{
    onImage = {};
    offImage = {};
}

void WinMovCan::addListener (winToolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void WinMovCan::pointerOver (bool over)
{
    if (hover == over)
        return;
    hover = over;
    repaint();
}

void WinMovCan::release()
{
    if (! pressed)
        return;
    pressed = false;

    // A copy: a listener may close the window that holds this strip; the
    // strip itself is then deleted later, never from inside this call.
    const auto toCall = listeners;
    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->WIN_Action (this, closeCode);
}

void WinMovCan::paint (juce::Graphics& g)
{
    // Only the close button of the picture's row of window buttons.
    g.drawImage (offImage, 0, 2, 16, 17, 0, 0, 16, 17);
    if (hover)
        g.drawImage (onImage, 0, 2, 16, 17, 0, 0, 16, 17);
}
