#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

#include "controls/HvBut.h"
#include "controls/KitListeners.h"

// Told when the message box's button is released inside it.
class msgListener
{
public:
    virtual ~msgListener() {}
    virtual void Action_msg (int code, int buttonId) = 0;
};

// The main window's modal message box: a translucent shade over the whole
// window with a rounded black panel in its middle, one line of text and an
// "OK" button. Releasing the button reports (boxCode, 1201) to the
// listeners; the box never closes itself: its owner ends the modal state
// and deletes it (after the call has returned).
class MsgCont : public juce::Component,
                public HvButListener
{
public:
    // Laid out for a parent of the given size.
    MsgCont (juce::String message, int parentWidth, int parentHeight);
    ~MsgCont() override;

    void addListener (msgListener* listener);

    // From the OK button: 1216 (released inside) reports, 1215 does nothing.
    void Action_HvBut (int code, int buttonId) override;

    void paint (juce::Graphics& g) override;
    // The panel stays in the middle of the box when its owner resizes it.
    void resized() override;

    static constexpr int okId = 1201;

    KitListenerList<msgListener> listeners;
    bool modal = true;   // tells the owner the box was entered modally
    std::unique_ptr<juce::Label> messageLabel;
    int panelX = 0, panelHeight = 100, panelY = 0, panelWidth = 460;
    int boxCode = 0;
    std::unique_ptr<HvBut> okButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsgCont)
};
