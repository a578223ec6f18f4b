#include "controls/HvsResor.h"
#include "QuorelResources.h"
#include "controls/HvsResorPicture.h"
#include "controls/HvsResorPrefetch.h"

#include <cstring>
#include <map>
#include <tuple>

#define QUOREL_PICTURE(symbol) HvsResor::picture (QuorelResources::symbol, QuorelResources::symbol##Size)

namespace
{
// Pictures by their embedded data, shared by every store alive in the
// process, so a second processor or a rebuilt window decodes nothing again.
// Each is decoded when first drawn (HvsResorPicture), so a picture no window
// shows costs neither time nor memory. JUCE's image cache would share them
// too, but its purge timer lives until the module unloads and is then
// destroyed off the message thread; this one holds nothing once the last
// store is gone, and runs no timer.
struct PictureCache
{
    juce::CriticalSection lock;
    std::map<const void*, juce::Image> pictures;
    // Pictures made for a size, by name, width and height: kept while a
    // store holds them.
    std::map<std::tuple<juce::String, int, int>, juce::Image> sized;
    int stores = 0;

    // Drops the sized pictures that no store holds any more (the cache's
    // own handle is the only one left). Under the lock.
    void dropUnheldSized()
    {
        for (auto it = sized.begin(); it != sized.end();)
            it = it->second.getPixelData()->getReferenceCount() <= 1 ? sized.erase (it) : std::next (it);
    }
};

PictureCache& pictureCache()
{
    static PictureCache cache;
    return cache;
}
} // namespace

// What the editor window's first paint shows, in about the order it needs
// them: decoded ahead, off the message thread, once an editor is on its way
// (two threads take them in turn, so the knob strip, the largest, decodes
// beside the others while the window builds itself). The rest (the large
// knob strip nothing draws, the effect knob and the envelope frame further
// along the panel, the wheels of the keyboard panel) waits until something
// draws it.
std::vector<juce::Image> HvsResor::firstPaintPictures()
{
    return {
        QUOREL_PICTURE (resource_HvsResor_kkBackTile_png),
        QUOREL_PICTURE (resource_Cont_Images_ravuZiduKnobSm_png),
        QUOREL_PICTURE (resource_HvsResor_neoBackTile_png),
        QUOREL_PICTURE (resource_LCD_Comp_display_lcdx_png),
        QUOREL_PICTURE (resource_AppBar_ravuZidu_logo_200_png),
        QUOREL_PICTURE (resource_HvsResor_knobShadow_png),
        QUOREL_PICTURE (resource_ravo_ImageWHeel_ravLabel_png),
        QUOREL_PICTURE (resource_Cont_Images_display_md_png),
        QUOREL_PICTURE (resource_Cont_Images_led_kk_h_on_png),
        QUOREL_PICTURE (resource_Cont_Images_led_kk_h_off_png),
        QUOREL_PICTURE (resource_AboutPanel_splash_screen_png),
    };
}

void HvsResor::prefetchFirstPaint()
{
    std::vector<juce::Image> waiting;
    for (auto& picture : firstPaintPictures())
        if (! HvsResorPicture::isDecoded (picture))
            waiting.push_back (std::move (picture));
    if (! waiting.empty())
        HvsResorPrefetch::decode (std::move (waiting));
}

void HvsResor::prefetchBackground() const
{
    if (background.isValid() && ! HvsResorPicture::isDecoded (background))
        HvsResorPrefetch::decode ({ background });
}

HvsResor::HvsResor()
{
    // Nothing is decoded here: a host makes and destroys instances to scan
    // or validate them, and most never open an editor.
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
    {
        HvsResorPrefetch::cancel();
        cache.pictures.clear();
        cache.sized.clear();
    }
    else
        cache.dropUnheldSized();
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
        return HvsResorPicture::lazy (data, (size_t) size);

    auto& slot = cache.pictures[data];
    if (! slot.isValid())
        slot = HvsResorPicture::lazy (data, (size_t) size);
    return slot;
}

juce::Image HvsResor::sizedPicture (const juce::String& name, int width, int height, std::function<juce::Image()> make)
{
    if (width <= 0 || height <= 0)
        return {};

    auto& cache = pictureCache();
    const juce::ScopedLock sl (cache.lock);
    if (cache.stores == 0)
        return HvsResorPicture::deferred (juce::Image::ARGB, width, height, std::move (make));

    cache.dropUnheldSized();
    auto& slot = cache.sized[std::make_tuple (name, width, height)];
    if (! slot.isValid())
        slot = HvsResorPicture::deferred (juce::Image::ARGB, width, height, std::move (make));
    return slot;
}

juce::Image HvsResor::modelTexture (bool neoModel)
{
    return neoModel ? QUOREL_PICTURE (resource_Cont_Images_neoBack_png)
                    : QUOREL_PICTURE (resource_Cont_Images_kkBack_png);
}

juce::Image HvsResor::modelTile (bool neoModel)
{
    // The tile is embedded as a picture of its own, cut from the texture by
    // the art generator (a test holds the two equal): a window's first paint
    // decodes 200 x 200 pixels instead of the whole 756 x 1008 texture.
    return neoModel ? QUOREL_PICTURE (resource_HvsResor_neoBackTile_png)
                    : QUOREL_PICTURE (resource_HvsResor_kkBackTile_png);
}

juce::Image HvsResor::modelBackground (bool neoModel, int width, int height)
{
    return tiled (modelTile (neoModel), width, height);
}

juce::Image HvsResor::tileOf (const juce::Image& texture)
{
    // The tile is copied out first, so a texture smaller than the tile's
    // square leaves the rest of the tile clear rather than reading outside it.
    juce::Image tile (juce::Image::ARGB, tileSize, tileSize, true);
    juce::Graphics g (tile);
    g.drawImageAt (texture, 0, -tileTop);
    return tile;
}

juce::Image HvsResor::tiledBackground (const juce::Image& texture, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return tiled (tileOf (texture), width, height);
}

juce::Image HvsResor::tiled (const juce::Image& tile, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    // Whole-pixel copies at integer positions: the last row and column are
    // cut by the image's edge, nothing is resampled. Row by row from an ARGB
    // copy of the tile, every pixel written once: a window's background is
    // megabytes, and drawing the tile through a graphics context converted
    // and blended each pixel.
    const juce::Image square = tile.convertedToFormat (juce::Image::ARGB);
    const int tileWidth = juce::jmin (tileSize, square.getWidth()), tileHeight = juce::jmin (tileSize, square.getHeight());
    juce::Image result (juce::Image::ARGB, width, height, tileWidth < tileSize || tileHeight < tileSize);
    if (tileWidth <= 0 || tileHeight <= 0)
        return result;

    const juce::Image::BitmapData from (square, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        if (y % tileSize >= tileHeight)
            continue;
        const auto* source = from.getLinePointer (y % tileSize);
        auto* row = to.getLinePointer (y);
        for (int x = 0; x < width; x += tileSize)
            std::memcpy (row + (size_t) x * (size_t) to.pixelStride, source,
                         (size_t) juce::jmin (tileWidth, width - x) * (size_t) to.pixelStride);
    }
    return result;
}

#undef QUOREL_PICTURE
