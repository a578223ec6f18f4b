// The editor shell: its opening size, and how it follows the main
// component's height requests in the two kinds of host.

#include <gtest/gtest.h>
#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "support/ScratchSettingsFolder.h"
#include "window/MainComp.h"

namespace
{
void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

struct ShellUnderTest
{
    explicit ShellUnderTest (int hostResizeNotice)
    {
        processor.midiState.hostResizeNotice = (juce::uint8) hostResizeNotice;
        editor.reset (static_cast<QuorelAudioProcessorEditor*> (processor.createEditor()));
        pumpMessages (50);
    }

    ~ShellUnderTest()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    // A zoom request from the corner; then the shell has had its chance to follow.
    void request (int code, float height)
    {
        editor->getMainComp()->CornerActH (code, height);
        pumpMessages (50);
    }

    int mainHeight() const { return editor->getMainComp()->getHeight(); }

    ScratchSettingsFolder settings { "processor-editor" };
    QuorelAudioProcessor processor { QuorelEdition::instrument };
    std::unique_ptr<QuorelAudioProcessorEditor> editor;
};
} // namespace

// A saved size is kept where it fits the monitor; a side outside it (a
// size from a larger screen, or made by hand) falls back to the default, so
// that the window's right edge and its resize corner stay on the screen.
TEST (ProcessorEditor, OpeningSizeFromTheSavedSizeAndTheMonitor)
{
    struct Case { int w, h, monitorW, monitorH, expectedW, expectedH; };
    const Case cases[] = {
        { 0, 0, 1920, 1080, 1000, 700 },     { 0, 0, 2560, 1440, 1000, 1117 },
        { 0, 0, 3840, 2160, 2760, 1117 },    { 1200, 800, 800, 600, 1000, 700 },
        { 2500, 700, 1920, 1080, 1000, 700 }, { 1200, 800, 1920, 1080, 1200, 800 },
        { 1400, 1217, 1920, 1080, 1400, 700 }, { 2500, 1300, 3840, 2160, 2500, 1300 },
        { 2500, 700, 0, 0, 2500, 700 },      // no monitor known: as saved
        { 1200, 50, 1920, 1080, 1200, 700 }, { 1200, 50, 1000, 1080, 1000, 700 },
        { 50, 400, 1920, 1080, 1000, 400 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (QuorelAudioProcessorEditor::openingSize (c.w, c.h, { 0, 0, c.monitorW, c.monitorH }, 1117),
                   juce::Rectangle<int> (c.expectedW, c.expectedH))
            << c.w << " x " << c.h << " on " << c.monitorW << " x " << c.monitorH;
}

TEST (ProcessorEditor, ShellFollowsEveryZoomStepWhereTheHostNeedsNotice)
{
    ShellUnderTest shell (1);
    // The request createEditor makes (the stored zoom) is followed at once.
    EXPECT_EQ (shell.editor->getHeight(), shell.mainHeight());

    shell.request (321, 945.0f);   // dragging the corner
    EXPECT_EQ (shell.mainHeight(), 20 + 945 + 100);
    EXPECT_EQ (shell.editor->getHeight(), shell.mainHeight());
}

TEST (ProcessorEditor, ShellFollowsOnlyFinishedZoomsWhereTheHostResizesItself)
{
    ShellUnderTest shell (0);
    const int opened = shell.editor->getHeight();

    shell.request (321, 420.0f);   // dragging the corner: the shell stays
    EXPECT_EQ (shell.mainHeight(), 20 + 420 + 100);
    EXPECT_EQ (shell.editor->getHeight(), opened);

    shell.request (322, 420.0f);   // released: the shell follows
    EXPECT_EQ (shell.editor->getHeight(), 20 + 420 + 100);
}
