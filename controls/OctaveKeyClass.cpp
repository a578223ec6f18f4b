/*
 * Turns a pointer position on the strip into an octave base, writes it to the settings block and
 * shades the notes outside the keys' range. pickAt converts through octaveAt, which ends in snap;
 * Set_Octave uses snap alone.
 */
#include "controls/OctaveKeyClass.h"
#include "controls/KeyboardSettings.h"
#include "controls/KitPicture.h"
#include "controls/OctaveStrip.h"

OctaveKeyClass::OctaveKeyClass (MidiCntrState& s) : state (s)
{
    image = KIT_PICTURE (resource_OctaveKeyClass_uOct127_png);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

OctaveKeyClass::~OctaveKeyClass() = default;

int OctaveKeyClass::snap (int note)
{
    if (note <= 0)
        return 0;
    return juce::jmin (72, 12 * (note / 12));
}

int OctaveKeyClass::octaveAt (int x, float s)
{
    if (s <= 0.0f)
        return 0;
    // The position in white keys (3.573 strip pixels each), then the white
    // key's semitone.
    float f = ((float) x / s - 25.0f * s) / 3.573f;
    const int o = (int) (f / 7.0f);
    const int r = (int) (f - 7.0f * (float) o);
    static const int gap[7] = { 0, 1, 2, 2, 3, 4, 5 };
    // A press near the left end gives a negative r, which must not index gap; snap then returns 0.
    if (r >= 0 && r < 7)
        f += (float) gap[r];
    // At scale 1, x 160 gives f 37.78, o 5 and r 2; gap raises f to 39.78, so the note is 25 + 39
    // = 64 and the base 60.
    return snap (5 * o + (int) f);
}

void OctaveKeyClass::Set_Octave (int v)
{
    octaveBase = snap (v);
    repaint();
}

void OctaveKeyClass::pickAt (int x)
{
    // A drag beyond the edges keeps the last octave picked.
    if (x < 0 || x > getWidth())
        return;
    octaveBase = octaveAt (x, scale);
    repaint();
    KeyboardSettings::writeByte (state, IniBlockLayout::octaveBase, octaveBase);
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const int left = (int) ((float) OctaveStrip::notePixel (octaveBase) * s);
    // The pixel of the first note past the keys: at scale 1, base 0 gives 136, and base 72 gives
    // 286, beyond the picture.
    const int right = juce::jmax (0, (int) ((float) OctaveStrip::notePixel (octaveBase + keyCount) * s));
    const int h = (int) (18.0f * s);

    g.drawImage (image, 0, 0, (int) (269.0f * s), h, 0, 0, image.getWidth(), image.getHeight());
    g.setColour (juce::Colour (0x66000000));
    g.fillRect (right, 0, juce::roundToInt (270.0f * s), h);
    g.fillRect (0, 0, left, h);
}
