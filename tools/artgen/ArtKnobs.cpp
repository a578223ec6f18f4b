#include "ArtPictures.h"
#include "ArtStyle.h"

namespace
{
constexpr float degrees (float d) { return d * juce::MathConstants<float>::pi / 180.0f; }

// Knob filmstrips sweep 270 degrees, from seven to five o'clock.
float sweepAngle (int frame, int frames)
{
    return degrees (-135.0f + 270.0f * (float) frame / (float) (frames - 1));
}

void knobStrip (juce::Image& image, int frames, int pitch, int box)
{
    juce::Graphics g (image);
    const float radius = (float) box * 0.5f - 2.5f;
    for (int k = 0; k < frames; ++k)
    {
        // Frames overlap by one column: keep each knob inside its own pitch.
        const juce::Point<float> centre ((float) (pitch * k) + (float) box * 0.5f, (float) box * 0.5f);
        ArtStyle::knob (g, centre, radius, sweepAngle (k, frames));
    }
}
} // namespace

namespace ArtKnobs
{
// Small strip: frame k at (75 k, 0, 76, 76), 55 frames.
void knobSmall (juce::Image& image) { knobStrip (image, 55, 75, 76); }

// Large strip: the same 55 positions, frame k at (192 k, 0, 159, 159).
void knobLarge (juce::Image& image) { knobStrip (image, 55, 192, 159); }

// Effect-type selector: six 200 x 200 frames; the knob points at one of six
// lamps set around it towards the type names printed beside it.
void knobFx (juce::Image& image)
{
    juce::Graphics g (image);
    constexpr int frames = 6;
    for (int k = 0; k < frames; ++k)
    {
        const juce::Point<float> centre (200.0f * (float) k + 100.0f, 100.0f);

        // Recessed collar.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0c0d0e), centre.x, centre.y - 80,
                                                 juce::Colour (0xff3a3e43), centre.x, centre.y + 80, false));
        g.fillEllipse (juce::Rectangle<float> (134, 134).withCentre (centre));

        for (int j = 0; j < frames; ++j)
        {
            const float a = degrees (-140.0f + 56.0f * (float) j);
            const auto p = centre.getPointOnCircumference (78.0f, a);
            const auto lamp = juce::Rectangle<float> (13, 13).withCentre (p);
            g.setColour (juce::Colour (0xff0b0c0d));
            g.fillEllipse (lamp.expanded (2));
            if (j == k)
            {
                g.setGradientFill (juce::ColourGradient (ArtStyle::ledLit.brighter (0.9f), p.x, p.y,
                                                         ArtStyle::ledLit.darker (0.2f), lamp.getRight(), lamp.getBottom(), true));
                g.fillEllipse (lamp);
            }
            else
            {
                g.setColour (ArtStyle::ledDark);
                g.fillEllipse (lamp);
            }
        }

        ArtStyle::knob (g, centre, 59.0f, degrees (-140.0f + 56.0f * (float) k));
    }
}

// Soft shadow falling to the lower right of a knob whose frame sits at the
// picture's top-left corner (76 source pixels for every 110 of the shadow).
void knobShadow (juce::Image& image)
{
    juce::Graphics g (image);
    juce::Path disc;
    disc.addEllipse (juce::Rectangle<float> (72, 72).withCentre ({ 38.0f, 38.0f }));
    ArtStyle::softShadow (g, disc, 0.7f, 10, { 5, 7 });
}

// Wheel filmstrip: frame n at (54 n, 0, 55, 200), 35 frames; the wheel turns
// so that its light marker climbs as the value rises, centred at frame 17.
void modWheel (juce::Image& image)
{
    juce::Graphics g (image);
    constexpr int frames = 35;
    constexpr float halfHeight = 97.0f;
    for (int n = 0; n < frames; ++n)
    {
        const float left = 54.0f * (float) n + 2.0f;
        const juce::Rectangle<float> wheel (left, 2.0f, 50.0f, 196.0f);
        const float cy = wheel.getCentreY();

        // Cylinder shading: bright where the surface faces the viewer.
        juce::ColourGradient body (juce::Colour (0xff050506), 0, wheel.getY(), juce::Colour (0xff050506), 0, wheel.getBottom(), false);
        body.addColour (0.5, juce::Colour (0xff4a4e54));
        body.addColour (0.25, juce::Colour (0xff25282c));
        body.addColour (0.75, juce::Colour (0xff25282c));
        g.setGradientFill (body);
        g.fillRoundedRectangle (wheel, 6.0f);

        const float turn = degrees (4.0f * (float) (n - 17));

        // Grip ribs every 9 degrees of the rim.
        for (int j = -40; j <= 40; ++j)
        {
            const float phi = turn + degrees (9.0f * (float) j);
            if (std::abs (phi) >= degrees (84.0f))
                continue;
            const float y = cy - halfHeight * std::sin (phi);
            const float facing = std::cos (phi);
            g.setColour (juce::Colours::black.withAlpha (0.75f * facing));
            g.fillRect (juce::Rectangle<float> (wheel.getX() + 3, y, wheel.getWidth() - 6, juce::jmax (0.6f, 2.2f * facing)));
            g.setColour (juce::Colours::white.withAlpha (0.16f * facing));
            g.fillRect (juce::Rectangle<float> (wheel.getX() + 3, y - juce::jmax (0.5f, 1.2f * facing), wheel.getWidth() - 6, juce::jmax (0.5f, 1.2f * facing)));
        }

        // Position marker across the wheel.
        if (std::abs (turn) < degrees (84.0f))
        {
            const float y = cy - halfHeight * std::sin (turn);
            const float facing = std::cos (turn);
            const float h = juce::jmax (2.0f, 7.0f * facing);
            g.setColour (ArtStyle::knobPointer.withAlpha (0.35f + 0.65f * facing));
            g.fillRoundedRectangle (juce::Rectangle<float> (wheel.getX() + 2, y - h * 0.5f, wheel.getWidth() - 4, h), 1.5f);
        }

        // Side walls of the slot darken the wheel's edges.
        juce::ColourGradient sides (juce::Colours::black.withAlpha (0.65f), wheel.getX(), 0,
                                    juce::Colours::black.withAlpha (0.65f), wheel.getRight(), 0, false);
        sides.addColour (0.2, juce::Colours::transparentBlack);
        sides.addColour (0.8, juce::Colours::transparentBlack);
        g.setGradientFill (sides);
        g.fillRoundedRectangle (wheel, 6.0f);
    }
}
} // namespace ArtKnobs
