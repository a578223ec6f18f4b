/*
 * Lists the pictures to be generated, each row joining a file name, a width, a height and the
 * function that paints it. The rows are plain data: nothing is painted while the list is built,
 * and a painter runs when a user of the list calls it with an image. Adding a picture therefore
 * takes one row here and a function that accepts a juce::Image by reference. The file name, the
 * size and the painter's own coordinates have to agree, and nothing in the list checks that they
 * do.
 */
#include "ArtPictures.h"

// Sizes and frame layouts are the ones the drawing widgets read; a picture
// of another size would be cut or stretched on screen.
const std::vector<ArtPicture>& artPictures()
{
    // Width comes before height, in pixels, so the about card's 733, 363 is a wide picture.
    // Several rows may name one painter: greyPlate serves heights of 16, 18, 20 and 22, and a
    // height fixed inside it would suit just one of them. Other painters lean on their row's
    // numbers: barLogo draws its plate 198 by 65 at (1, 1), which leaves a one-pixel margin in 200
    // by 67 but would not grow with a wider row. Take care with names that differ by a single
    // letter, such as the HvBut and HvsBut buttons; they are separate files, even where the size
    // is the same.
    static const std::vector<ArtPicture> pictures {
        // The shared image store.
        { "resource_Cont_Images_ravuZiduKnobLg.png",         10613, 159, ArtKnobs::knobLarge },
        { "resource_Cont_Images_ravuZiduKnobSm.png",          4654, 111, ArtKnobs::knobSmall },
        { "resource_Cont_Images_ravuZiduKnobFX.png",          1244, 200, ArtKnobs::knobFx },
        { "resource_HvsResor_knobShadow.png",                   110, 110, ArtKnobs::knobShadow },
        { "resource_Cont_Images_led_kk_h_on.png",                74,  29, ArtPlates::ledHorizontalOn },
        { "resource_Cont_Images_led_kk_h_off.png",               74,  29, ArtPlates::ledHorizontalOff },
        { "resource_Cont_Images_fxselImg.png",                   80, 110, ArtPlates::fxSelect },
        { "resource_Cont_Images_display_md.png",                212,  82, ArtPlates::valueDisplay },
        { "resource_Cont_Images_kkBack.png",                    756, 1008, ArtPanels::ravuZiduTexture },
        { "resource_Cont_Images_neoBack.png",                   756, 1008, ArtPanels::neoTexture },
        { "resource_HvsResor_kkBackTile.png",                   200,  200, ArtPanels::ravuZiduTile },
        { "resource_HvsResor_neoBackTile.png",                  200,  200, ArtPanels::neoTile },
        { "resource_ravo_ImageWHeel_ravLabel.png",              239,  33, ArtPlates::labelPlate },
        { "resource_ravo_ImageWHeel_rav_but_square_on.png",      33,  33, ArtPlates::squareOn },
        { "resource_ravo_ImageWHeel_rav_but_square.png",         33,  33, ArtPlates::squareOff },
        { "resource_HvsResor_keyWhiteUp.png",                    25, 152, ArtKeyboard::whiteKeyUp },
        { "resource_HvsResor_keyWhiteDn.png",                    25, 152, ArtKeyboard::whiteKeyDown },
        { "resource_HvsResor_keyBlackUp.png",                    16, 100, ArtKeyboard::blackKeyUp },
        { "resource_HvsResor_keyBlackDn.png",                    16, 100, ArtKeyboard::blackKeyDown },

        // Command and text buttons.
        { "resource_HvBut_button_gray_18.png",                  100,  18, ArtPlates::greyPlate },
        { "resource_HvBut_button_gray_20.png",                  100,  20, ArtPlates::greyPlate },
        { "resource_HvBut_button_gray_22.png",                  100,  22, ArtPlates::greyPlate },
        { "resource_HvsBut_button_gray_16.png",                 100,  16, ArtPlates::greyPlate },
        { "resource_HvsBut_button_gray_18.png",                 100,  18, ArtPlates::greyPlate },
        { "resource_HvsBut_button_gray_22.png",                 100,  22, ArtPlates::greyPlate },
        { "resource_Cont_Images_led_kk_v_on.png",                54, 100, ArtPlates::ledVerticalOn },
        { "resource_Cont_Images_led_kk_v_off.png",               54, 100, ArtPlates::ledVerticalOff },

        // Image button, check box, LED switch.
        { "resource_LibBut_body.png",                           200,  48, ArtPlates::imageButtonBody },
        { "resource_LibBut_cap.png",                             10,  48, ArtPlates::imageButtonCap },
        { "resource_Check_But_ch_on.png",                        20,  11, ArtPlates::checkOn },
        { "resource_Check_But_ch_off.png",                       20,  11, ArtPlates::checkOff },
        { "resource_Check_But_ch_dn.png",                        20,  11, ArtPlates::checkDown },
        { "resource_SwitchLED_ledXx.png",                        28,   9, ArtPlates::switchLed },

        // Program display, grid and the oscillator list.
        { "resource_LCD_Comp_display_lcdx.png",                 516, 142, ArtPlates::programLcd },
        { "resource_HvsGrid_thumb.png",                          14,  31, ArtFittings::gridThumb },
        { "resource_LCD_Comp_oLcd.png",                         240,  62, ArtPlates::listLcd },

        // Scroll bar, zoom corner, window buttons.
        { "resource_HorScrollClass_buttSlvL.png",               153,  18, ArtFittings::scrollBar },
        { "resource_CorButton_buttonSlv.png",                    50,  14, ArtFittings::zoomCorner },
        { "resource_NewJucerComponent_button1414.png",           14,  14, ArtFittings::zoomCornerSmall },
        { "resource_WinMovCan_buttonsOff_mac.png",               53,  17, ArtFittings::windowButtonsOff },
        { "resource_WinMovCan_buttonsOn_mac.png",                53,  17, ArtFittings::windowButtonsOn },

        // Keyboard panel.
        { "resource_KeyBrd_topSide.png",                        100,  20, ArtKeyboard::topStrip },
        { "resource_KeyBrd_wheelShadow_bevel.png",               81, 206, ArtKeyboard::wheelBevel },
        { "resource_WheelCnt_modWheelfilmstrip.png",           1888, 200, ArtKnobs::modWheel },
        { "resource_OctaveKeyClass_uOct127.png",                269,  18, ArtKeyboard::noteStrip },
        { "resource_VelIndClass_lab.png",                        27,  13, ArtPlates::velocityPlate },

        // Parameter groups.
        { "resource_HvsResor_env_frame.png",                    690, 208, ArtPanels::envelopeFrame },
        { "resource_ZoneKeyClass_uOct127.png",                  269,  18, ArtKeyboard::noteStrip },
        { "resource_ZoneKeyClass_uOct127drk.png",               269,  18, ArtKeyboard::noteStripDark },

        // MIDI settings window.
        { "resource_RateSlider_rateSlider_up.png",              200,  18, ArtFittings::rateSliderUp },
        { "resource_RateSlider_rateSlider_dn.png",              200,  18, ArtFittings::rateSliderDown },
        { "resource_Global_Container_bigX.png",                  30,  30, ArtFittings::closeMark },

        // Application bar and bank panel.
        { "resource_AppBar_ravuZidu_logo_200.png",              200,  67, ArtBrand::barLogo },
        { "resource_BankComp_g_top.png",                        594,  30, ArtPanels::bankFrameTop },
        { "resource_BankComp_g_bottom.png",                     594,  30, ArtPanels::bankFrameBottom },
        { "resource_BankComp_g_left.png",                        14,   2, ArtPanels::bankFrameSide },
        { "resource_BankComp_g_right.png",                       14,   2, ArtPanels::bankFrameSide },

        // Library and plug-in bank lists.
        { "resource_HvsFile_listBack.png",                      246, 360, ArtPanels::listBackground },
        { "resource_HvsFile_listSide.png",                       29, 360, ArtPanels::listSide },
        { "resource_HvsFile_listThumb.png",                      36,  43, ArtFittings::listThumb },
        { "resource_NewJucerComponent_liveGrd.png",             280,   3, ArtPanels::listSeparator },

        // About panel.
        { "resource_AboutPanel_splash_screen.png",              733, 363, ArtBrand::splash },
        { "resource_AboutPanel_halvaneLogo.png",                389, 162, ArtBrand::makerLogo },
    };
    // The list is a local static, so it is built on the first call and later calls return the same
    // object. That also makes it usable from another global's constructor, where a list at
    // namespace scope might not be built yet. Callers get a const reference: they can keep it, or
    // pointers to its rows, until the static is destroyed at program exit, because nothing adds or
    // removes rows after the build and so the storage does not move. The order of the rows is the
    // order in which a loop over the list meets them.
    return pictures;
}
