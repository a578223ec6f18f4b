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
} // namespace HostKit
