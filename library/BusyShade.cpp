/*
 * Runs long work on the message thread behind a dimmed page. The caller's pointer owns the shade,
 * which run() builds on first need and afterwards only shows and hides, so its visibility serves
 * as the busy flag. The job runs from a one-shot timer callback, which then takes the sign away.
 */
#include "library/BusyShade.h"

BusyShade::BusyShade()
{
    setInterceptsMouseClicks (true, true);
    setMouseCursor (juce::MouseCursor::WaitCursor);
}

void BusyShade::run (juce::Component& page, std::unique_ptr<BusyShade>& shade, int programs,
                     const juce::String& what, std::function<void()> job)
{
    // A count of 9999 runs inline, 10000 gets the shade. A nested call from a running job also
    // runs inline, so its work is done when run() returns.
    if (programs < busyFromPrograms || isBusy (shade))
    {
        job();
        return;
    }

    if (shade == nullptr)
    {
        shade = std::make_unique<BusyShade>();
        page.addChildComponent (shade.get());
    }

    shade->text = what;
    shade->setBounds (page.getLocalBounds());
    shade->setVisible (true);
    shade->toFront (false);
    shade->repaint();

    // The wait cursor is the window system's: only for a page on the
    // screen (a page that is not, in a test, has no window to show it in).
    const bool waitCursor = page.isShowing();
    if (waitCursor)
        juce::MouseCursor::showWaitCursor();

    juce::Component::SafePointer<juce::Component> alive (&page);
    juce::Component::SafePointer<BusyShade> sign (shade.get());
    juce::Timer::callAfterDelay (drawingPauseMs, [alive, sign, job, waitCursor]
    {
        if (alive != nullptr)
            job();

        if (waitCursor)
            juce::MouseCursor::hideWaitCursor();
        // Hidden only after the job, so isBusy() stays true throughout it. The job may itself have
        // deleted the shade, hence the check.
        if (sign != nullptr)
            sign->setVisible (false);
    });
}

void BusyShade::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xB0101010));

    // A page 800 wide gets a box of 420, one 300 wide a box of 280.
    const auto box = getLocalBounds().withSizeKeepingCentre (juce::jmin (420, getWidth() - 20), 64);
    g.setColour (juce::Colour (0xFF191919));
    g.fillRoundedRectangle (box.toFloat(), 6.0f);
    g.setColour (juce::Colour (0xFF7B7F95));
    g.drawRoundedRectangle (box.toFloat().reduced (1.0f), 6.0f, 2.0f);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (20.0f));
    g.drawFittedText (text, box.reduced (12, 4), juce::Justification::centred, 2);
}
