/*
 * Builds the panel's children, places them by the current scale and turns drags of the top strip
 * into moves of the panel's top edge. A drag arrives either as the panel's own mouse events or as
 * callbacks from the key router; both share `dragStartY` and `dragging` and meet in dragTopTo and
 * release. Velocity, wheels and octave start from values held in the shared state. The panel only
 * moves itself: a finished drag is announced by a change message, and reacting to it is left to
 * the listeners.
 */
#include "controls/KeyBrd.h"
#include "controls/KeyPlayClass.h"
#include "controls/KeyboardSettings.h"
#include "controls/KitPicture.h"
#include "controls/OctaveKeyClass.h"
#include "controls/PianoPad.h"
#include "controls/VelIndClass.h"
#include "controls/WheelCnt.h"

KeyBrd::KeyBrd (MidiCntrState& s) : state (s)
{
    setOpaque (true);
    wheelBevel = KIT_PICTURE (resource_KeyBrd_wheelShadow_bevel_png);
    topStrip = KIT_PICTURE (resource_KeyBrd_topSide_png);

    velocitySetter = new VelIndClass (state);
    velocitySetter->Set_Value (KeyboardSettings::velocity (state));

    pad = new PianoPad (state);
    pad->ScaleMe (scale);

    // The wheels start where the instrument is: a panel built anew (the
    // editor closed and opened again) must not show a bent pitch or a
    // raised modulation as centred and at rest.
    int bend = 8192, modulation = 0;
    {
        const juce::ScopedLock sl (state.stateLock);
        bend = state.editBuffer.value[kParamPitchBend];
        modulation = state.editBuffer.value[kParamControllerFirst + 1];
    }
    pitchWheel = new WheelCnt (state, MidiCntrState::WheelPlaceOfBend (bend), 1);
    pitchWheel->baseRect = { 110.0f, 45.0f, 31.0f, 112.0f };
    modWheel = new WheelCnt (state, modulation, 0);
    modWheel->baseRect = { 170.0f, 45.0f, 31.0f, 112.0f };

    octaveStrip = new OctaveKeyClass (state);
    octaveStrip->Set_Octave (KeyboardSettings::octaveBase (state));

    keyRouter = new KeyPlayClass (state, 0);
    keyRouter->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The alpha is zero, so the router's fill leaves the top strip visible behind its text.
    keyRouter->backgroundColour = 0x000a0a0a;
    keyRouter->textColour = 0xffffffff;
    keyRouter->textHeight = 10.0f;
    keyRouter->setBounds (400, 4, 200, 12);
    keyRouter->addListener (this);

    for (auto* child : std::initializer_list<juce::Component*> { velocitySetter, pad, pitchWheel, modWheel, octaveStrip, keyRouter })
        addAndMakeVisible (child);
}

KeyBrd::~KeyBrd()
{
    // Closing the window must not leave the instrument sounding.
    pad->allNotesOff();
    // Both calls go through children, so they must come before the loop that deletes them.
    keyRouter->endAllNotes();

    // Counts down because each removal shortens the child list. The constructor's raw pointers are
    // owned here and nowhere else in the panel.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        auto* child = getChildComponent (i);
        removeChildComponent (child);
        delete child;
    }
}

void KeyBrd::ScaleMe (float newScale, int top, int width, int height, int)
{
    // A scale of 0 or less would fold the panel to nothing: kept out like
    // one above 1.0.
    if (newScale <= 1.0f && newScale > 0.0f)
        scale = newScale;
    // The scale is already stored at this point, but a new top or height alone is ignored, so a
    // repeated call at the same width leaves a dragged panel where the user put it.
    if (width == lastWidth)
        return;
    lastWidth = width;
    // The width is used as given and only the height is scaled: 172 at a scale of 0.5 gives 86.
    setBounds (0, top, width, (int) ((float) height * scale));

    const float stripScale = (float) ((double) scale * 0.7);
    octaveStrip->scale = stripScale;
    octaveStrip->setBounds ((int) (55.0f * stripScale), (int) (37.0f * stripScale), (int) (269.0f * stripScale), (int) (16.0f * stripScale));

    for (auto* wheel : { pitchWheel, modWheel })
    {
        wheel->scale = scale;
        const auto& r = wheel->baseRect;
        wheel->setBounds ((int) (r.getX() * scale), (int) (r.getY() * scale), (int) (r.getWidth() * scale), (int) (r.getHeight() * scale));
    }

    pad->ScaleMe (scale);

    velocitySetter->scale = scale;
    velocitySetter->setBounds ((int) (35.0f * scale), (int) (38.0f * scale), (int) (70.0f * scale), (int) (120.0f * scale));

    toFront (false);
}

void KeyBrd::Set_Status (juce::String text)
{
    statusText = text;
    // Covers x from 20 up to 320 at most. The clamps keep the width from going negative: a panel
    // 200 wide repaints 180 pixels, one narrower than 20 repaints none.
    repaint (20, 0, juce::jmax (0, juce::jmin (getWidth(), 320) - 20), juce::jmin (getHeight(), 20));
}

int KeyBrd::dragLimit() const
{
    const int monitorHeight = KeyboardSettings::monitorHeight (state);
    int stored = 0;
    {
        const juce::ScopedLock sl (state.stateLock);
        stored = IniBlockLayout::readInt32 (state.IniBlock, IniBlockLayout::windowHeight);
    }
    if (stored >= 299 && stored < monitorHeight)
        return stored;
    // With a maximum scale of 1.0 this is 802: a monitor 1080 high gives 802, one 768 high gives
    // 700.
    const int largest = (int) (state.maxEditScale * 630.0f + 172.0f);
    return monitorHeight > largest ? largest : 700;
}

void KeyBrd::moveOver (int x, int y)
{
    const bool onHandle = (float) y < 20.0f * scale && x < getWidth() - 60;
    setMouseCursor (onHandle ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void KeyBrd::pressAt (int y)
{
    toFront (false);
    dragging = false;
    if ((float) y < 20.0f * scale)
    {
        dragStartY = y;
        dragging = true;
    }
}

void KeyBrd::dragTopTo (int y)
{
    // `y` is relative to the panel, which moves during the drag, so its current top is added back.
    // Pressed at 5 with the top at 500, a pointer at -20 gives a new top of 475, and the pointer
    // is then at 5 again.
    int newTop = y - dragStartY + getY();
    const float lowest = (float) (dragLimit() + 18) * scale;
    if ((float) newTop > lowest)
        newTop = (int) lowest;
    // Applied after the lower limit, so 100 wins if a small scale puts that limit above it.
    if (newTop <= 100)
        newTop = 100;
    setBounds (0, newTop, getWidth(), getHeight());
}

void KeyBrd::dragTo (int x, int y)
{
    // Entering the rightmost 60 pixels abandons the drag: the panel stays where it is, the release
    // sends no message, and moving back does not resume it.
    if (x > getWidth() - 60)
    {
        dragging = false;
        return;
    }
    if (dragging)
        dragTopTo (y);
}

void KeyBrd::release()
{
    if (dragging)
        sendChangeMessage();
}

// The router reports positions in this panel's pixels, so the start stored here works with the
// same dragTopTo. No strip test is made: a press anywhere on the router starts a drag.
void KeyBrd::KPMouseDown (int, int y)
{
    toFront (false);
    dragStartY = y;
    dragging = true;
}

void KeyBrd::KPMouseDrag (int, int y)
{
    if (dragging)
        dragTopTo (y);
}

void KeyBrd::KPMouseUp (int, int)
{
    release();
}

void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;
    auto px = [s] (float v) { return (int) (v * s); };

    g.fillAll (juce::Colour (0xff111214));
    g.drawImage (topStrip, 0, 0, getWidth(), px (20), 0, 0, 100, 20);
    // Each bevel starts one pixel left of and two above its wheel's `baseRect` from the
    // constructor, so the two sets of numbers must change together.
    g.drawImage (wheelBevel, px (109), px (43), px (43), px (116), 0, 0, 81, 206);
    g.drawImage (wheelBevel, px (169), px (43), px (43), px (116), 0, 0, 81, 206);

    g.setColour (juce::Colour (0xfff0e5e5));
    g.setFont (juce::Font ("Arial", 12.0f * s, juce::Font::plain));
    g.drawText (statusText, px (20), 0, px (1000), px (20), juce::Justification::centredLeft, true);
}
