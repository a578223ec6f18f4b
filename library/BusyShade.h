#pragma once

// A sign that a page is busy with something that takes longer than a
// moment (reading, writing or merging a large library on the message
// thread): it darkens the page, says what is being done, shows the wait
// cursor and takes the page's mouse input until the work is over.
//
// The work cannot start at once: the window draws only between messages, so
// it would start before the sign was ever on the screen. It starts after a
// short pause in which the window draws the shade, and only while the page
// still exists.

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class BusyShade : public juce::Component
{
public:
    // Work on fewer programs than this runs at once, with no sign: it is
    // over before anyone could notice.
    static constexpr int busyFromPrograms = 10000;
    // How long the window gets to draw the shade before the work starts.
    static constexpr int drawingPauseMs = 60;

    BusyShade();

    // Runs `job` for `page`: at once when it concerns fewer than
    // busyFromPrograms programs or the page is already busy (a step of the
    // work under way), else with the shade over the page saying `what`. The
    // job is dropped if the page is deleted before it starts.
    static void run (juce::Component& page, std::unique_ptr<BusyShade>& shade, int programs,
                     const juce::String& what, std::function<void()> job);

    static bool isBusy (const std::unique_ptr<BusyShade>& shade) noexcept { return shade != nullptr && shade->isVisible(); }

    void paint (juce::Graphics& g) override;

    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BusyShade)
};
