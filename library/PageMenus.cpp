#include "library/PageMenus.h"

#include "model/Patch_Class.h"

namespace PageMenus
{
Shower asyncAt (Patch_Class& patch)
{
    return [&patch] (const juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen)
    {
        auto shown = menu;
        shown.setLookAndFeel (patch.setLAF());
        juce::Component::SafePointer<juce::Component> alive (target);
        shown.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target), [alive, chosen] (int result)
        {
            // The page that asked may be gone by the time the menu closes.
            if (alive != nullptr)
                chosen (result);
        });
    };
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
