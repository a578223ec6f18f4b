/*
 * Opens, closes and titles the run's editor window, maps editor points to the screen, and patches
 * the window size stored on disk. The window borrows the plug-in instance, so the plug-in must be
 * loaded before openEditor and outlive the window. seedWindowSize touches just the file, so an
 * open window keeps its size.
 */
#include "HostSession.h"

namespace HostKit
{
juce::String HostSession::windowTitle() const
{
    auto title = plugin.description.name;
    if (rig != nullptr)
        title << " - simulated " << rig->modelName() << " (no real instrument)";
    return title;
}

bool HostSession::openEditor()
{
    if (window != nullptr)
        return true;
    window = std::make_unique<EditorWindow> (*plugin.instance, windowTitle());
    return window->getEditor() != nullptr;
}

void HostSession::closeEditor()
{
    window.reset();
}

juce::Point<int> HostSession::editorToScreen (int x, int y) const
{
    if (window == nullptr || window->getEditor() == nullptr)
        return { x, y };
    return window->getEditor()->localPointToGlobal (juce::Point<int> (x, y));
}

bool seedWindowSize (const juce::File& settingsFolder, juce::Point<int> size)
{
    // The settings block is 400 bytes; the window's width and height are
    // 32-bit big-endian numbers at bytes 20-23 and 24-27.
    constexpr size_t blockSize = 400, widthAt = 20, heightAt = 24;
    const auto file = settingsFolder.getChildFile ("RavuZIDU_plugst.dat");
    juce::MemoryBlock block;
    // A file of any other length does not fit these offsets and is left untouched.
    if (! file.loadFileAsData (block) || block.getSize() != blockSize)
        return false;

    auto* bytes = static_cast<juce::uint8*> (block.getData());
    auto put = [bytes] (size_t at, int value)
    {
        // Highest byte first: a width of 1300 is 0x514, so bytes 20 to 23 become 00 00 05 14.
        for (int i = 0; i < 4; ++i)
            bytes[at + (size_t) i] = (juce::uint8) ((juce::uint32) value >> (8 * (3 - i)));
    };
    put (widthAt, size.x);
    put (heightAt, size.y);
    return file.replaceWithData (block.getData(), block.getSize());
}
} // namespace HostKit
