// Pictures of the parameter editor for a person to look at: the whole strip
// at zoom 1.0 and at the smallest zoom, for both instrument models, and the
// magnified view of one group. Also checks that they are not blank.

#include <gtest/gtest.h>

#include "controls/HorScrollClass.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/Global_Container.h"
#include "editor/OscSelect.h"
#include "engine/PluginProcessor.h"
#include "support/ScratchSettingsFolder.h"

namespace
{
// The test itself occupies the message thread, so timers and posted messages are handled only
// while this runs.
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Member order matters: the scratch settings folder exists before the processor is built and
// outlives it, and the panel, which is given the processor's address, comes last.
struct PanelPicture
{
    explicit PanelPicture (bool neo)
    {
        auto& state = processor.midiState;
        // The model is held twice, as a flag in the state and as a number in the edit buffer. Both
        // are set before the pictures are loaded and the panel is built, so that all of them
        // agree.
        state.neoModel = neo;
        state.editBuffer.neoModel = neo ? 1 : 0;
        state.sharedImages.loadEditorImages();

        // Oscillator types from each family, so the drawing of categories,
        // numbers and names shows.
        const int types[] = { 1, neo ? 73 : 97, 40, 0, neo ? 138 : 127, 50 };
        const int oscTypes[] = { 28, 33, 38, 108, 113, 118 };
        auto& table = state.editBuffer;
        // The values are written straight into the table, so handleException is called by hand for
        // each index after its new type is in.
        for (int k = 0; k < 6; ++k)
        {
            table.value[oscTypes[k]] = types[k];
            table.handleException (oscTypes[k]);
        }
        table.value[kParamLastStep] = 6;
        // 0xB5 is 10110101 in binary, a mix of set and clear bits.
        table.value[kParamSteps] = 0xB5;
        table.value[177] = 1;
        table.value[180] = 3;

        panel = std::make_unique<EditorPanel> (&processor);
    }

    ~PanelPicture()
    {
        // The panel goes while the processor it points to is still alive.
        panel.reset();
    }

    // Lays the panel out for one picture and returns it. Calls may follow each other on one
    // fixture, since zoom, size, background and scroll position are all set anew each time.
    juce::Image show (float zoom, int width, int height, int scroll = 0)
    {
        auto& images = processor.midiState.sharedImages;
        // No editor window is open here to make the background, so it is made for exactly the size
        // about to be drawn.
        images.panelBackground = HvsResor::tiledBackground (HvsResor::modelTexture (processor.midiState.neoModel),
                                                            width, height);
        panel->ScaleEditor (zoom);
        panel->reSize (width, height);
        // Assigning the position does not by itself tell the panel; Changed() is called to pass it
        // on.
        panel->scrollBar->position = scroll;
        panel->scrollBar->Changed();
        pump (30);
        // Groups are numbered from 1 here. They are refreshed after the pump, just before the
        // snapshot, so that the picture shows the table's present values.
        for (int i = 1; i <= 27; ++i)
            panel->groups[i]->UpdateAllParameters();
        return panel->createComponentSnapshot (panel->getLocalBounds());
    }

    ScratchSettingsFolder settings { "editor-pictures" };
    QuorelAudioProcessor processor { QuorelEdition::instrument };
    std::unique_ptr<EditorPanel> panel;
};

void save (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    // A JUCE file stream opens an existing file at its end, so without the delete a second run
    // would append to the old picture.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// Distinct colours in a sample of the picture: a blank or one-colour
// picture has very few.
int colourCount (const juce::Image& image)
{
    // Every seventh pixel each way is enough: a 1400 x 630 picture gives 200 x 90 = 18000 samples.
    // Alpha is part of the value compared.
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}
} // namespace

TEST (EditorPanelPictures, WholeStripAtZoomOneAndAtTheSmallestZoomForBothModels)
{
    for (bool neo : { false, true })
    {
        PanelPicture picture (neo);
        const juce::String model = neo ? "dedirove" : "ravuzidu";

        const auto full = picture.show (1.0f, EditorRules::contentWidth, 630);
        EXPECT_GT (colourCount (full), 200);
        save (full, "editor_panel_zoom100_" + model + ".png");

        // A third of the zoom needs a third of the height, 630 / 3 = 210, and 1400 pixels then
        // cover 4200 of the unscaled strip.
        const auto smallest = picture.show (1.0f / 3.0f, 1400, 210);
        EXPECT_GT (colourCount (smallest), 100);
        save (smallest, "editor_panel_zoom33_" + model + ".png");

        // Two close-ups at zoom 1.0 for reading values and captions.
        save (picture.show (1.0f, 1400, 630), "editor_panel_zoom100_left_" + model + ".png");
        save (picture.show (1.0f, 1400, 630, 1100), "editor_panel_zoom100_middle_" + model + ".png");
        save (picture.show (1.0f, 1400, 630, 2700), "editor_panel_zoom100_right_" + model + ".png");
    }
}

TEST (EditorPanelPictures, MagnifiedViewOfOneGroup)
{
    PanelPicture picture (false);
    // The picture is thrown away; the call is here to lay the groups out at half zoom (630 / 2 =
    // 315) before one is clicked.
    picture.show (0.5f, 1200, 315);
    auto* osc = picture.panel->groups[7];
    // The handler is called directly with a made-up single left click at 5, 5 inside the group, so
    // no window or real pointer is needed.
    osc->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, osc, osc, juce::Time::getCurrentTime(), { 5.0f, 5.0f },
                                      juce::Time::getCurrentTime(), 1, false));
    pump (500);
    // Checked before the picture is taken, because the ordinary strip could also pass the colour
    // count.
    ASSERT_TRUE (picture.processor.midiState.flashMode);
    const auto image = picture.panel->createComponentSnapshot (picture.panel->getLocalBounds());
    EXPECT_GT (colourCount (image), 100);
    save (image, "editor_panel_magnified.png");
}

TEST (EditorPanelPictures, OscillatorChooserOfBothModelsAndTheGlobalSettingsPanel)
{
    for (bool neo : { false, true })
    {
        PanelPicture picture (neo);
        OscSelect chooser (&picture.processor, 113);
        // The same 1000 x 730 as the editor picture below, so the chooser covers it when painted
        // at the origin.
        chooser.SetPosition (0, 0, 1000, 730);
        chooser.Action_HvsButton (chooser.familyButtons[2], 999);   // PCM
        // Over the editor, as the window shows it.
        auto image = picture.show (1.0f, 1000, 730);
        {
            // The block ends the drawing before the pixels are counted and saved.
            juce::Graphics g (image);
            chooser.paintEntireComponent (g, true);
        }
        EXPECT_GT (colourCount (image), 100);
        save (image, juce::String ("osc_chooser_") + (neo ? "dedirove" : "ravuzidu") + ".png");
    }

    PanelPicture picture (false);
    auto& bytes = picture.processor.midiState.globalSettingBytes;
    static_cast<juce::int8*> (bytes.getData())[0] = 14;
    static_cast<juce::int8*> (bytes.getData())[2] = 3;
    static_cast<juce::int8*> (bytes.getData())[10] = 1;
    static_cast<juce::int8*> (bytes.getData())[17] = 5;
    // Built after the bytes above are set, so that it starts from them.
    Global_Container globals (picture.processor.midiState);
    globals.setBounds (0, 0, 740, 400);
    // The 740 x 400 panel with a margin of 10 on each side; the origin is moved by the same 10
    // after the fill.
    juce::Image image (juce::Image::ARGB, 760, 420, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xFF505860));
        g.setOrigin (10, 10);
        globals.paintEntireComponent (g, true);
    }
    save (image, "global_settings_panel.png");
}
