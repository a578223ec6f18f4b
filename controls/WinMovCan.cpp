/*
 * Keeps two independent flags: hover picks the picture paint draws, while pressed, set by press
 * and cleared by release, lets one press report to the listeners only once.
 */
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
    listeners.add (listener);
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
    // Cleared before the listeners run, so a release arriving from within one of them reports
    // nothing more.
    pressed = false;

    listeners.callLastFirst (this, [this] (winToolListener& l) { l.WIN_Action (this, closeCode); });
}

void WinMovCan::paint (juce::Graphics& g)
{
    // Only the close button of the picture's row of window buttons.
    g.drawImage (offImage, 0, 2, 16, 17, 0, 0, 16, 17);
    if (hover)
        g.drawImage (onImage, 0, 2, 16, 17, 0, 0, 16, 17);
}
