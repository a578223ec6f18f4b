#include "window/WindowPictures.h"

#include "BinaryData.h"
#include "controls/HvsResor.h"

namespace WindowPictures
{
juce::Image splash()
{
    return HvsResor::picture (BinaryData::resource_AboutPanel_splash_screen_png,
                              BinaryData::resource_AboutPanel_splash_screen_pngSize);
}

juce::Image instrumentLogo()
{
    return HvsResor::picture (BinaryData::resource_AppBar_ravuZidu_logo_200_png,
                              BinaryData::resource_AppBar_ravuZidu_logo_200_pngSize);
}
} // namespace WindowPictures
