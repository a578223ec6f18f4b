#pragma once

// Small helpers for the tests of the scroll bar, corner, dialogs and
// keyboard widgets: change messages counted as they would be delivered, and
// a widget drawn alone.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace kit2test
{
// Counts the change messages a broadcaster delivers. take() delivers what
// is pending (several sends before delivery arrive once, as on the message
// thread) and returns the count since the last take().
class ChangeCounter : public juce::ChangeListener
{
public:
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    int take()
    {
        broadcaster.dispatchPendingMessages();
        const int c = count;
        count = 0;
        return c;
    }

private:
    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

inline juce::Image snapshot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

inline juce::uint32 pixel (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

// Whether two colours agree within a few steps per channel (blending and
// resampling at edges).
inline bool near (juce::uint32 a, juce::uint32 b, int tolerance = 3)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// A picture of one colour with a rectangle of another.
inline juce::Image codedPicture (int width, int height, juce::uint32 fill, juce::Rectangle<int> zone, juce::uint32 zoneColour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (fill));
    g.setColour (juce::Colour (zoneColour));
    g.fillRect (zone);
    return image;
}

constexpr juce::uint32 red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff;
} // namespace kit2test
