#pragma once

// Taking a child component out of its window from inside one of its own
// callbacks (a dialog's button, an overlay's timer): it is hidden and
// removed from its parent at once, and deleted once the message loop runs
// again, after the callback has returned. The owner's pointer is cleared at
// once, so nothing reaches the child through it any more.

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

template <typename T>
void RetireLater (juce::Component& parent, std::unique_ptr<T>& child)
{
    if (child == nullptr)
        return;

    child->setVisible (false);
    parent.removeChildComponent (child.get());
    // Owned by the message from here on: deleted when it is delivered, or
    // with it when the message loop ends first.
    auto holder = std::make_shared<std::unique_ptr<juce::Component>> (child.release());
    juce::MessageManager::callAsync ([holder] { holder->reset(); });
}
