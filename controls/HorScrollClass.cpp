/*
 * Turns presses on the arrows, track and thumb into whole positions from 0 to maximum. Each mouse
 * or repeat step ends in moveTo, which clamps, ignores an unchanged value and reports the rest
 * through Changed. thumbLeft and positionForX convert in opposite directions with the same
 * unitScale, so a change to one needs the other. The timer is started by a press on an arrow and
 * stopped by the release.
 */
#include "controls/HorScrollClass.h"
#include "controls/KitPicture.h"

HorScrollClass::HorScrollClass()
{
    image = KIT_PICTURE (resource_HorScrollClass_buttSlvL_png);
    setTooltip ("Use keys F1, F2, F3 and F4 to shift to the left");
    setSize (40, barHeight);
}

HorScrollClass::~HorScrollClass()
{
    stopTimer();
}

void HorScrollClass::Changed()
{
    sendChangeMessage();
    repaint();
}

float HorScrollClass::unitScale() const
{
    // Floating point throughout: the free track is usually much shorter
    // than the maximum, and a whole-number quotient would pin the thumb at
    // the left end.
    if (maximum <= 0 || trackWidth() <= thumbWidth)
        return 0.0f;
    // With maximum 1150 and a bar 488 wide the track is 460, so the scale is 400 / 1150, about
    // 0.35 pixels per step.
    return (float) (trackWidth() - thumbWidth) / (float) maximum;
}

int HorScrollClass::thumbLeft() const
{
    return (int) ((float) position * unitScale() + (float) arrowWidth);
}

int HorScrollClass::positionForX (int x) const
{
    const float scale = unitScale();
    if (scale <= 0.0f)
        return 0;
    // On that same bar x 244 gives 200 / 0.348, about 575, the middle of the range. An x below 44
    // gives zero or less, which moveTo clamps.
    return (int) ((float) (x - thumbWidth / 2 - arrowWidth) / scale);
}

void HorScrollClass::moveTo (int newPosition)
{
    // The inner jmax keeps the upper limit from falling below the lower one when maximum is
    // negative.
    newPosition = juce::jlimit (0, juce::jmax (0, maximum), newPosition);
    if (newPosition == position)
        return;
    position = newPosition;
    Changed();
}

void HorScrollClass::pressAt (int x, double nowMs)
{
    thumbDragging = false;
    // Ends a repeat still running from an earlier press, so arrow steps cannot mix with a thumb
    // drag.
    if (repeating)
    {
        repeating = false;
        repeat.stop();
        stopTimer();
    }

    if (x <= arrowWidth || x >= getWidth() - arrowWidth)
    {
        const bool left = x <= arrowWidth;
        // The first step is taken at once, outside the repeat count: an arrow held for 1200 ms
        // moves three positions, one here and two from the polls.
        moveTo (position + (left ? -1 : 1));
        repeatDirection = left ? 2 : 1;
        repeating = true;
        repeat.start (nowMs);
        startTimer (HeldRepeat::pollMs);
        return;
    }

    // A press on the thumb itself only picks it up.
    const int thumb = thumbLeft();
    if (x < thumb || x > thumb + thumbWidth)
        moveTo (positionForX (x));
    thumbDragging = true;
}

void HorScrollClass::dragTo (int x)
{
    if (thumbDragging)
        moveTo (positionForX (x));
}

void HorScrollClass::release()
{
    thumbDragging = false;
    repeating = false;
    repeat.stop();
    stopTimer();
}

void HorScrollClass::repeatTick()
{
    if (! repeating)
    {
        repeat.stop();
        stopTimer();
        return;
    }
    moveTo (position + (repeatDirection == 2 ? -1 : 1));
}

void HorScrollClass::pollRepeat (double nowMs)
{
    // A late poll catches up: at 1600 ms with one step taken, two are due and each is clamped and
    // reported by itself.
    for (int steps = repeat.take (nowMs); steps > 0; --steps)
        repeatTick();
}

void HorScrollClass::mouseDown (const juce::MouseEvent& e) { pressAt (e.x); }
void HorScrollClass::mouseDrag (const juce::MouseEvent& e) { dragTo (e.x); }
void HorScrollClass::mouseUp (const juce::MouseEvent&) { release(); }

void HorScrollClass::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int track = trackWidth();

    // The bar and the thumb are both the picture's two-pixel column,
    // stretched.
    g.setColour (juce::Colours::black);
    g.drawImage (image, 0, 0, width, barHeight, 5, 0, 2, barHeight);

    // A bar of 28 pixels or less has no track, and an image needs a positive width.
    if (track <= 0)
        return;

    juce::Image trackImage (juce::Image::ARGB, track, barHeight, true);
    {
        juce::Graphics tg (trackImage);
        tg.fillAll (juce::Colour (0xff808080));
        tg.setColour (juce::Colour (0xff616161));
        tg.drawRect (0, 0, track, barHeight, 1);

        juce::Image thumb (juce::Image::ARGB, thumbWidth, barHeight, true);
        {
            juce::Graphics thg (thumb);
            thg.drawImage (image, 0, 0, thumbWidth, barHeight, 5, 0, 2, barHeight);
            thg.setColour (juce::Colour (0xff808080));
            thg.drawLine (0.0f, 0.0f, 0.0f, (float) barHeight);
        }
        // Track coordinates, so arrowWidth is left out here, unlike in thumbLeft; it comes in when
        // the track image is placed.
        tg.drawImageAt (thumb, (int) ((float) position * unitScale()), 0);
    }
    g.drawImageAt (trackImage, arrowWidth, 0);
    g.setColour (juce::Colour (0xff808080));
    g.drawLine ((float) width, 0.0f, (float) width, (float) barHeight);
}
