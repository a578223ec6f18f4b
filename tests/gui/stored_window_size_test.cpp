// A settings file may hold any window size: damaged on disk, made by hand,
// or left by a screen far larger than this one. The editor opens at a size
// within the shell's limits and the monitor all the same, and draws without
// an assertion.

#include <gtest/gtest.h>
#include "engine/IniBlockLayout.h"
#include "engine/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "engine/SettingsFiles.h"
#include "support/ScratchSettingsFolder.h"
#include "window/MainComp.h"

#include <limits>

TEST (StoredWindowSize, ExtremeSizesOpenTheEditorWithinTheShellsLimits)
{
    constexpr int huge = std::numeric_limits<int>::max();
    struct Case { int width, height, editorPanelHeight; };
    const Case cases[] = {
        { 1000, huge, 0 },       { 1000, 300000, 0 },   { 1000, 5000000, 0 },
        { 3000000, 700, 0 },     { huge, huge, 0 },     { 50, huge, 0 },
        { huge, 50, 0 },         { 1000, 700, huge },   { 120, 120, 0 },
    };

    using Shell = QuorelAudioProcessorEditor;
    for (const auto& c : cases)
    {
        ScratchSettingsFolder settings ("stored-window-size");
        juce::MemoryBlock file;
        SettingsFiles::iniDefaults (file);
        IniBlockLayout::writeInt32 (file, IniBlockLayout::windowWidth, c.width);
        IniBlockLayout::writeInt32 (file, IniBlockLayout::windowHeight, c.height);
        IniBlockLayout::writeInt32 (file, IniBlockLayout::editorHeight, c.editorPanelHeight);
        ASSERT_TRUE (settings.folder().createDirectory());
        ASSERT_TRUE (settings.file ("RavuZIDU_plugst.dat").replaceWithData (file.getData(), file.getSize()));

        QuorelAudioProcessor processor (QuorelEdition::instrument);
        std::unique_ptr<Shell> editor (static_cast<Shell*> (processor.createEditor()));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        const auto* main = editor->getMainComp();
        const auto where = juce::String (c.width) + " x " + juce::String (c.height) + ", editor panel " + juce::String (c.editorPanelHeight);

        EXPECT_GE (editor->getWidth(), Shell::minWidth) << where;
        EXPECT_LE (editor->getWidth(), Shell::maxWidth) << where;
        EXPECT_GE (editor->getHeight(), Shell::minHeight) << where;
        EXPECT_LE (editor->getHeight(), Shell::maxHeight (processor.midiState.maxEditScale)) << where;
        EXPECT_LE (main->getHeight(), Shell::maxHeight (processor.midiState.maxEditScale)) << where;
        EXPECT_EQ (main->getWidth(), editor->getWidth()) << where;
        // A width the shell allows is kept as it was stored where the size
        // fits the monitor; otherwise the window stays on the monitor.
        const auto monitor = processor.midiState.monitorArea;
        if (c.width >= 100 && c.height >= 100 && c.width < monitor.getWidth() && c.height < monitor.getHeight())
            EXPECT_EQ (editor->getWidth(), juce::jlimit (Shell::minWidth, Shell::maxWidth, c.width)) << where;
        else
            EXPECT_LT (editor->getWidth(), monitor.getWidth()) << where;

        // And it draws.
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_EQ (picture.getBounds(), editor->getLocalBounds()) << where;

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
}
