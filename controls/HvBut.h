#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KitListeners.h"
#include "controls/PlateButton.h"

// Told of a text button's press (1215) and of its release inside (1216).
class HvButListener
{
public:
    virtual ~HvButListener() {}
    virtual void Action_HvBut (int code, int buttonId) = 0;
};

// The text button: the command button's plate and caption, but it reports
// the press as well as the release, and also sends a change message on a
// release inside (for owners that listen to many buttons by change message).
// The 1216 calls are made at once; the change message arrives later.
//
// Test entry points and drawing as for every PlateButton.
class HvBut : public PlateButton,
              public juce::ChangeBroadcaster
{
public:
    static constexpr int pressedCode = 1215;
    static constexpr int releasedCode = 1216;

    // The third argument plays no part; creators call InitializeMe next.
    HvBut (juce::String caption, int buttonId, int unused = 0);
    ~HvBut() override;

    // Chooses the plate for the height (up to 18 the 18-pixel plate, 19 or
    // 20 the 20-pixel one, above that the 22-pixel one), resets the caption
    // colours and height and places the button. The last argument plays no part.
    void InitializeMe (int x, int y, int w, int h, bool unused = false);

    // Moves the button, keeping its size.
    void SetPosition (int x, int y);

    void addListener (HvButListener* listener);

    KitListenerList<HvButListener> listeners;
    int x = 0, y = 0, width = 0, height = 0;   // as last given to InitializeMe or SetPosition
    int buttonId;

private:
    bool announcePress() override;
    void announceRelease() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HvBut)
};
