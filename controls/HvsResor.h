#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The pictures that many widgets draw, decoded once and shared. Widgets
// reach it through the controller state (`sharedImages`) and only read it;
// the main window fills the editor's pictures and the backgrounds. It is
// never shown: the component base only gives it the system's usual shape.
// Message thread only.
class HvsResor : public juce::Component
{
public:
    // Loads the four piano keys; every other field stays empty until the
    // main window fills it.
    HvsResor();
    ~HvsResor() override;

    juce::Image knobLarge;        // 10613 x 159, frame k at (192 k, 0, 159, 159), 55 frames
    juce::Image knobSmall;        // 4654 x 111, frame k at (75 k, 0, 76, 76), 55 frames
    juce::Image knobFx;           // 1244 x 200, frame k at (200 k, 0, 200, 200), 6 frames
    juce::Image knobShadow;       // 110 x 110, drawn under a knob
    juce::Image ledOn;            // 74 x 29
    juce::Image ledOff;           // 74 x 29
    juce::Image fxSelect;         // 80 x 110, frame k at (0, 28 k, 80, 26), 4 frames
    juce::Image display;          // 212 x 82, value display plate
    juce::Image background;       // the window background at the window's size
    juce::Image editorBackground; // the same tiling at the editor panel's size, for the magnified view
    juce::Image labelPlate;       // 239 x 33
    juce::Image squareOn;         // 33 x 33
    juce::Image square;           // 33 x 33
    juce::Image keyWhiteUp;       // 25 x 152
    juce::Image keyWhiteDn;       // 25 x 152
    juce::Image keyBlackUp;       // 16 x 100
    juce::Image keyBlackDn;       // 16 x 100

    // The window background under the name the parameter editor uses for it.
    juce::Image& panelBackground = background;

    // The LED pair by index: 0 lit, 1 dark.
    const juce::Image& ledImage (int index) const;

    // Piano keys by kind (0 white, 1 black) and state (0 released, 1 pressed).
    const juce::Image& keyImage (int kind, int pressed) const;

    // Fills the editor's pictures, `knobLarge` to `square` (all but the key
    // images and the two backgrounds), from their embedded data. The main
    // window calls it each time it builds its children. Nothing is decoded
    // here: each picture decodes when first drawn, once while any store is
    // alive, so a window's first paint decodes only what it shows and a
    // rebuild decodes nothing.
    void loadEditorImages();

    // An embedded picture, shared while any store is alive (every store
    // shares the same pixels) and released with the last store; decoded when
    // first drawn; empty when it is not a PNG. Widgets load their own
    // pictures through here too, never through JUCE's image cache, whose
    // timer outlives the module.
    static juce::Image picture (const void* data, int size);

    // The model's background texture (756 x 1008): the RavuZIDU's or the
    // DediROVE ZOV's.
    static juce::Image modelTexture (bool neoModel);

    // The texture's 200 x 200 square at (0, 300), embedded apart so that
    // tiling decodes only it.
    static juce::Image modelTile (bool neoModel);

    // A width x height ARGB image covered with the texture's 200 x 200
    // square at (0, 300), copied at every multiple of 200 below the width
    // and height; the last row and column are cut at the edge, never scaled.
    // Empty for a size that is not positive.
    static juce::Image tiledBackground (const juce::Image& texture, int width, int height);
    // The same for the model's texture, from its tile.
    static juce::Image modelBackground (bool neoModel, int width, int height);

    static constexpr int tileSize = 200;
    static constexpr int tileTop = 300;

    // The pictures the editor window's first paint shows.
    static std::vector<juce::Image> firstPaintPictures();

    // An editor is on its way (the host asked for one): what its first paint
    // shows and is not decoded yet starts decoding on threads of their own,
    // while the window builds itself. Never waits. Until an editor is asked
    // for, nothing is decoded: hosts make and destroy instances to scan and
    // validate them without ever opening one.
    static void prefetchFirstPaint();
    // The window's background, once the editor has its size, the same way:
    // its first paint would otherwise tile and shade it on the message thread.
    void prefetchBackground() const;

    // A picture made for a size, ARGB (the window's background): made by
    // `make` when first drawn, since a layout passes through sizes it never
    // shows, and shared by every store alive under its name and size, so
    // that instances whose windows have one size hold it once. Kept while a
    // store holds it; the last store drops it. Message thread.
    static juce::Image sizedPicture (const juce::String& name, int width, int height, std::function<juce::Image()> make);

private:
    static juce::Image tileOf (const juce::Image& texture);
    static juce::Image tiled (const juce::Image& tile, int width, int height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvsResor)
};
