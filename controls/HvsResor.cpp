#include "controls/HvsResor.h"
#include "QuorelResources.h"

#include <map>

#define QUOREL_PICTURE(symbol) HvsResor::picture (QuorelResources::symbol, QuorelResources::symbol##Size)

namespace
{
// Decoded pictures by their embedded data, shared by every store alive in the
// process, so a second processor or a rebuilt window decodes nothing again.
// JUCE's image cache would share them too, but its purge timer lives until
// the module unloads and is then destroyed off the message thread; this one
// holds nothing once the last store is gone, and runs no timer.
struct PictureCache
{
    juce::CriticalSection lock;
    std::map<const void*, juce::Image> pictures;
    int stores = 0;
};

PictureCache& pictureCache()
{
    static PictureCache cache;
    return cache;
}
} // namespace

HvsResor::HvsResor()
{
    {
        auto& cache = pictureCache();
        const juce::ScopedLock sl (cache.lock);
        ++cache.stores;
    }

    keyWhiteUp = QUOREL_PICTURE (resource_HvsResor_keyWhiteUp_png);
    keyWhiteDn = QUOREL_PICTURE (resource_HvsResor_keyWhiteDn_png);
    keyBlackUp = QUOREL_PICTURE (resource_HvsResor_keyBlackUp_png);
    keyBlackDn = QUOREL_PICTURE (resource_HvsResor_keyBlackDn_png);
}

HvsResor::~HvsResor()
{
    // Last field first.
    keyBlackDn = {};
    keyBlackUp = {};
    keyWhiteDn = {};
    keyWhiteUp = {};
    square = {};
    squareOn = {};
    labelPlate = {};
    editorBackground = {};
    background = {};
    display = {};
    fxSelect = {};
    ledOff = {};
    ledOn = {};
    knobShadow = {};
    knobFx = {};
    knobSmall = {};
    knobLarge = {};

    auto& cache = pictureCache();
    const juce::ScopedLock sl (cache.lock);
    if (--cache.stores == 0)
        cache.pictures.clear();
}

const juce::Image& HvsResor::ledImage (int index) const
{
    return index == 0 ? ledOn : ledOff;
}

const juce::Image& HvsResor::keyImage (int kind, int pressed) const
{
    if (kind == 0)
        return pressed == 0 ? keyWhiteUp : keyWhiteDn;
    return pressed == 0 ? keyBlackUp : keyBlackDn;
}

void HvsResor::loadEditorImages()
{
    knobLarge  = QUOREL_PICTURE (resource_Cont_Images_ravuZiduKnobLg_png);
    knobSmall  = QUOREL_PICTURE (resource_Cont_Images_ravuZiduKnobSm_png);
    knobFx     = QUOREL_PICTURE (resource_Cont_Images_ravuZiduKnobFX_png);
    knobShadow = QUOREL_PICTURE (resource_HvsResor_knobShadow_png);
    ledOn      = QUOREL_PICTURE (resource_Cont_Images_led_kk_h_on_png);
    ledOff     = QUOREL_PICTURE (resource_Cont_Images_led_kk_h_off_png);
    fxSelect   = QUOREL_PICTURE (resource_Cont_Images_fxselImg_png);
    display    = QUOREL_PICTURE (resource_Cont_Images_display_md_png);
    labelPlate = QUOREL_PICTURE (resource_ravo_ImageWHeel_ravLabel_png);
    squareOn   = QUOREL_PICTURE (resource_ravo_ImageWHeel_rav_but_square_on_png);
    square     = QUOREL_PICTURE (resource_ravo_ImageWHeel_rav_but_square_png);
}

juce::Image HvsResor::picture (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    auto& cache = pictureCache();
    const juce::ScopedLock sl (cache.lock);
    // With no store alive there is nobody to share with, and nobody who
    // would release the picture again.
    if (cache.stores == 0)
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);

    auto& slot = cache.pictures[data];
    if (! slot.isValid())
        slot = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    return slot;
}

juce::Image HvsResor::modelTexture (bool neoModel)
{
    return neoModel ? QUOREL_PICTURE (resource_Cont_Images_neoBack_png)
                    : QUOREL_PICTURE (resource_Cont_Images_kkBack_png);
}

juce::Image HvsResor::tiledBackground (const juce::Image& texture, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    // The tile is copied out first, so a texture smaller than the tile's
    // square leaves the rest of the tile clear rather than reading outside it.
    juce::Image tile (juce::Image::ARGB, tileSize, tileSize, true);
    {
        juce::Graphics g (tile);
        g.drawImageAt (texture, 0, -tileTop);
    }

    // Whole-pixel copies at integer positions: the last row and column are
    // cut by the image's edge, nothing is resampled.
    juce::Image result (juce::Image::ARGB, width, height, true);
    juce::Graphics g (result);
    for (int x = 0; x < width; x += tileSize)
        for (int y = 0; y < height; y += tileSize)
            g.drawImageAt (tile, x, y);
    return result;
}

#undef QUOREL_PICTURE
