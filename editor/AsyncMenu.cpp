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
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target),
                        [done = std::move (done)] (int id) { if (done) done (id); });
}

void setPresenter (Presenter p)
{
    presenter() = std::move (p);
}
} // namespace AsyncMenu
