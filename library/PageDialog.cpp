/*
 * Stretches a dialog over its page, or hides and parks it again.
 */
#include "library/PageDialog.h"

namespace PageDialog
{
void cover (juce::Component& dialog, juce::Component& page)
{
    dialog.setBounds (page.getLocalBounds());
    dialog.setVisible (true);
    // False brings it to the front without giving it the keyboard focus.
    dialog.toFront (false);
}

void showOver (TextInputCont& dialog, juce::Component& page, bool askForName)
{
    dialog.textEditor->setVisible (askForName);
    cover (dialog, page);
}

void hide (juce::Component* dialog)
{
    if (dialog == nullptr)
        return;
    dialog->setVisible (false);
    dialog->setBounds (parked);
}
} // namespace PageDialog
