/*
 * Draws an envelope as a five-point outline and lets the mouse drag its attack, decay, sustain and
 * release. Values flow one way: parameterValues are turned into graph units by
 * setGraphFromParameters, then into points and a path by PaintMeP, which paint and FindControl
 * read. A change of value or scale therefore shows only after PaintMeP has run again. A drag works
 * from the start values saved by the press, marks what it changed in movedValues and sends a
 * change message; TakeMovedValues hands those marks over.
 */
#include "editor/Envel.h"

#include "editor/EditorRules.h"
#include "engine/MidiCntrState.h"

#include <cmath>

namespace
{
constexpr float left = 5.0f, top = 4.0f, baseline = 72.0f, sustainRun = 120.0f;

int roundHalfEven (double v)
{
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return (int) std::nearbyint (v);
}
} // namespace

Envel::Envel (MidiCntrState& s) : state (s)
{
    magnifyThreshold = state.minEditScale;
    setGraphFromParameters();
}

Envel::~Envel() = default;

void Envel::setGraphFromParameters()
{
    // Half the parameter, exactly: an odd value sits between two graph units.
    attack = (float) parameterValues[attackValue] / 2.0f;
    decay = (float) parameterValues[decayValue] / 2.0f;
    // Sustain is not halved: one parameter step is one graph unit, so vertical drags need no
    // factor of two.
    sustain = (float) parameterValues[sustainValue];
    release = (float) parameterValues[releaseValue] / 2.0f;
}

void Envel::SetParameterValue (Value which, int v)
{
    // A value set here is neither marked as moved nor announced with a change message; only drags
    // do that.
    parameterValues[which] = juce::jlimit (0, which == sustainValue ? sustainLimit : timeLimit, v);
    setGraphFromParameters();
    PaintMeP();
    repaint();
}

int Envel::TakeMovedValues()
{
    // Reading clears the marks, so a second call without a drag in between returns 0. Bit n stands
    // for the Value with index n.
    const int moved = movedValues;
    movedValues = 0;
    return moved;
}

void Envel::PaintMeP()
{
    // The points stay unscaled and only the path gets the scale, which is why FindControl
    // multiplies by it again. Each x builds on the one before, so a longer attack pushes all later
    // points right.
    pointX[0] = left;                              pointY[0] = baseline;
    pointX[1] = pointX[0] + attack * unit;         pointY[1] = top;
    pointX[2] = pointX[1] + decay * unit;          pointY[2] = baseline - sustain * unit;
    // The sustain stretch has a fixed length, since sustain is a level and has no time of its own.
    pointX[3] = pointX[2] + sustainRun * unit;     pointY[3] = pointY[2];
    pointX[4] = pointX[3] + release * unit;        pointY[4] = baseline;

    shape.clear();
    shape.startNewSubPath (pointX[0] * scale, pointY[0] * scale);
    for (int i = 1; i < 5; ++i)
        shape.lineTo (pointX[i] * scale, pointY[i] * scale);
    shape.closeSubPath();
}

int Envel::FindControl (int x, int y) const
{
    const float s = scale, fx = (float) x, fy = (float) y;
    auto near = [&] (int i)
    {
        return (pointX[i] - 7) * s < fx && fx < (pointX[i] + 7) * s
            && (pointY[i] - 7) * s < fy && fy < (pointY[i] + 7) * s;
    };
    // The order settles overlaps: with a short decay the attack point wins over the sustain line,
    // and so does the release point when it lies close.
    if (near (1))
        return 0;
    if (near (4))
        return 2;
    // This box spans the whole sustain line, from the decay point to the release start, with 7
    // units of margin on each side.
    if ((pointX[2] - 7) * s < fx && fx < (pointX[3] + 7) * s && (pointY[2] - 7) * s < fy && fy < (pointY[2] + 7) * s)
        return 1;
    return -1;
}

void Envel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (FindControl (e.x, e.y) >= 0 ? juce::MouseCursor::CrosshairCursor
                                                : juce::MouseCursor::NormalCursor);
}

void Envel::mouseDown (const juce::MouseEvent& e)
{
    if (EditorRules::asksForMagnifier (e.mods, scale, magnifyThreshold))
    {
        // Without this, a drag left over from an earlier press would go on editing during the
        // request.
        dragging = false;
        requestState = EditorRules::magnifierRequest;
        sendChangeMessage();
        return;
    }

    dragging = false;
    activeHandle = FindControl (e.x, e.y);
    if (activeHandle < 0)
        return;

    pressX = e.x;
    pressY = e.y;
    lastX = e.x;
    lastY = e.y;
    // Steps are counted from these values and not from the last move, so rounding cannot add up
    // and returning to the press point restores them.
    for (int i = 0; i < 4; ++i)
        startValues[i] = parameterValues[i];
    dragging = true;
}

void Envel::mouseDrag (const juce::MouseEvent& e)
{
    if (EditorRules::isPopupClick (e.mods) || ! dragging)
        return;

    int moved = 0;
    if (e.x != lastX)
    {
        lastX = e.x;
        // 1.5 pixels per graph unit, one graph unit being two parameter steps:
        // the drag moves the parameter itself, one step per 0.75 pixel.
        const int steps = roundHalfEven ((e.x - pressX) * 2.0 / pixelsPerGraphUnit);
        // The middle handle serves two values: sideways it moves the decay, up and down the
        // sustain.
        const Value which = activeHandle == 0 ? attackValue : activeHandle == 1 ? decayValue : releaseValue;
        const int v = juce::jlimit (0, timeLimit, startValues[which] + steps);
        if (v != parameterValues[which])
        {
            parameterValues[which] = v;
            moved |= 1 << which;
        }
    }

    if (e.y != lastY)
    {
        lastY = e.y;
        if (activeHandle == 1)
        {
            // With 1.5 pixels per unit, 3 pixels up raise the sustain by 2 steps.
            const int steps = roundHalfEven ((pressY - e.y) / (double) pixelsPerGraphUnit);
            const int v = juce::jlimit (0, sustainLimit, startValues[sustainValue] + steps);
            if (v != parameterValues[sustainValue])
            {
                parameterValues[sustainValue] = v;
                moved |= 1 << sustainValue;
            }
        }
    }

    if (moved == 0)
        return;

    // Marks are added, not replaced, because change messages arrive later and several drag steps
    // can share one.
    movedValues |= moved;
    setGraphFromParameters();
    PaintMeP();
    repaint();
    requestState = 1;
    sendChangeMessage();
}

void Envel::mouseUp (const juce::MouseEvent&)
{
    // Dragging stays set until the next press clears it.
}

void Envel::resized()
{
    PaintMeP();
}

void Envel::timerCallback()
{
    // Stopping first makes the timer fire once per start, for a single delayed repaint.
    stopTimer();
    repaint();
}

void Envel::paint (juce::Graphics& g)
{
    const float s = scale;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF888888), 168.0f, -200.0f,
                                             juce::Colours::black, 168.0f, 144.0f, false));
    g.fillRect (juce::Rectangle<float> (0, 0, 314 * s, 76 * s));

    g.setColour (juce::Colour (0xFF555555));
    for (float y : { 4.0f, 21.0f, 38.0f, 55.0f, 72.0f })
        g.drawLine (4 * s, y * s, 310 * s, y * s, 1.0f);
    for (int i = 0; i <= 18; ++i)
        g.drawLine ((4 + 17 * i) * s, 4 * s, (4 + 17 * i) * s, 72 * s, 1.0f);

    g.setColour (juce::Colours::black);
    g.drawRect (juce::Rectangle<float> (0, 0, 314 * s, 76 * s), 1.0f);

    g.setColour (juce::Colour (0x449BE1FF));
    // The path already holds scaled coordinates, so no scale is applied here.
    g.fillPath (shape);
    g.setColour (juce::Colour (0xFF9BE1FF));
    g.strokePath (shape, juce::PathStrokeType (1.1f));
}
