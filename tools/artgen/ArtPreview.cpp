/*
 * Composes one 1100 x 960 sample scene by painting pictures from the artPictures() table, then
 * cutting, scaling and placing them at fixed coordinates. A request by name runs that picture's
 * painter again, so images used inside loops are fetched into locals beforehand. Small helpers
 * draw captions, knobs and plate buttons, and the main function calls them while working back to
 * front, from the panel tile to the controls, keyboard and lists. All of it goes through one
 * Graphics whose colour, font, clip and opacity carry over between steps, so the order of setting
 * and drawing matters.
 */
#include "ArtPreview.h"
#include "ArtPictures.h"

namespace
{
using juce::Rectangle;

// Linear search by name; callers leave out the ".png" that the table's names carry. An unknown
// name stops at the assertion in a debug build and otherwise yields a null image.
juce::Image picture (const char* name)
{
    for (const auto& p : artPictures())
        if (juce::String (p.name) == juce::String (name) + ".png")
        {
            // Cleared to transparent first, because a painter may cover only part of its picture
            // and the rest must let the panel show through.
            juce::Image image (juce::Image::ARGB, p.width, p.height, true);
            p.paint (image);
            return image;
        }
    jassertfalse;
    return {};
}

// Leaves its colour and font set on the context, so later drawing must not count on earlier
// values. Text too long for the box is shortened with an ellipsis.
void text (juce::Graphics& g, const juce::String& s, Rectangle<int> box, juce::Colour c, float height,
           juce::Justification j = juce::Justification::centred, const char* face = "Calibri", bool bold = false)
{
    g.setColour (c);
    g.setFont (juce::Font (face, height, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (s, box, j, true);
}

// Draws one filmstrip knob at half size in a 65-pixel-wide cell, with the caption above and the
// value below. The caption box reaches 100 pixels past the cell on both sides, so long captions
// stay centred instead of being cut.
void knobControl (juce::Graphics& g, const juce::Image& strip, const juce::Image& shadow, int x, int y, int frame, const juce::String& value, const juce::String& caption)
{
    // Centres the 38-pixel knob in the cell: for x = 20 the knob starts at 20 + 32 - 18 = 34 and
    // spans 34 to 71.
    const int w = 65, x0 = x + w / 2 - 18;
    text (g, caption, { x - 100, y - 22, w + 200, 20 }, juce::Colours::black, 11.0f);
    // The shadow goes first and shares the knob's top left corner; being 55 pixels wide against
    // 38, it shows to the right and below.
    g.drawImage (shadow, x0, y, 55, 55, 0, 0, 110, 110);
    // Frames lie side by side, 75 pixels apart, so frame 14 is cut from source column 1050.
    g.drawImage (strip, x0, y, 38, 38, 75 * frame, 0, 76, 76);
    text (g, value, { x, y + 36, w, 18 }, juce::Colours::black, 11.0f);
}

// Builds a button of any width from the upper half of the plate. The origin moves to the button's
// corner, so the drawing below uses local coordinates until restoreState().
void plateButton (juce::Graphics& g, const juce::Image& plate, Rectangle<int> b, const juce::String& caption, bool pressed)
{
    const int W = b.getWidth(), H = b.getHeight(), half = plate.getHeight() / 2;
    g.saveState();
    g.setOrigin (b.getPosition());
    // Below 100 pixels the plate is cut without horizontal stretching, left end included: a
    // 60-pixel button takes columns 0-59. From 100 up, the ten plain columns 2-11 are stretched
    // over the full width and the left end is then laid on top unscaled.
    if (W < 100)
        g.drawImage (plate, 0, 0, W, H, 0, 0, W, half);
    else
    {
        g.drawImage (plate, 0, 0, W, H, 2, 0, 10, half);
        g.drawImage (plate, 0, 0, 2, H, 0, 0, 2, half);
    }
    // Both branches leave body columns at the right edge, so the real end, columns 98-99, has to
    // be drawn after them.
    g.drawImage (plate, W - 2, 0, 2, H, 98, 0, 2, half);
    // The pressed look is a thin black tint over the finished plate; the caption comes later so
    // that it is not dimmed.
    if (pressed)
    {
        g.setColour (juce::Colour (0x22000000));
        g.fillRect (0, 0, W, H);
    }
    g.setColour (pressed ? juce::Colours::white : juce::Colours::black);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    g.drawText (caption, 0, 0, W, H, juce::Justification::centred, false);
    g.restoreState();
}
} // namespace

// The model flag only picks the panel texture; controls, texts and positions are the same for
// both.
juce::Image artPreview (bool neoModel)
{
    constexpr int W = 1100, H = 960;
    juce::Image scene (juce::Image::ARGB, W, H, true);
    juce::Graphics g (scene);

    // Panel: the 200 x 200 tile at (0, 300), repeated, then the window's darkening gradient.
    const auto texture = picture (neoModel ? "resource_Cont_Images_neoBack" : "resource_Cont_Images_kkBack");
    // The clipped image refers to the texture's pixels, so the repeated drawing below needs no
    // second copy.
    const auto tile = texture.getClippedImage ({ 0, 300, 200, 200 });
    // Six columns by five rows cover the scene; the last column starts at 1000 and is cut off at
    // the right edge.
    for (int x = 0; x < W; x += 200)
        for (int y = 0; y < H; y += 200)
            g.drawImageAt (tile, x, y);
    // The gradient's end point lies far outside the scene, so even the bottom right corner gets
    // only about 40 percent of the way to the dark end colour.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x1ac3c3c3), 40, 232, juce::Colour (0xbb030403), 3000, 1000, false));
    g.fillAll();

    // Application bar: buttons, program display, logo.
    const auto plate16 = picture ("resource_HvsBut_button_gray_16");
    const char* captions[] = { "BANKS", "FILE", "EDIT", "MIDI", "SEND", "RECV", "WRITE", "KEYS", "MODEL", "VIEW" };
    // Ten 60-pixel buttons sit edge to edge from x 40 to 640; index 4 shows the pressed state.
    for (int i = 0; i < 10; ++i)
        plateButton (g, plate16, { 40 + 60 * i, 3, 60, 16 }, captions[i], i == 4);
    const auto lcd = picture ("resource_LCD_Comp_display_lcdx");
    g.drawImage (lcd, 20, 26, 258, 71, 0, 0, 516, 142);
    text (g, "001", { 36, 37, 200, 20 }, juce::Colour (0xffeead4f), 16.0f, juce::Justification::centredLeft, "Arial");
    text (g, "Init Program", { 70, 36, 200, 20 }, juce::Colours::white, 18.0f, juce::Justification::centredLeft, "Arial", true);
    text (g, "Synth Lead", { 20, 54, 236, 20 }, juce::Colour (0xff4f95ee), 14.0f, juce::Justification::centredRight, "Arial");
    text (g, "HALL  CHOR  DIST  ARP  120 BPM", { 50, 73, 220, 14 }, juce::Colour (0xffca9af5), 10.0f, juce::Justification::centredLeft, "Arial");
    g.drawImageAt (picture ("resource_AppBar_ravuZidu_logo_200"), 860, 28);

    // A group row of knobs.
    const auto strip = picture ("resource_Cont_Images_ravuZiduKnobSm");
    const auto shadow = picture ("resource_HvsResor_knobShadow");
    // Sample positions over frames 0 to 54. Values are scaled to 0-127 with integer division, so
    // the labels read 0, 32, 63, 96 and 127.
    const int frames[] = { 0, 14, 27, 41, 54 };
    for (int i = 0; i < 5; ++i)
        knobControl (g, strip, shadow, 20 + 75 * i, 140, frames[i], juce::String (frames[i] * 127 / 54), "CUTOFF");
    text (g, "FILTER", { 20, 104, 400, 20 }, juce::Colours::black, 14.0f, juce::Justification::centredLeft, "Calibri", true);

    // Effect-type box.
    const auto fx = picture ("resource_Cont_Images_ravuZiduKnobFX");
    const int fxX = 420, fxY = 110, x0 = fxX + 47;
    g.drawImage (shadow, x0 + 20, fxY + 30, 90, 90, 0, 0, 110, 110);
    // The factor 1 selects the second 200-pixel frame, drawn at half size over the shadow.
    g.drawImage (fx, x0, fxY + 20, 100, 100, 200 * 1, 0, 200, 200);
    // Offsets are relative to the box corner (fxX, fxY). Left-hand labels are right-justified and
    // right-hand ones left-justified, so both kinds keep their inner edge next to the knob
    // whatever the text length.
    struct Place { int x, y; bool left; const char* name; };
    const Place places[] = { { -44, 42, true, "DECIMATOR" }, { -36, 100, true, "DISTORTION" }, { -36, 4, true, "RING MOD" },
                             { 126, 100, false, "TONE" }, { 122, 4, false, "EP. AMP" }, { 134, 42, false, "GT. AMP" } };
    for (auto& p : places)
        text (g, p.name, { fxX + p.x, fxY + p.y, 100, 20 }, juce::Colours::black, 10.0f,
              p.left ? juce::Justification::centredRight : juce::Justification::centredLeft);

    // Switches, effect switches, step cells, selectors and value menus.
    const auto ledOn = picture ("resource_Cont_Images_led_kk_h_on"), ledOff = picture ("resource_Cont_Images_led_kk_h_off");
    for (int i = 0; i < 8; ++i)
    {
        text (g, juce::String (i + 1), { 20 + 40 * i, 250, 40, 14 }, juce::Colours::black, 11.0f, juce::Justification::centred, "Arial");
        // Reads the pattern from its high bit down: 0xb6 is 10110110, so switches 1, 3, 4, 6 and 7
        // are lit.
        g.drawImage ((0xb6 >> (7 - i)) & 1 ? ledOn : ledOff, 20 + 40 * i, 264, 37, 14, 0, 0, 74, 29);
    }
    const auto fxsel = picture ("resource_Cont_Images_fxselImg");
    for (int v = 0; v < 4; ++v)
    {
        const int x = 380 + 70 * v;
        text (g, "A", { x, 246, 14, 20 }, juce::Colours::black, 11.0f);
        text (g, "B", { x + 26, 246, 14, 20 }, juce::Colours::black, 11.0f);
        // The value picks a frame 28 rows further down: v = 2 cuts from y 56, where only B is lit.
        // At half size the lamps fall under the A and B captions.
        g.drawImage (fxsel, x, 264, 40, 13, 0, 28 * v, 80, 26);
    }
    const auto display = picture ("resource_Cont_Images_display_md");
    for (int i = 0; i < 2; ++i)
    {
        const int x = 680 + 120 * i, y = 230, w = i == 0 ? 85 : 100;
        g.setColour (juce::Colour (0xff060606));
        g.fillRoundedRectangle ((float) x, (float) y, (float) w, 65.0f, 5.0f);
        // The left piece is w - 30 wide and takes twice as many source columns: 110 for w = 85 and
        // 140 for w = 100. Both stop short of column 172, where the right end begins; a control
        // wider than 116 would run into it.
        g.drawImage (display, x + 10, y + 6, w - 30, 41, 0, 0, 2 * (w - 30), 82);
        g.drawImage (display, x + w - 30, y + 6, 20, 41, 172, 0, 40, 82);
        text (g, i == 0 ? "02" : "033", { x, y + 14, w, 15 }, juce::Colour (0xff9be1ff), 11.0f, juce::Justification::centred, "Arial");
        text (g, i == 0 ? "POLY" : "Saw", { x, y + 25, w, 15 }, juce::Colour (0xff9be1ff), 11.0f, juce::Justification::centred, "Arial");
        if (i == 1)
            text (g, "DWGS", { x, y + 48, w, 15 }, juce::Colour (0xffff1e1e), 10.0f, juce::Justification::centred, "Arial");
    }
    const auto label = picture ("resource_ravo_ImageWHeel_ravLabel");
    for (int i = 0; i < 3; ++i)
    {
        const int x = 920 + 0, y = 230 + 28 * i, w = i == 2 ? 66 : 40;
        // The whole plate is drawn at full size and the clip trims it to the control. Without the
        // restore, the next clip, 28 pixels lower, would intersect this one and leave nothing
        // visible.
        g.saveState();
        g.reduceClipRegion (x, y, w, 20);
        g.drawImage (label, x, y, 200, 33, 0, 0, 200, 33);
        g.restoreState();
        text (g, i == 0 ? "+12" : i == 1 ? "OFF" : "Poly", { x, y, w, 20 }, juce::Colour (0xff9be1ff), 11.0f);
    }

    // Bank panel category LEDs.
    const auto vOn = picture ("resource_Cont_Images_led_kk_v_on"), vOff = picture ("resource_Cont_Images_led_kk_v_off");
    for (int k = 0; k < 8; ++k)
    {
        const int x = 20 + 46 * k, y = 330;
        // The caption box is 128 wide and starts 50 left of the lamp, which centres it at x + 14,
        // close to the middle of the 27-pixel lamp.
        text (g, "CAT" + juce::String (k), { x - 50, y - 18, 128, 16 }, juce::Colours::black, 11.0f, juce::Justification::centred, "DejaVu Sans");
        g.drawImage (k == 2 ? vOn : vOff, x, y, 27, 50, 0, 0, 54, 100);
        g.setColour (k == 2 ? juce::Colour (0xffdf1a1a) : juce::Colours::black);
        g.drawRoundedRectangle ((float) x + 1, (float) y + 3, 25, 47, 2.75f, 2.05f);
    }

    // Envelope frame with a sketch of the graph's fill.
    const auto env = picture ("resource_HvsResor_env_frame");
    g.drawImage (env, 420, 320, 345, 104, 0, 0, 690, 208);
    // The ramp runs from y 132 to 476 but the filled area only from 332 to 408, so just its darker
    // middle part, roughly 58 to 80 percent, is seen.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff888888), 434 + 168, 332 - 200, juce::Colours::black, 434 + 168, 332 + 144, false));
    g.fillRect (434, 332, 314, 76);

    // Square buttons, check boxes, LED switch, scroll bar, zoom corner, velocity plate.
    g.drawImageAt (picture ("resource_ravo_ImageWHeel_rav_but_square_on"), 800, 330);
    g.drawImageAt (picture ("resource_ravo_ImageWHeel_rav_but_square"), 840, 330);
    g.drawImageAt (picture ("resource_Check_But_ch_on"), 800, 380);
    g.drawImageAt (picture ("resource_Check_But_ch_off"), 830, 380);
    g.drawImageAt (picture ("resource_Check_But_ch_dn"), 860, 380);
    const auto sw = picture ("resource_SwitchLED_ledXx");
    // The two lamp states share one picture: the dark one is cut at column 0, the lit one at
    // column 15.
    g.drawImage (sw, 900, 380, 14, 9, 0, 0, 14, 9);
    g.drawImage (sw, 920, 380, 14, 9, 15, 0, 14, 9);
    g.drawImageAt (picture ("resource_CorButton_buttonSlv"), 980, 400);
    text (g, "100%", { 980, 400, 38, 14 }, juce::Colours::black, 12.0f, juce::Justification::centred, "Arial");

    // Keyboard panel.
    const int kbTop = 450;
    g.setColour (juce::Colour (0xff111214));
    g.fillRect (0, kbTop, W, 172);
    g.drawImage (picture ("resource_KeyBrd_topSide"), 0, kbTop, W, 20, 0, 0, 100, 20);
    text (g, "RavuZidu ON-LINE", { 20, kbTop, 1000, 20 }, juce::Colour (0xfff0e5e5), 12.0f, juce::Justification::centredLeft, "Arial");
    const auto bevel = picture ("resource_KeyBrd_wheelShadow_bevel"), wheel = picture ("resource_WheelCnt_modWheelfilmstrip");
    for (int i = 0; i < 2; ++i)
    {
        // The bevel is laid down first and the wheel drawn inside it, leaving the bevel visible
        // around the wheel.
        g.drawImage (bevel, 109 + 60 * i, kbTop + 43, 43, 116, 0, 0, 81, 206);
        const int frame = i == 0 ? 17 : 30;
        // Wheel frames lie side by side at a pitch of 54 pixels, so frame 17 starts at column 918.
        g.drawImage (wheel, 110 + 60 * i, kbTop + 45, 31, 112, 54 * frame, 0, 55, 200);
    }
    g.drawImage (picture ("resource_OctaveKeyClass_uOct127"), 55, kbTop + 37 - 20, 188, 12, 0, 0, 269, 18);
    g.drawImageAt (picture ("resource_VelIndClass_lab"), 61, kbTop + 54);
    text (g, "100", { 61, kbTop + 54, 27, 13 }, juce::Colour (0xff76bdd2), 11.0f, juce::Justification::centred, "Arial");
    // Indexed as [black][down]: the first index is the key colour from kind[], the second is 1 for
    // a held key.
    const juce::Image keys[2][2] = { { picture ("resource_HvsResor_keyWhiteUp"), picture ("resource_HvsResor_keyWhiteDn") },
                                     { picture ("resource_HvsResor_keyBlackUp"), picture ("resource_HvsResor_keyBlackDn") } };
    const int kind[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    // Left edges of the black keys within one octave of seven 25-pixel white keys, 175 in all.
    // Entries for white keys are placeholders that are not read.
    const int blackLeft[12] = { 0, 15, 0, 44, 0, 0, 90, 0, 116, 0, 142, 0 };
    const int padX = 232, padY = kbTop + 20;
    g.setColour (juce::Colour (0xff111111));
    g.fillRect (padX, padY, 38 * 25, 151);
    int wx = 0;
    // White keys go first in a pass of their own. In a single pass, the next white key would paint
    // over the right part of the black key before it.
    for (int k = 0; k < 37; ++k)
        if (kind[k % 12] == 0)
        {
            g.drawImageAt (keys[0][k == 4 || k == 16 ? 1 : 0], padX + wx, padY);
            wx += 25;
        }
    for (int k = 0; k < 37; ++k)
        if (kind[k % 12] == 1)
            g.drawImageAt (keys[1][k == 6 ? 1 : 0], padX + blackLeft[k % 12] + (k / 12) * 175, padY);

    // The remaining small fittings along the bottom.
    g.drawImageAt (picture ("resource_HorScrollClass_buttSlvL"), 20, 640);
    g.drawImageAt (picture ("resource_RateSlider_rateSlider_up"), 200, 640);
    g.setColour (juce::Colours::black);
    g.fillRect (18 + 200 + 82, 641, 82, 16);
    text (g, "500 ms", { 228, 640, 140, 18 }, juce::Colour (0xfffff2ff), 13.0f, juce::Justification::centred, "Arial");
    g.drawImageAt (picture ("resource_WinMovCan_buttonsOff_mac"), 420, 640);
    g.drawImageAt (picture ("resource_WinMovCan_buttonsOn_mac"), 480, 640);
    g.drawImage (picture ("resource_Global_Container_bigX"), 550, 640, 15, 15, 0, 0, 30, 30);
    const auto body = picture ("resource_LibBut_body"), cap = picture ("resource_LibBut_cap");
    g.drawImage (body, 600, 640, 100, 24, 0, 0, 200, 48);
    // Places the 5-pixel cap at 675 so that it ends at 680, the right edge of an 80-pixel button.
    g.drawImage (cap, 600 + 80 - 5, 640, 5, 24, 0, 0, 10, 48);
    g.saveState();
    g.reduceClipRegion (600, 640, 80, 24);
    text (g, "LOAD", { 600, 640, 80, 24 }, juce::Colour (0xfff7f7f7), 12.0f, juce::Justification::centred, "Arial");
    g.restoreState();
    g.drawImage (picture ("resource_LCD_Comp_oLcd"), 720, 640, 300, 26, 0, 0, 240, 62);
    text (g, "033  Saw", { 730, 640, 200, 26 }, juce::Colours::white, 16.0f, juce::Justification::centredLeft, "Arial", true);
    g.drawImageAt (picture ("resource_HvsFile_listThumb"), 1040, 640);
    g.drawImage (picture ("resource_HvsGrid_thumb"), 1000, 680, 32, 31, 0, 0, 18, 31);
    // Bank panel: the grid's frame and rows cut from the program display's glass.
    {
        // B is the row width left after the scroll bar and a margin: 336 - 32 - 21 = 283. Four
        // rows of 34 make gh 136.
        const int gx = 34, gy = 800, gw = 336, R = 34, V = 4, gh = R * V, S = 32, B = gw - S - 21;
        g.setColour (juce::Colour (0xff090909));
        g.fillRoundedRectangle ((float) gx - 13, (float) gy - 13, 310.0f, (float) gh + 28, 7.5f);
        // The top strip is 297 wide, the 283 of the rows plus a 7-pixel side on each end. It ends
        // at gy + 8, where the side strips start. The rows drawn later cover whatever part of the
        // frame lies inside the grid.
        g.drawImage (picture ("resource_BankComp_g_top"), gx - 7, gy - 7, 297, 15, 0, 0, 594, 30);
        g.drawImage (picture ("resource_BankComp_g_bottom"), gx - 7, gy + gh - 8, 297, 15, 0, 0, 594, 30);
        g.drawImage (picture ("resource_BankComp_g_left"), gx - 7, gy + 8, 7, gh - 14, 0, 0, 14, 2);
        g.drawImage (picture ("resource_BankComp_g_right"), gx + 283, gy + 8, 7, gh - 14, 0, 0, 14, 2);
        const char* names[] = { "Init Program", "Warm Pad", "Bass Drive", "Bright Lead" };
        for (int i = 0; i < V; ++i)
        {
            const int y = gy + R * i;
            // Cut at full size, although the display itself is shown at half size above. The cut
            // ends at column 323 and row 74, within the 516 x 142 picture.
            g.drawImage (lcd, gx, y, B, R, 40, 40, B, R);
            g.setColour (juce::Colour (0xff7a7a7a));
            // One pixel taller than the row pitch, so neighbouring rows share a single border
            // line.
            g.drawRect (gx, y, B, R + 1);
            if (i == 1)
            {
                // The selection is a nearly opaque white veil over glass and border. It must
                // precede the texts, which switch to dark colours to stay readable on it.
                g.setColour (juce::Colour (0xeeffffff));
                g.fillRect (gx, y, B, R + 1);
            }
            text (g, "00" + juce::String (i + 1), { gx + 7, y + 2, 40, 16 }, juce::Colour (i == 1 ? 0xff893b08 : 0xffecb613), 16.0f, juce::Justification::centredLeft, "Arial", i == 1);
            text (g, names[i], { gx + 36, y + 2, 170, 16 }, i == 1 ? juce::Colours::black : juce::Colours::white, 16.0f, juce::Justification::centredLeft, "Arial", true);
            text (g, "HALL   CHOR   DIST   ARP", { gx + 40, y + 20, 200, 12 }, juce::Colour (i == 1 ? 0xff6a6a6a : 0xffca9af5), 10.0f, juce::Justification::centredLeft, "Arial");
        }
        g.setColour (juce::Colour (0xff1f2224));
        g.fillRoundedRectangle ((float) (gx + gw - S), (float) gy, (float) S - 2, (float) gh, 2.0f);
        // Images are composited with the context's current opacity, so this makes the thumb
        // translucent; it is set back to full afterwards.
        g.setOpacity (0.8f);
        g.drawImage (picture ("resource_HvsGrid_thumb"), gx + gw - S + S / 18, gy + 20, S, 31, 0, 0, 18, 31);
        g.setOpacity (1.0f);
    }

    // Library list row and its scroll bar.
    {
        const int lx = 460, ly = 790;
        g.setColour (juce::Colour (0xff373535));
        g.fillRect (lx, ly, 334, 170);
        // Rows repeat every 34 pixels but are 26 high, leaving 8-pixel gaps; row 2 shows the
        // selected colours and bold text.
        for (int i = 0; i < 4; ++i)
        {
            const bool selected = i == 2;
            g.setColour (juce::Colour (selected ? 0xff7b7f95 : 0xff3b3b43));
            g.fillRoundedRectangle ((float) lx, (float) (ly + 34 * i + 4), 298.0f, 26.0f, 4.0f);
            g.setColour (juce::Colours::black);
            g.drawRoundedRectangle ((float) lx, (float) (ly + 34 * i + 4), 298.0f, 26.0f, 4.0f, 2.0f);
            text (g, juce::String (i + 1) + "   Program " + juce::String (i + 1), { lx + 7, ly + 34 * i + 4, 200, 26 },
                  juce::Colour (selected ? 0xffffffff : 0xffcccccc), 15.0f, juce::Justification::centredLeft, "Arial", selected);
        }
        g.setColour (juce::Colour (0x50323030));
        g.fillRoundedRectangle ((float) lx + 305, (float) ly, 24.0f, 170.0f, 3.0f);
        g.setColour (juce::Colour (0x5a4b4f57));
        g.drawRoundedRectangle ((float) lx + 305, (float) ly, 24.0f, 170.0f, 3.0f, 2.1f);
        g.drawImageAt (picture ("resource_HvsFile_listThumb"), lx + 304, ly + 30);
        g.drawImage (picture ("resource_NewJucerComponent_liveGrd"), lx, ly + 150, 280, 3, 0, 0, 280, 3);
    }
    return scene;
}
