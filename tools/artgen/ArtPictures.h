#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

// Every picture the system embeds: the file name it is written under (the
// embedded symbol is the name with "." turned into "_"), its pixel size, and
// the function that paints it onto a transparent picture of that size.
struct ArtPicture
{
    const char* name;
    int width, height;
    void (*paint) (juce::Image&);
};

const std::vector<ArtPicture>& artPictures();

// Painters, grouped by the file that holds them.

// Knobs and wheel (ArtKnobs.cpp).
namespace ArtKnobs
{
    void knobLarge (juce::Image&);
    void knobSmall (juce::Image&);
    void knobFx (juce::Image&);
    void knobShadow (juce::Image&);
    void modWheel (juce::Image&);
}

// Lamps, plates, LCDs and push-button faces (ArtPlates.cpp).
namespace ArtPlates
{
    void ledHorizontalOn (juce::Image&);
    void ledHorizontalOff (juce::Image&);
    void ledVerticalOn (juce::Image&);
    void ledVerticalOff (juce::Image&);
    void fxSelect (juce::Image&);
    void valueDisplay (juce::Image&);
    void labelPlate (juce::Image&);
    void squareOn (juce::Image&);
    void squareOff (juce::Image&);
    void greyPlate (juce::Image&);
    void imageButtonBody (juce::Image&);
    void imageButtonCap (juce::Image&);
    void checkOn (juce::Image&);
    void checkOff (juce::Image&);
    void checkDown (juce::Image&);
    void switchLed (juce::Image&);
    void programLcd (juce::Image&);
    void listLcd (juce::Image&);
    void velocityPlate (juce::Image&);
}

// Scroll bars, sliders, corners and window fittings (ArtFittings.cpp).
namespace ArtFittings
{
    void gridThumb (juce::Image&);
    void listThumb (juce::Image&);
    void scrollBar (juce::Image&);
    void zoomCorner (juce::Image&);
    void zoomCornerSmall (juce::Image&);
    void windowButtonsOff (juce::Image&);
    void windowButtonsOn (juce::Image&);
    void rateSliderUp (juce::Image&);
    void rateSliderDown (juce::Image&);
    void closeMark (juce::Image&);
}

// Keyboard panel (ArtKeyboard.cpp).
namespace ArtKeyboard
{
    void whiteKeyUp (juce::Image&);
    void whiteKeyDown (juce::Image&);
    void blackKeyUp (juce::Image&);
    void blackKeyDown (juce::Image&);
    void topStrip (juce::Image&);
    void wheelBevel (juce::Image&);
    void noteStrip (juce::Image&);
    void noteStripDark (juce::Image&);
}

// Panels, frames and lists (ArtPanels.cpp).
namespace ArtPanels
{
    void ravuZiduTexture (juce::Image&);
    void neoTexture (juce::Image&);
    void ravuZiduTile (juce::Image&);
    void neoTile (juce::Image&);
    void envelopeFrame (juce::Image&);
    void bankFrameTop (juce::Image&);
    void bankFrameBottom (juce::Image&);
    void bankFrameSide (juce::Image&);
    void listBackground (juce::Image&);
    void listSide (juce::Image&);
    void listSeparator (juce::Image&);
}

// Names and marks of the system (ArtBrand.cpp).
namespace ArtBrand
{
    void barLogo (juce::Image&);
    void splash (juce::Image&);
    void makerLogo (juce::Image&);
}
