// The embedded pictures and the shared image store: every picture decodes at
// the size its widget draws it from, the frame layouts the widgets cut hold,
// and the window backgrounds are tiled, never stretched.

#include <gtest/gtest.h>
#include "QuorelResources.h"
#include "controls/HvsResor.h"
#include "controls/HvsResorPicture.h"
#include "controls/HvsResorPrefetch.h"

#include <cmath>
#include <map>

namespace
{
struct PictureSize { const char* symbol; int width, height; };

// Sizes as the drawing widgets read them.
const PictureSize expectedSizes[] = {
    { "resource_Cont_Images_ravuZiduKnobLg_png", 10613, 159 },
    { "resource_Cont_Images_ravuZiduKnobSm_png", 4654, 111 },
    { "resource_Cont_Images_ravuZiduKnobFX_png", 1244, 200 },
    { "resource_HvsResor_knobShadow_png", 110, 110 },
    { "resource_Cont_Images_led_kk_h_on_png", 74, 29 },
    { "resource_Cont_Images_led_kk_h_off_png", 74, 29 },
    { "resource_Cont_Images_fxselImg_png", 80, 110 },
    { "resource_Cont_Images_display_md_png", 212, 82 },
    { "resource_Cont_Images_kkBack_png", 756, 1008 },
    { "resource_Cont_Images_neoBack_png", 756, 1008 },
    { "resource_HvsResor_kkBackTile_png", 200, 200 },
    { "resource_HvsResor_neoBackTile_png", 200, 200 },
    { "resource_ravo_ImageWHeel_ravLabel_png", 239, 33 },
    { "resource_ravo_ImageWHeel_rav_but_square_on_png", 33, 33 },
    { "resource_ravo_ImageWHeel_rav_but_square_png", 33, 33 },
    { "resource_HvsResor_keyWhiteUp_png", 25, 152 },
    { "resource_HvsResor_keyWhiteDn_png", 25, 152 },
    { "resource_HvsResor_keyBlackUp_png", 16, 100 },
    { "resource_HvsResor_keyBlackDn_png", 16, 100 },
    { "resource_HvBut_button_gray_18_png", 100, 18 },
    { "resource_HvBut_button_gray_20_png", 100, 20 },
    { "resource_HvBut_button_gray_22_png", 100, 22 },
    { "resource_HvsBut_button_gray_16_png", 100, 16 },
    { "resource_HvsBut_button_gray_18_png", 100, 18 },
    { "resource_HvsBut_button_gray_22_png", 100, 22 },
    { "resource_Cont_Images_led_kk_v_on_png", 54, 100 },
    { "resource_Cont_Images_led_kk_v_off_png", 54, 100 },
    { "resource_LibBut_body_png", 200, 48 },
    { "resource_LibBut_cap_png", 10, 48 },
    { "resource_Check_But_ch_on_png", 20, 11 },
    { "resource_Check_But_ch_off_png", 20, 11 },
    { "resource_Check_But_ch_dn_png", 20, 11 },
    { "resource_SwitchLED_ledXx_png", 28, 9 },
    { "resource_LCD_Comp_display_lcdx_png", 516, 142 },
    { "resource_HvsGrid_thumb_png", 14, 31 },
    { "resource_LCD_Comp_oLcd_png", 240, 62 },
    { "resource_HorScrollClass_buttSlvL_png", 153, 18 },
    { "resource_CorButton_buttonSlv_png", 50, 14 },
    { "resource_NewJucerComponent_button1414_png", 14, 14 },
    { "resource_WinMovCan_buttonsOff_mac_png", 53, 17 },
    { "resource_WinMovCan_buttonsOn_mac_png", 53, 17 },
    { "resource_KeyBrd_topSide_png", 100, 20 },
    { "resource_KeyBrd_wheelShadow_bevel_png", 81, 206 },
    { "resource_WheelCnt_modWheelfilmstrip_png", 1888, 200 },
    { "resource_OctaveKeyClass_uOct127_png", 269, 18 },
    { "resource_VelIndClass_lab_png", 27, 13 },
    { "resource_HvsResor_env_frame_png", 690, 208 },
    { "resource_ZoneKeyClass_uOct127_png", 269, 18 },
    { "resource_ZoneKeyClass_uOct127drk_png", 269, 18 },
    { "resource_RateSlider_rateSlider_up_png", 200, 18 },
    { "resource_RateSlider_rateSlider_dn_png", 200, 18 },
    { "resource_Global_Container_bigX_png", 30, 30 },
    { "resource_AppBar_ravuZidu_logo_200_png", 200, 67 },
    { "resource_BankComp_g_top_png", 594, 30 },
    { "resource_BankComp_g_bottom_png", 594, 30 },
    { "resource_BankComp_g_left_png", 14, 2 },
    { "resource_BankComp_g_right_png", 14, 2 },
    { "resource_HvsFile_listBack_png", 246, 360 },
    { "resource_HvsFile_listSide_png", 29, 360 },
    { "resource_HvsFile_listThumb_png", 36, 43 },
    { "resource_NewJucerComponent_liveGrd_png", 280, 3 },
    { "resource_AboutPanel_splash_screen_png", 733, 363 },
    { "resource_AboutPanel_halvaneLogo_png", 389, 162 },
};

juce::Image embedded (const char* symbol)
{
    int size = 0;
    const char* data = QuorelResources::getNamedResource (symbol, size);
    return data != nullptr ? HvsResor::picture (data, size) : juce::Image();
}

bool isPicture (const juce::String& symbol)
{
    return symbol.startsWith ("resource_") && symbol.endsWith ("_png");
}

float meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            sum += c.getPerceivedBrightness() * c.getFloatAlpha();
        }
    return (float) (sum / (double) area.getWidth() / (double) area.getHeight());
}

bool areasDiffer (const juce::Image& image, juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (image.getPixelAt (a.getX() + x, a.getY() + y) != image.getPixelAt (b.getX() + x, b.getY() + y))
                return true;
    return false;
}

int pixelsDiffering (const juce::Image& a, juce::Point<int> aOrigin, const juce::Image& b, juce::Rectangle<int> area)
{
    int wrong = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            if (a.getPixelAt (aOrigin.x + x, aOrigin.y + y) != b.getPixelAt (area.getX() + x, area.getY() + y))
                ++wrong;
    return wrong;
}

juce::Image drawnCopy (const juce::Image& picture)
{
    juce::Image copy (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    juce::Graphics g (copy);
    g.drawImageAt (picture, 0, 0);
    return copy;
}

bool columnClear (const juce::Image& image, int x)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() != 0)
            return false;
    return true;
}

// A texture whose every pixel tells where it came from.
juce::Image coordinateTexture (int width, int height)
{
    juce::Image texture (juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x & 255), (juce::uint8) (y & 255),
                                                    (juce::uint8) (((x >> 8) << 4) | (y >> 8)), (juce::uint8) 255));
    return texture;
}
} // namespace

TEST (ImagesEmbedded, EveryPictureDecodesAtItsSize)
{
    for (const auto& expected : expectedSizes)
    {
        const auto image = embedded (expected.symbol);
        ASSERT_TRUE (image.isValid()) << expected.symbol;
        EXPECT_EQ (image.getWidth(), expected.width) << expected.symbol;
        EXPECT_EQ (image.getHeight(), expected.height) << expected.symbol;
    }
}

TEST (ImagesEmbedded, EveryEmbeddedPictureHasAKnownSize)
{
    std::map<juce::String, bool> known;
    for (const auto& expected : expectedSizes)
        known[expected.symbol] = true;

    int pictures = 0;
    for (int i = 0; i < QuorelResources::namedResourceListSize; ++i)
    {
        const juce::String symbol (QuorelResources::namedResourceList[i]);
        if (! isPicture (symbol))
            continue;
        ++pictures;
        EXPECT_TRUE (known.count (symbol) == 1) << symbol << " is embedded but its size is not checked";
    }
    EXPECT_EQ (pictures, (int) std::size (expectedSizes));
}

TEST (ImagesStore, ConstructionLoadsTheKeysOnly)
{
    HvsResor store;
    EXPECT_EQ (store.keyWhiteUp.getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
    EXPECT_EQ (store.keyWhiteDn.getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
    EXPECT_EQ (store.keyBlackUp.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));
    EXPECT_EQ (store.keyBlackDn.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));

    for (auto* field : { &store.knobLarge, &store.knobSmall, &store.knobFx, &store.knobShadow, &store.ledOn, &store.ledOff,
                         &store.fxSelect, &store.display, &store.background, &store.editorBackground, &store.labelPlate,
                         &store.squareOn, &store.square })
        EXPECT_FALSE (field->isValid());

    // Index order of the two addressed groups.
    EXPECT_EQ (&store.keyImage (0, 0), &store.keyWhiteUp);
    EXPECT_EQ (&store.keyImage (0, 1), &store.keyWhiteDn);
    EXPECT_EQ (&store.keyImage (1, 0), &store.keyBlackUp);
    EXPECT_EQ (&store.keyImage (1, 1), &store.keyBlackDn);
    EXPECT_EQ (&store.ledImage (0), &store.ledOn);
    EXPECT_EQ (&store.ledImage (1), &store.ledOff);
    EXPECT_EQ (&store.panelBackground, &store.background);
}

TEST (ImagesStore, EditorPicturesAreSharedBetweenStoresAndRebuilds)
{
    HvsResor first, second;
    first.loadEditorImages();
    const auto firstPixels = first.knobSmall.getPixelData();

    // The main window built again, and a second processor's store.
    first.loadEditorImages();
    second.loadEditorImages();

    const std::pair<juce::Image*, juce::Rectangle<int>> filled[] = {
        { &first.knobLarge, { 10613, 159 } }, { &first.knobSmall, { 4654, 111 } }, { &first.knobFx, { 1244, 200 } },
        { &first.knobShadow, { 110, 110 } }, { &first.ledOn, { 74, 29 } }, { &first.ledOff, { 74, 29 } },
        { &first.fxSelect, { 80, 110 } }, { &first.display, { 212, 82 } }, { &first.labelPlate, { 239, 33 } },
        { &first.squareOn, { 33, 33 } }, { &first.square, { 33, 33 } },
    };
    for (auto& [image, size] : filled)
        EXPECT_EQ (image->getBounds(), size);

    EXPECT_EQ (first.knobSmall.getPixelData(), firstPixels);
    EXPECT_EQ (second.knobSmall.getPixelData(), firstPixels);
    EXPECT_EQ (second.keyWhiteUp.getPixelData(), first.keyWhiteUp.getPixelData());
    EXPECT_FALSE (first.background.isValid()); // the window's to make
}

TEST (ImagesStore, BackgroundIsTheTileRepeatedAndCutPixelForPixel)
{
    const auto texture = coordinateTexture (756, 1008);
    const juce::Rectangle<int> sizes[] = { { 200, 200 }, { 517, 203 }, { 1, 1 }, { 199, 401 }, { 1000, 630 } };
    for (const auto& size : sizes)
    {
        const auto background = HvsResor::tiledBackground (texture, size.getWidth(), size.getHeight());
        ASSERT_EQ (background.getBounds(), size);
        EXPECT_EQ (background.getFormat(), juce::Image::ARGB);
        int wrong = 0;
        for (int y = 0; y < size.getHeight(); ++y)
            for (int x = 0; x < size.getWidth(); ++x)
                if (background.getPixelAt (x, y) != texture.getPixelAt (x % 200, 300 + y % 200))
                    ++wrong;
        EXPECT_EQ (wrong, 0) << size.toString();
    }
}

TEST (ImagesStore, BackgroundOfNoSizeOrFromAShortTextureStaysSafe)
{
    const auto texture = coordinateTexture (756, 1008);
    EXPECT_FALSE (HvsResor::tiledBackground (texture, 0, 100).isValid());
    EXPECT_FALSE (HvsResor::tiledBackground (texture, 100, -1).isValid());

    // A texture that does not reach the tile's far corner leaves that part clear.
    const auto shortTexture = coordinateTexture (120, 350);
    const auto background = HvsResor::tiledBackground (shortTexture, 300, 250);
    EXPECT_EQ (background.getPixelAt (50, 10), shortTexture.getPixelAt (50, 310));
    EXPECT_EQ (background.getPixelAt (150, 10).getAlpha(), 0);
    EXPECT_EQ (background.getPixelAt (50, 60).getAlpha(), 0);
    EXPECT_EQ (background.getPixelAt (250, 210), shortTexture.getPixelAt (50, 310));

    // No texture at all (a picture that did not decode) gives a clear background.
    const auto none = HvsResor::tiledBackground ({}, 30, 30);
    ASSERT_TRUE (none.isValid());
    EXPECT_EQ (none.getPixelAt (15, 15).getAlpha(), 0);
}

TEST (ImagesStore, ModelTexturesTileWithoutSeams)
{
    const auto ravu = HvsResor::modelTexture (false), neo = HvsResor::modelTexture (true);
    ASSERT_EQ (ravu.getBounds(), juce::Rectangle<int> (756, 1008));
    ASSERT_EQ (neo.getBounds(), juce::Rectangle<int> (756, 1008));
    // Two tints: the RavuZIDU's warm, the DediROVE ZOV's cool.
    auto warmth = [] (const juce::Image& image)
    {
        const auto c = image.getPixelAt (100, 400);
        return (int) c.getRed() - (int) c.getBlue();
    };
    EXPECT_GT (warmth (ravu), 0);
    EXPECT_LT (warmth (neo), 0);

    for (const auto* texture : { &ravu, &neo })
    {
        const auto tile = texture->getClippedImage ({ 0, 300, 200, 200 });
        auto difference = [&] (juce::Point<int> a, juce::Point<int> b)
        {
            const auto p = tile.getPixelAt (a.x, a.y), q = tile.getPixelAt (b.x, b.y);
            return std::abs ((int) p.getRed() - q.getRed()) + std::abs ((int) p.getGreen() - q.getGreen())
                 + std::abs ((int) p.getBlue() - q.getBlue());
        };
        // Across the wrap (last column to first, last row to first) the step
        // must be no larger than between neighbours inside the tile, in the
        // same direction (the metal is brushed along x).
        double insideX = 0, insideY = 0, acrossX = 0, acrossY = 0;
        for (int i = 0; i < 200; ++i)
        {
            for (int at : { 49, 99, 149 })
            {
                insideX += difference ({ at, i }, { at + 1, i });
                insideY += difference ({ i, at }, { i, at + 1 });
            }
            acrossX += difference ({ 199, i }, { 0, i });
            acrossY += difference ({ i, 199 }, { i, 0 });
        }
        insideX /= 600.0;
        insideY /= 600.0;
        acrossX /= 200.0;
        acrossY /= 200.0;
        EXPECT_LE (acrossX, insideX * 1.5 + 1.0);
        EXPECT_LE (acrossY, insideY * 1.5 + 1.0);
    }
}

TEST (ImagesEmbedded, FilmstripFramesSitInTheirCells)
{
    struct Strip { const char* symbol; int frames, pitch, cell, centreY; };
    const Strip strips[] = {
        { "resource_Cont_Images_ravuZiduKnobSm_png", 55, 75, 76, 38 },
        { "resource_Cont_Images_ravuZiduKnobLg_png", 55, 192, 159, 79 },
        { "resource_Cont_Images_ravuZiduKnobFX_png", 6, 200, 200, 100 },
        { "resource_WheelCnt_modWheelfilmstrip_png", 35, 54, 55, 100 },
    };
    for (const auto& s : strips)
    {
        const auto image = embedded (s.symbol);
        ASSERT_TRUE (image.isValid()) << s.symbol;
        for (int k = 0; k < s.frames; ++k)
        {
            const int x = s.pitch * k;
            EXPECT_EQ (image.getPixelAt (x + s.cell / 2, s.centreY).getAlpha(), 255) << s.symbol << " frame " << k;
            if (k + 1 < s.frames)
            {
                EXPECT_TRUE (areasDiffer (image, { x, 0, s.pitch, image.getHeight() }, { x + s.pitch, 0, s.pitch, image.getHeight() }))
                    << s.symbol << " frames " << k << " and " << k + 1 << " look the same";
                // Cells overlap where the cell is wider than the pitch: that column stays clear.
                if (s.cell > s.pitch)
                {
                    EXPECT_TRUE (columnClear (image, x + s.pitch)) << s.symbol << " frame " << k << " bleeds into the next";
                }
            }
        }
    }
}

TEST (ImagesEmbedded, LitAndPressedStatesAreTellable)
{
    // Lit lamps are brighter than dark ones, pressed keys darker than released.
    const std::pair<const char*, const char*> brighterThan[] = {
        { "resource_Cont_Images_led_kk_h_on_png", "resource_Cont_Images_led_kk_h_off_png" },
        { "resource_Cont_Images_led_kk_v_on_png", "resource_Cont_Images_led_kk_v_off_png" },
        { "resource_ravo_ImageWHeel_rav_but_square_on_png", "resource_ravo_ImageWHeel_rav_but_square_png" },
        { "resource_Check_But_ch_on_png", "resource_Check_But_ch_off_png" },
        { "resource_WinMovCan_buttonsOn_mac_png", "resource_WinMovCan_buttonsOff_mac_png" },
        { "resource_HvsResor_keyWhiteUp_png", "resource_HvsResor_keyWhiteDn_png" },
        { "resource_ZoneKeyClass_uOct127_png", "resource_ZoneKeyClass_uOct127drk_png" },
    };
    for (auto& [lit, dark] : brighterThan)
    {
        const auto a = embedded (lit), b = embedded (dark);
        EXPECT_GT (meanLuminance (a, a.getBounds()), meanLuminance (b, b.getBounds()) + 0.01f) << lit << " / " << dark;
    }

    // Black keys: the pressed key shows less of its lit front bevel.
    const auto black = embedded ("resource_HvsResor_keyBlackUp_png"), blackDown = embedded ("resource_HvsResor_keyBlackDn_png");
    EXPECT_GT (meanLuminance (black, { 0, 86, 16, 8 }), meanLuminance (blackDown, { 0, 86, 16, 8 }) + 0.05f);

    // Two-lamp pictures: the effect switch's four frames (A is bit 0, the left
    // lamp) and the LED switch's dark and lit frames.
    const auto fx = embedded ("resource_Cont_Images_fxselImg_png");
    auto lampLevel = [&] (int frame, bool right) { return meanLuminance (fx, { right ? 53 : 3, 28 * frame + 4, 24, 18 }); };
    for (int frame = 0; frame < 4; ++frame)
        for (int lamp = 0; lamp < 2; ++lamp)
        {
            const bool lit = (frame >> lamp) & 1;
            const float level = lampLevel (frame, lamp == 1), darkLevel = lampLevel (0, lamp == 1);
            if (lit)
            {
                EXPECT_GT (level, darkLevel + 0.1f) << "frame " << frame << " lamp " << lamp;
            }
            else
            {
                EXPECT_NEAR (level, darkLevel, 0.01f) << "frame " << frame << " lamp " << lamp;
            }
        }
    const auto led = embedded ("resource_SwitchLED_ledXx_png");
    EXPECT_GT (meanLuminance (led, { 15, 0, 13, 9 }), meanLuminance (led, { 0, 0, 13, 9 }) + 0.1f);
}

TEST (ImagesStore, PicturesAreReleasedWithTheLastStore)
{
    // The module may unload right after its last processor: nothing of the
    // pictures may be left for static destruction, and no cache timer runs.
    juce::Image kept;
    {
        auto first = std::make_unique<HvsResor>();
        HvsResor second;
        kept = second.keyWhiteUp;
        EXPECT_EQ (first->keyWhiteUp.getPixelData(), kept.getPixelData());
        first.reset();
        // One store still holds the shared copy: the cache, the store and us.
        EXPECT_EQ (kept.getPixelData()->getReferenceCount(), 3);
    }
    EXPECT_EQ (kept.getPixelData()->getReferenceCount(), 1);

    // With no store alive a picture still decodes, but is not kept.
    const auto lone = embedded ("resource_HvsResor_keyBlackUp_png");
    EXPECT_EQ (lone.getPixelData()->getReferenceCount(), 1);
}

// A picture is decoded when something first draws it, not when a window
// loads it: the large knob strip, which no control draws, costs nothing.
TEST (ImagesStore, PicturesDecodeWhenFirstDrawn)
{
    HvsResor store;
    store.loadEditorImages();
    ASSERT_EQ (store.knobLarge.getBounds(), juce::Rectangle<int> (10613, 159));
    EXPECT_FALSE (HvsResorPicture::isDecoded (store.knobLarge));
    EXPECT_FALSE (HvsResorPicture::isDecoded (store.knobFx));

    const auto drawn = drawnCopy (store.knobFx);
    EXPECT_TRUE (HvsResorPicture::isDecoded (store.knobFx));
    EXPECT_FALSE (HvsResorPicture::isDecoded (store.knobLarge));
    const auto direct = juce::ImageFileFormat::loadFrom (QuorelResources::resource_Cont_Images_ravuZiduKnobFX_png,
                                                        QuorelResources::resource_Cont_Images_ravuZiduKnobFX_pngSize);
    EXPECT_EQ (store.knobFx.getFormat(), direct.getFormat());
    EXPECT_EQ (pixelsDiffering (drawn, {}, drawnCopy (direct), direct.getBounds()), 0);
}

// Data that is not a PNG, or cut before its header ends, gives an empty
// picture, which draws nothing; a whole one keeps its header's size.
TEST (ImagesStore, APictureThatIsNoPngIsEmpty)
{
    const auto* png = static_cast<const char*> (QuorelResources::resource_HvsResor_knobShadow_png);
    const juce::String garbage ("not a picture at all, but long enough to be read as one");
    struct Case { const char* what; const void* data; size_t size; bool valid; };
    const Case cases[] = {
        { "garbage", garbage.toRawUTF8(), (size_t) garbage.length(), false },
        { "cut inside the header", png, 20, false },
        { "no data", nullptr, 0, false },
        { "whole", png, (size_t) QuorelResources::resource_HvsResor_knobShadow_pngSize, true },
    };
    for (const auto& c : cases)
    {
        const auto picture = HvsResorPicture::lazy (c.data, c.size);
        EXPECT_EQ (picture.isValid(), c.valid) << c.what;
        if (c.valid)
        {
            EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (110, 110)) << c.what;
        }
    }
}

// A store decodes nothing when it is made (hosts make instances they never
// open); an editor on its way decodes what its first paint shows, on threads
// of their own, and nothing else.
TEST (ImagesStore, NothingIsDecodedUntilAnEditorIsOnItsWay)
{
    HvsResor store;
    HvsResorPrefetch::waitUntilIdle();
    for (const auto& picture : HvsResor::firstPaintPictures())
        EXPECT_FALSE (HvsResorPicture::isDecoded (picture)) << picture.getWidth() << " x " << picture.getHeight();

    HvsResor::prefetchFirstPaint();
    HvsResorPrefetch::waitUntilIdle();
    for (const auto& picture : HvsResor::firstPaintPictures())
        EXPECT_TRUE (HvsResorPicture::isDecoded (picture)) << picture.getWidth() << " x " << picture.getHeight();

    store.loadEditorImages();
    EXPECT_TRUE (HvsResorPicture::isDecoded (store.knobSmall));
    EXPECT_FALSE (HvsResorPicture::isDecoded (store.knobLarge));
}

// A picture made for a size is made once for every store that asks for it
// by the same name and size, and only when first drawn; it goes when no
// store holds it.
TEST (ImagesStore, APictureMadeForASizeIsKeptOncePerModule)
{
    int made = 0;
    auto make = [&made]
    {
        ++made;
        return juce::Image (juce::Image::ARGB, 300, 200, true);
    };
    HvsResor first, second;
    first.background = HvsResor::sizedPicture ("background", 300, 200, make);
    second.background = HvsResor::sizedPicture ("background", 300, 200, make);
    EXPECT_EQ (first.background.getPixelData(), second.background.getPixelData());
    EXPECT_EQ (made, 0);
    EXPECT_EQ (first.background.getPixelAt (10, 10), juce::Colour());
    EXPECT_EQ (made, 1);

    // Another size or another picture is a picture of its own.
    const auto wider = HvsResor::sizedPicture ("background", 301, 200, make);
    const auto other = HvsResor::sizedPicture ("editor background", 300, 200, make);
    EXPECT_NE (wider.getPixelData(), first.background.getPixelData());
    EXPECT_NE (other.getPixelData(), first.background.getPixelData());

    // Once no store holds it, it is gone: asked for again, it is made anew.
    first.background = {};
    second.background = {};
    const auto again = HvsResor::sizedPicture ("background", 300, 200, make);
    EXPECT_EQ (again.getPixelAt (10, 10), juce::Colour());
    EXPECT_EQ (made, 2);
}

// The window tiles the model's background from its own embedded tile,
// which is the texture's square at (0, 300) pixel for pixel.
TEST (ImagesStore, ModelTileIsTheTexturesSquare)
{
    for (bool neo : { false, true })
    {
        const auto tile = HvsResor::modelTile (neo), texture = HvsResor::modelTexture (neo);
        ASSERT_EQ (tile.getBounds(), juce::Rectangle<int> (200, 200));
        EXPECT_EQ (pixelsDiffering (tile, {}, texture, { 0, 300, 200, 200 }), 0) << (neo ? "neo" : "ravu");

        const auto fromTile = HvsResor::modelBackground (neo, 517, 403);
        const auto fromTexture = HvsResor::tiledBackground (texture, 517, 403);
        EXPECT_EQ (pixelsDiffering (fromTile, {}, fromTexture, fromTexture.getBounds()), 0) << (neo ? "neo" : "ravu");
    }
}
