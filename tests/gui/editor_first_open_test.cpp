// The editor window's first open in a session: nothing is decoded before an
// editor is asked for; its first paint decodes the pictures it shows and no
// others, and the window's background is made once, at the size the window
// is shown at, and kept once for every instance whose window has that size.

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

    // A host that scans or validates plug-ins makes instances that never
    // open an editor: they decode nothing.
    HvsResorPrefetch::waitUntilIdle();
    for (const auto& picture : HvsResor::firstPaintPictures())
        EXPECT_FALSE (HvsResorPicture::isDecoded (picture)) << picture.getWidth() << " x " << picture.getHeight();

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (1000, 750));
    // Laid out twice on the way (the build's size, then the zoom's): the
    // background is made for neither, but for the size the window has once
    // it is built, off the message thread while the host shows the window.
    EXPECT_EQ (images.panelBackground.getBounds(), juce::Rectangle<int> (1000, 750));
    HvsResorPrefetch::waitUntilIdle();
    EXPECT_TRUE (HvsResorPicture::isDecoded (images.panelBackground));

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

// Closed editors keep their window's background, so that the next open is
// quick; instances whose windows have one size share it.
TEST (EditorFirstOpen, ClosedWindowsOfOneSizeHoldOneBackground)
{
    ScratchSettingsFolder settings { "editor-backgrounds" };
    QuorelAudioProcessor first { QuorelEdition::instrument }, second { QuorelEdition::control };
    auto openAndClose = [] (QuorelAudioProcessor& processor)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setVisible (true);
        const auto shown = editor->createComponentSnapshot (editor->getLocalBounds());
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    };
    openAndClose (first);
    openAndClose (second);

    const auto& a = first.midiState.sharedImages.panelBackground;
    const auto& b = second.midiState.sharedImages.panelBackground;
    ASSERT_EQ (a.getBounds(), juce::Rectangle<int> (1000, 750));
    EXPECT_EQ (a.getPixelData(), b.getPixelData());

    HvsResorPrefetch::waitUntilIdle();
}
