#include "controls/RateSlider.h"
#include "controls/KitPicture.h"

RateSlider::RateSlider()
{
    imageDown = KIT_PICTURE (resource_RateSlider_rateSlider_dn_png);
    imageUp = KIT_PICTURE (resource_RateSlider_rateSlider_up_png);
    setSize (200, 18);
}

RateSlider::~RateSlider()
{
    stopTimer();
}

void RateSlider::store (float v)
{
    // Whole milliseconds within the range; reported even when unchanged, so
    // the panel hears every held step at an end too.
    v = (float) (int) v;
    value = juce::jlimit (0.0f, maximum, v);
    repaint();
    sendChangeMessage();
}

void RateSlider::pressAt (int x, double nowMs)
{
    leftPressed = rightPressed = dragging = false;
    repeat.stop();
    if (x <= leftArrowRight || x >= rightArrowLeft)
    {
        leftPressed = x <= leftArrowRight;
        rightPressed = ! leftPressed;
        step = leftPressed ? -1 : 1;
        repeat.start (nowMs);
        startTimer (HeldRepeat::pollMs);
    }
    else
    {
        dragging = true;
    }
    repaint();
}

void RateSlider::pollRepeat (double nowMs)
{
    for (int steps = repeat.take (nowMs); steps > 0; --steps)
        repeatTick();
}

void RateSlider::dragTo (int x)
{
    // Scaled by the track's whole width rather than divided by the rounded
    // pixels-per-unit, so a press at x 100 reads exactly 500 ms.
    if (dragging)
        store ((float) (x - trackLeft) * maximum / (float) trackPixels);
}

void RateSlider::repeatTick()
{
    if (! (leftPressed || rightPressed))
    {
        repeat.stop();
        stopTimer();
        return;
    }
    store (value + (float) step);
}

void RateSlider::release()
{
    leftPressed = rightPressed = dragging = false;
    repeat.stop();
    stopTimer();
    repaint();
}

void RateSlider::mouseDown (const juce::MouseEvent& e) { pressAt (e.x); }
void RateSlider::mouseDrag (const juce::MouseEvent& e) { dragTo (e.x); }
void RateSlider::mouseUp (const juce::MouseEvent&) { release(); }

void RateSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImage (imageUp, 0, 0, 200, 18, 0, 0, 200, 18);
    if (leftPressed)
        g.drawImage (imageDown, 0, 0, 18, 18, 0, 0, 18, 18);
    if (rightPressed)
        g.drawImage (imageDown, 182, 0, 18, 18, 182, 0, 18, 18);

    // Black covers the track right of the value.
    const int t = (int) (value * pixelsPerUnit);
    g.setColour (juce::Colours::black);
    g.fillRect (trackLeft + t, 1, 164 - t, 16);

    g.setColour (juce::Colour (0xfffff2ff));
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    g.drawText (juce::String ((int) value) + " ms", 28, 0, 140, 18, juce::Justification::centred, true);
}
