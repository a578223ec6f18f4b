#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The listener list every widget of the kit keeps. The rules are the kit's
// own and the windows rely on them:
// - a listener is added once (a second add changes nothing), under the
//   list's lock, because owners may register from wherever they build;
// - a notification runs from the last registered listener to the first and
//   does not hold the lock, so a listener may call back into the widget;
// - listeners are not owned: they must outlive the widget (in the system
//   they are the widget's owner or the window above), or remove themselves
//   first where the widget offers that.
template <typename ListenerType>
class KitListenerList
{
public:
    void add (ListenerType* listener)
    {
        if (listener == nullptr)
            return;
        const juce::ScopedLock sl (lock);
        listeners.addIfNotAlreadyThere (listener);
    }

    void remove (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.removeAllInstancesOf (listener);
    }

    int size() const noexcept { return listeners.size(); }

    // Calls `call (listener)` from the last registered to the first. `widget`
    // is the component whose list this is: when a listener deletes it (an
    // owner closing a dialog from the dialog's own button), the walk stops at
    // once and touches nothing of the dead widget. Returns false then.
    template <typename Call>
    bool callLastFirst (juce::Component* widget, Call&& call)
    {
        juce::Component::SafePointer<juce::Component> alive (widget);
        // A copy: the walk must not depend on a list owned by the widget.
        const auto snapshot = [this]
        {
            const juce::ScopedLock sl (lock);
            return listeners;
        }();
        for (int i = snapshot.size(); --i >= 0;)
        {
            call (*snapshot.getUnchecked (i));
            if (widget != nullptr && alive == nullptr)
                return false;
        }
        return true;
    }

    juce::Array<ListenerType*> listeners;
    juce::CriticalSection lock;
};
