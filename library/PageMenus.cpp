/*
 * Builds a popup menu in the scratch lists of a Patch_Class and shows it asynchronously, handing
 * the chosen id to a callback. Both public showers come from one factory and differ only in where
 * the menu opens.
 */
#include "library/PageMenus.h"

#include "model/Patch_Class.h"

namespace PageMenus
{
namespace
{
Shower shower (Patch_Class& patch, bool atPointer)
{
    // `patch` is captured by reference, so it must outlive the returned function.
    return [&patch, atPointer] (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen)
    {
        // A copy, because `menu` is const and the look is set on the menu itself.
        auto shown = menu;
        shown.setLookAndFeel (patch.setLAF());
        const auto options = atPointer ? juce::PopupMenu::Options().withMousePosition()
                                       : juce::PopupMenu::Options().withTargetComponent (target);
        juce::Component::SafePointer<juce::Component> alive (target);
        shown.showMenuAsync (options, [alive, chosen] (int result)
        {
            // The page that asked may be gone by the time the menu closes.
            if (alive != nullptr)
                chosen (result);
        });
    };
}
} // namespace

Shower asyncAt (Patch_Class& patch)
{
    return shower (patch, false);
}

Shower asyncAtPointer (Patch_Class& patch)
{
    return shower (patch, true);
}

juce::PopupMenu build (Patch_Class& patch, std::initializer_list<Item> items)
{
    patch.popupIds.clearQuick();
    patch.popupTexts.clearQuick();
    for (const auto& item : items)
        patch.menu_Add (item.id, item.text);
    return patch.buildPopupMenu();
}
} // namespace PageMenus
