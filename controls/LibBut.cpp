/*
 * Draws a captioned button from two pictures and passes mouse events to its listeners. Each mouse
 * handler calls its pointer method, which walks the listener list synchronously, so the listeners
 * have run before the handler returns.
 */
#include "controls/LibBut.h"

#include "controls/KitPicture.h"

LibBut::LibBut (juce::String captionText, int id, float height)
    : caption (std::move (captionText)), buttonId (id), fontHeight (height)
{
    bodyImage = KIT_PICTURE (resource_LibBut_body_png);
    capImage = KIT_PICTURE (resource_LibBut_cap_png);
    setSize (60, 40);
}

LibBut::~LibBut() = default;

void LibBut::addListener (LibButListener* listener)
{
    listeners.add (listener);
}

void LibBut::pointerEnter()
{
    const int id = buttonId;
    listeners.callLastFirst (this, [this, id] (LibButListener& l) { l.LibBut_Enter (this, id); });
}

void LibBut::pointerExit()
{
    const int id = buttonId;
    listeners.callLastFirst (this, [this, id] (LibButListener& l) { l.LibBut_Exit (this, id); });
}

void LibBut::pointerDown()
{
    const int id = buttonId;
    // A listener may delete this button during the walk, which then stops, so nothing after this
    // call may touch a member.
    listeners.callLastFirst (this, [this, id] (LibButListener& l) { l.LibBut_Clicked (this, id); });
}

void LibBut::mouseEnter (const juce::MouseEvent&) { pointerEnter(); }
void LibBut::mouseExit (const juce::MouseEvent&) { pointerExit(); }
void LibBut::mouseDown (const juce::MouseEvent&) { pointerDown(); }

void LibBut::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int y0 = (h - 24) / 2;

    // The body is always 100 wide; a narrower button cuts it at its own edge
    // and the cap closes it over the last 5 pixels.
    g.drawImage (bodyImage, 0, y0, 100, 24, 0, 0, 200, 48);
    // At width 60 the cap covers pixels 55 to 59. Up to width 105 it meets or overlaps the body;
    // at width 120 pixels 100 to 114 stay bare.
    g.drawImage (capImage, w - 5, y0, 5, 24, 0, 0, 10, 48);

    if (caption.isNotEmpty())
    {
        g.setColour (juce::Colour (captionColour));
        g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        g.drawText (caption, 0, 0, w, h, juce::Justification::centred, true);
    }
}
