#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The split-key strip of the common parameter group: the 128-note strip
// with the notes above the split key shaded. It only shows the value; a
// release inside it sends a change message, which its group ignores.
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();
    ~ZoneKeyClass() override;

    // The group calls this when the split-key parameter changes.
    void Set_SplitKey (int v);

    float scale = 1.0f;
    int splitKey = 0;
    juce::Image image;   // 269 x 18

    // The release; the framework's event and the tests both come through here.
    void releaseAt (int x, int y);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override { releaseAt (e.x, e.y); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};
