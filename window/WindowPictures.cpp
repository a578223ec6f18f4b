/*
 * Passes embedded PNG data to HvsResor::picture, which supplies the image for both functions.
 */
#include "window/WindowPictures.h"

#include "QuorelResources.h"
#include "controls/HvsResor.h"

namespace WindowPictures
{
juce::Image splash()
{
    // Pointer and size must name the same resource, since the size bounds the data.
    return HvsResor::picture (QuorelResources::resource_AboutPanel_splash_screen_png,
                              QuorelResources::resource_AboutPanel_splash_screen_pngSize);
}

juce::Image instrumentLogo()
{
    return HvsResor::picture (QuorelResources::resource_AppBar_ravuZidu_logo_200_png,
                              QuorelResources::resource_AppBar_ravuZidu_logo_200_pngSize);
}
} // namespace WindowPictures
