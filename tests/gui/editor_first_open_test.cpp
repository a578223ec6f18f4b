// The editor window's first open in a session: its first paint decodes the
// pictures it shows and no others, and the window's background is made once,
// at the size the window is shown at.

#include <gtest/gtest.h>

#include "QuorelResources.h"
#include "controls/HvsResorPicture.h"
#include "controls/HvsResorPrefetch.h"
#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "support/ScratchSettingsFolder.h"

TEST (EditorFirstOpen, DecodesOnlyWhatTheFirstPaintShows)
{
    ScratchSettingsFolder settings { "editor-first-open" };
    QuorelAudioProcessor processor { QuorelEdition::instrument };
    auto& images = processor.midiState.sharedImages;
    // Pictures drawn only further along the panel or in panels not open.
    const juce::Image notShown[] = {
        HvsResor::picture (QuorelResources::resource_HvsResor_env_frame_png, QuorelResources::resource_HvsResor_env_frame_pngSize),
        HvsResor::picture (QuorelResources::resource_WheelCnt_modWheelfilmstrip_png,
                           QuorelResources::resource_WheelCnt_modWheelfilmstrip_pngSize),
    };

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (1000, 750));
    // Laid out twice on the way (the build's size, then the zoom's): the
    // background is not made for either until something draws it.
    EXPECT_EQ (images.panelBackground.getBounds(), juce::Rectangle<int> (1000, 750));
    EXPECT_FALSE (HvsResorPicture::isDecoded (images.panelBackground));

    editor->setVisible (true);
    const auto shown = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_TRUE (HvsResorPicture::isDecoded (images.panelBackground));
    EXPECT_TRUE (HvsResorPicture::isDecoded (images.knobSmall));

    HvsResorPrefetch::waitUntilIdle();
    EXPECT_FALSE (HvsResorPicture::isDecoded (images.knobLarge));
    EXPECT_FALSE (HvsResorPicture::isDecoded (images.knobFx));
    for (const auto& picture : notShown)
        EXPECT_FALSE (HvsResorPicture::isDecoded (picture)) << picture.getWidth() << " x " << picture.getHeight();

    processor.editorBeingDeleted (editor.get());
    editor.reset();
}
