#pragma once

// How the editor's value menus are shown. A menu is built as items, shown
// with JUCE's asynchronous call, and its choice is applied in the callback;
// no modal loop ever runs inside the host. Tests replace the presenter so
// that they can read the items and make the choice themselves.

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace AsyncMenu
{
// Receives the chosen item id, or 0 when the menu was dismissed.
using Choice = std::function<void (int chosenId)>;
using Presenter = std::function<void (const juce::PopupMenu& menu, juce::Component* target, Choice done)>;

// Shows menu at target with the popup look, then calls done with the id.
// done is called on the message thread after show returns, never inside it.
void show (juce::PopupMenu menu, juce::Component* target, juce::LookAndFeel* look, Choice done);

// Replaces the real popup (an empty presenter restores it). For tests.
void setPresenter (Presenter presenter);
} // namespace AsyncMenu
