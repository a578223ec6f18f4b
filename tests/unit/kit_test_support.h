#pragma once

// Helpers for the control kit's tests: pictures whose zones are coded by
// colour (so a read-back shows which source rectangle landed where), a
// snapshot of a widget, and a counter of change messages delivered at once.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/QuorelFonts.h"

namespace kittest
{
// Distinct opaque colours for the zones of a fixture picture.
constexpr juce::uint32 red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, yellow = 0xffffff00,
                       magenta = 0xffff00ff, cyan = 0xff00ffff, white = 0xffffffff, black = 0xff000000;

struct Zone { juce::Rectangle<int> area; juce::uint32 colour; };

// A picture of the given size filled zone by zone (later zones over earlier).
inline juce::Image codedPicture (int width, int height, std::initializer_list<Zone> zones)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    for (const auto& z : zones)
    {
        g.setColour (juce::Colour (z.colour));
        g.fillRect (z.area);
    }
    return image;
}

// The widget drawn alone, at its own size.
inline juce::Image snapshot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

inline juce::uint32 pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

// Whether two colours agree within a few steps per channel: the edges of a
// stretched picture are resampled and may be off by a step or two.
inline bool near (juce::uint32 a, juce::uint32 b, int tolerance = 4)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// True when some pixel in the area differs from `colour`.
inline bool anyPixelOtherThan (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixel (image, x, y) != colour)
                return true;
    return false;
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    return ! [&]
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (pixel (a, x, y) != pixel (b, x, y))
                    return true;
        return false;
    }();
}

// Counts change messages from one broadcaster; deliver() runs them now.
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    int deliver()
    {
        broadcaster.dispatchPendingMessages();
        return count;
    }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

// Tests that draw text keep the product's font mapping in force.
struct KitFixture : ::testing::Test
{
    ScopedFontMapping fonts;
};
} // namespace kittest
