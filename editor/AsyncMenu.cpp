#include "editor/AsyncMenu.h"

namespace AsyncMenu
{
namespace
{
Presenter& presenter()
{
    static Presenter p;
    return p;
}
} // namespace

void show (juce::PopupMenu menu, juce::Component* target, juce::LookAndFeel* look, Choice done)
{
    if (auto& p = presenter())
    {
        p (menu, target, std::move (done));
        return;
    }

    if (look != nullptr)
        menu.setLookAndFeel (look);

    // The menu takes the keys while it is open and leaves them nowhere when
    // it closes: give them back to where they were, so the window's keys
    // keep working after a menu, as they do after a desktop's menus.
    juce::Component::SafePointer<juce::Component> hadKeys (juce::Component::getCurrentlyFocusedComponent());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target),
                        [done = std::move (done), hadKeys] (int id)
                        {
                            if (hadKeys != nullptr && hadKeys->isShowing())
                                hadKeys->grabKeyboardFocus();
                            if (done)
                                done (id);
                        });
}

void setPresenter (Presenter p)
{
    presenter() = std::move (p);
}
} // namespace AsyncMenu
