#pragma once

// The dialogs of the preset manager's pages (the question and name dialog,
// TextInputCont, and the bank page's slot chooser): built on first use as a
// hidden child of the page that answers to them, shown over the whole page,
// and hidden by moving them out of the way, since they never hide
// themselves.

#include <memory>

#include "controls/TextInputCont.h"

namespace PageDialog
{
// Where a hidden dialog waits, off the page.
const juce::Rectangle<int> parked { -100, -100, 50, 50 };

// The page's dialog, built now when it has none yet.
template <typename Dialog, typename Listener>
Dialog& ensure (std::unique_ptr<Dialog>& dialog, juce::Component& page, QuorelAudioProcessor* processor,
                Listener* listener)
{
    if (dialog == nullptr)
    {
        dialog = std::make_unique<Dialog> (processor);
        page.addChildComponent (dialog.get());
        dialog->addListener (listener);
    }
    return *dialog;
}

// Shows the dialog over the whole page, in front of the page's other children.
void cover (juce::Component& dialog, juce::Component& page);

// The question and name dialog over the page; its text editor shows only
// when a name is asked for. The caller then fills it with showTextInp.
void showOver (TextInputCont& dialog, juce::Component& page, bool askForName);

// Hides the dialog, when there is one, and parks it.
void hide (juce::Component* dialog);
} // namespace PageDialog
