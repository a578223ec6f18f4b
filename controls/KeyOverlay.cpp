#include "controls/KeyOverlay.h"
#include "controls/PianoKey.h"

KeyOverlay::KeyOverlay()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

KeyOverlay::~KeyOverlay() = default;

int KeyOverlay::hitTest (int x, int y) const
{
    const int count = juce::jmin (keyCount, keys.size());
    if (count < 2)
        return -1;

    int index = -1;
    if ((float) y < keys[1]->keyRect.getHeight())
    {
        // The last key whose upper-zone edge lies at or left of x: a black
        // key wins over the white keys beside it.
        index = 0;
        for (int i = 0; i < count; ++i)
            if ((float) x >= keys[i]->upperLeft)
                index = i;
    }
    else
    {
        for (int i = 0; i < count; ++i)
            if (keys[i]->kind == 0 && (float) x >= keys[i]->keyRect.getX())
                index = i;
    }
    return index >= 0 && index < count ? index : -1;
}

void KeyOverlay::pressAt (int x, int y)
{
    // The pressed key is the gesture's key, so that a drag away from it
    // ends its note.
    const int index = hitTest (x, y);
    if (index < 0)
        return;
    lastKey = index;
    keys[index]->NoteON (y);
}

void KeyOverlay::dragTo (int x, int y)
{
    const int index = hitTest (x, y);
    if (index < 0 || index == lastKey)
        return;

    if (lastKey >= 0)
    {
        keys[lastKey]->NoteOFF();
        lastKey = -1;
        return;
    }
    lastKey = index;
    keys[index]->NoteON (y);
}

void KeyOverlay::release()
{
    for (int i = 0; i < juce::jmin (keyCount, keys.size()); ++i)
        keys[i]->NoteOFF();
    lastKey = -1;
}
