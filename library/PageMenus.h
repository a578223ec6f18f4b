#pragma once

// How the preset manager's pages show their popup menus: asynchronously at
// a button, with the program model's shared look. A page keeps one of these
// as a member that tests replace to script the choice.

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class Patch_Class;

namespace PageMenus
{
// Shows `menu` at `target` and later calls `chosen` with the item id, 0 when
// dismissed.
using Shower = std::function<void (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen)>;

// The product's way: showMenuAsync at the target with the look of `patch`.
Shower asyncAt (Patch_Class& patch);
// The same, at the mouse pointer (the target only keeps the answer from
// arriving after it is gone).
Shower asyncAtPointer (Patch_Class& patch);

// The menu built from items in the program model's scratch list: ids above 0
// are items, 0 or below separators. The list is emptied first.
struct Item
{
    int id;
    juce::String text;
};
juce::PopupMenu build (Patch_Class& patch, std::initializer_list<Item> items);
} // namespace PageMenus
