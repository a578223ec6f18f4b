// The scratch popup menu and its shared look.

#include "model/Patch_Class.h"

#include "model/PopupLook.h"

juce::LookAndFeel* Patch_Class::setLAF()
{
    // One look for every menu, made on first use so that building the table
    // stays cheap for hosts that only query the plug-in.
    if (popupLook == nullptr)
        popupLook = std::make_unique<PopupLook>();
    return popupLook.get();
}

void Patch_Class::menu_Add (int id, juce::String text)
{
    popupIds.add (id);
    popupTexts.add (text);
}

juce::PopupMenu Patch_Class::buildPopupMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < popupTexts.size(); ++i)
    {
        const int id = i < popupIds.size() ? popupIds[i] : 0;
        if (id > 0)
            menu.addItem (id, popupTexts[i], true, false);
        else
            menu.addSeparator();
    }
    return menu;
}

int Patch_Class::SimplePopupMenu (juce::Component* target)
{
    auto menu = buildPopupMenu();
    menu.setLookAndFeel (setLAF());
    return menu.showAt (target);
}
