#include "editor/AsyncMenu.h"

#include "controls/KeysBack.h"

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
    const KeysBack keys;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target),
                        [done = std::move (done), keys] (int id)
                        {
                            keys.giveBack();
                            if (done)
                                done (id);
                        });
}

void setPresenter (Presenter p)
{
    presenter() = std::move (p);
}
} // namespace AsyncMenu
