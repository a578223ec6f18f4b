/*
 * Draws three bars and, on a release, stores the change code before sending the change message,
 * which listeners receive later, asynchronously.
 */
#include "window/AppSetBarBut.h"

AppSetBarBut::AppSetBarBut()
{
    setSize (36, 36);
}

AppSetBarBut::~AppSetBarBut() = default;

void AppSetBarBut::mouseUp (const juce::MouseEvent&)
{
    release();
}

void AppSetBarBut::release()
{
    changeCode = openPresetManagerCode;
    sendChangeMessage();
}

void AppSetBarBut::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF111111));
    for (int y : { 4, 10, 16 })
        g.fillRect (4, y, 20, 3);
}
