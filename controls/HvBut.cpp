/*
 * Reports a button in two ways: HvButListener objects get the id with a pressed or released code,
 * while the change message goes out on release only. InitializeMe has to run before SetPosition,
 * which reuses the width and height stored there.
 */
#include "controls/HvBut.h"

#include "controls/KitPicture.h"

HvBut::HvBut (juce::String captionText, int id, int)
    : PlateButton (std::move (captionText)), buttonId (id)
{
}

HvBut::~HvBut() = default;

void HvBut::InitializeMe (int newX, int newY, int w, int h, bool)
{
    x = newX;
    y = newY;
    width = w;
    height = h;
    // A height of 19 takes the 20-pixel picture, and anything above 20 the 22-pixel one.
    const auto picture = h <= 18   ? KIT_PICTURE (resource_HvBut_button_gray_18_png)
                         : h <= 20 ? KIT_PICTURE (resource_HvBut_button_gray_20_png)
                                   : KIT_PICTURE (resource_HvBut_button_gray_22_png);
    initializePlate (picture, x, y, w, h);
}

void HvBut::SetPosition (int newX, int newY)
{
    x = newX;
    y = newY;
    setBounds (x, y, width, height);
}

void HvBut::addListener (HvButListener* listener)
{
    listeners.add (listener);
}

bool HvBut::announcePress()
{
    const int id = buttonId;
    return listeners.callLastFirst (this, [id] (HvButListener& l) { l.Action_HvBut (pressedCode, id); });
}

void HvBut::announceRelease()
{
    sendChangeMessage();
    // Copied so that the lambda does not read the button while listeners run.
    const int id = buttonId;
    listeners.callLastFirst (this, [id] (HvButListener& l) { l.Action_HvBut (releasedCode, id); });
}
