/*
 * Builds the keys from a one-octave pattern, lays them out for a scale and keeps a mouse overlay
 * in front. The constructor fills the kind and offset tables first, since each key is created from
 * its entry, and calls ScaleMe once keys and overlay exist. The overlay holds plain pointers to
 * keys the pad owns, so it is deleted before them.
 */
#include "controls/PianoPad.h"
#include "controls/KeyOverlay.h"
#include "controls/PianoKey.h"

PianoPad::PianoPad (MidiCntrState& s) : state (s)
{
    // One octave's pattern, repeated; in units where an octave of seven
    // white keys is 175 wide.
    static const int kinds[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    static const int offsets[12] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 142, 25 };
    for (int octave = 0; octave < 12; ++octave)
        for (int i = 0; i < 12; ++i)
        {
            keyKind.add (kinds[i]);
            keyOffset.add (offsets[i]);
        }

    overlay = new KeyOverlay();
    for (int k = 0; k < keyCount; ++k)
    {
        auto* key = keys.add (new PianoKey (state, keyKind[k], k));
        addAndMakeVisible (key);
        overlay->keys.add (key);
    }
    addAndMakeVisible (overlay);
    ScaleMe (1.0f);
}

PianoPad::~PianoPad()
{
    // Must run while the keys exist; keys.clear() below deletes them.
    allNotesOff();
    removeChildComponent (overlay);
    delete overlay;
    overlay = nullptr;
    removeAllChildren();
    keys.clear();
}

void PianoPad::allNotesOff()
{
    for (auto* key : keys)
        key->NoteOFF();
}

void PianoPad::ScaleMe (float s)
{
    scale = s;
    // Truncated once and used for every white key, so neighbours touch without gaps: at scale 1.5
    // each is 37 wide and the pad 38 * 37 = 1406.
    const int w = (int) (25.0f * s);
    const int h = (int) (152.0f * s);
    setBounds ((int) (232.0f * s), (int) (20.0f * s), whiteKeyCount * w, (int) (151.0f * s));
    for (auto* key : keys)
        key->scale = s;

    int x = 0;
    for (auto* key : keys)
    {
        if (key->kind != 0)
            continue;
        key->keyRect = { (float) x, 0.0f, (float) w, (float) h };
        key->setBounds (x, 0, w, h);
        key->upperLeft = (float) x;
        key->upperWidth = (float) w;
        x += w;
    }

    // Black keys come second, because each one overwrites the upperLeft that the white pass gave
    // its right neighbour.
    const int bw = (int) (16.0f * s);
    const int bh = (int) (100.0f * s);
    for (int k = 0; k < keyCount; ++k)
    {
        auto* key = keys[k];
        if (key->kind != 1)
            continue;
        // Whole octaves advance by the truncated white width, to stay in line with the white keys:
        // at scale 1.5 key 13 lands at 22.5 + 259, cut to 281.
        const int bx = (int) ((float) keyOffset[k] * s + (float) ((k / 12) * 7 * w));
        key->keyRect = { (float) bx, 0.0f, (float) bw, (float) bh };
        key->setBounds (bx, 0, bw, bh);
        key->upperLeft = (float) bx;
        key->upperWidth = (float) bw;
        // The white key right of a black key starts, in the upper zone,
        // just past the black key.
        if (k < keyCount - 1)
            keys[k + 1]->upperLeft = (float) (bx + bw) + 2.0f * s;
        key->toFront (false);
    }

    overlay->setBounds (0, 0, getWidth(), h);
    // Raised after the black keys, which would otherwise cover it.
    overlay->toFront (false);
    overlay->keyCount = keyCount;
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}
