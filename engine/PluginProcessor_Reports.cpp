// What the host is told, and on which thread: values, gestures and the
// latency, by the message thread while it is the host's and by the block
// callback otherwise (PluginProcessor.h, "Reports to the host").

#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
// A posted report held back after a restore is looked at again this often.
constexpr int heldReportRetryMs = 100;
// How often an editor that awaits the host's run loop looks whether the
// host runs the message thread yet.
constexpr int hostRunLoopPollMs = 20;
} // namespace

QuorelAudioProcessor::ReportRoad QuorelAudioProcessor::reportRoad() const noexcept
{
    return (! messageThreadIsPrivate || editorIsOpen.load()) ? ReportRoad::messageThread : ReportRoad::block;
}

float QuorelAudioProcessor::engineHostValue (int h) const
{
    const int i = hostToInternal[h];
    return HostParameterMap::hostValue (i, midiState.editBuffer.value[i], midiState.editBuffer);
}

float QuorelAudioProcessor::hostHalfStep (int h) const
{
    return HostParameterMap::halfStep (hostToInternal[h], midiState.editBuffer);
}

float QuorelAudioProcessor::readByHost (int h)
{
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return 0.0f;
    // Held after a restore, the host reads back every value (a VST3 host
    // hands the state to its edit controller, which reads each parameter);
    // any time, its edit controller may read every value to bring its view
    // in line. A host reads all 1258 one after another, each in one hold.
    const bool holds = reports.postedAreHeld() || juce::Thread::getCurrentThreadId() == syncingThread.load();
    const juce::ScopedLock sl (midiState.stateLock);
    const float f = engineHostValue (h);
    reports.hostRead (h, f, hostHalfStep (h), holds);
    return f;
}

void QuorelAudioProcessor::hostReadsEveryValue (bool starts)
{
    syncingThread = starts ? juce::Thread::getCurrentThreadId() : nullptr;
}

// ---- The editor and the road -------------------------------------------------------------

void QuorelAudioProcessor::editorOpened()
{
    editorThread = juce::Thread::getCurrentThreadId();
    editorAwaitsHost = true;
    {
        const juce::ScopedLock sl (timerLock);
        timerClosed = false;
    }
    editorShown();
}

void QuorelAudioProcessor::editorShown()
{
    // Where the host does not run the message thread yet, the timer looks
    // again until it does.
    if (! takeHostsMessageThread())
        startTimerUnlessClosed (hostRunLoopPollMs);
}

void QuorelAudioProcessor::startTimerUnlessClosed (int milliseconds)
{
    const juce::ScopedLock sl (timerLock);
    if (! timerClosed)
        startTimer (milliseconds);
}

void QuorelAudioProcessor::closeTimer()
{
    // Waits for a tick under way (a few microseconds of work), never for the
    // message thread to come round.
    const juce::ScopedLock sl (timerLock);
    timerClosed = true;
    stopTimer();
}

bool QuorelAudioProcessor::takeHostsMessageThread()
{
    if (! editorAwaitsHost)
        return true;
    if (messageThreadIsPrivate
        && (! juce::MessageManager::existsAndIsCurrentThread() || juce::Thread::getCurrentThreadId() != editorThread.load()))
        return false;

    editorAwaitsHost = false;
    editorIsOpen = true;

    // The host now runs this thread: what it could not be told from a thread
    // of the plug-in's own reaches it here.
    tellLatencyIfOwed();
    messageThreadTurn.wake();
    return true;
}

void QuorelAudioProcessor::editorClosing()
{
    // Still on the host's thread: whatever only this road carries ends here.
    // A gesture the timer would end later, on a thread that may no longer be
    // the host's, ends now; where the message thread goes back to the
    // plug-in's own, no tick of it starts the timer again (a processor the
    // host then removes would be called by it after it is gone).
    if (messageThreadIsPrivate)
        closeTimer();
    else
    {
        const juce::ScopedLock sl (timerLock);
        stopTimer();
    }
    editorAwaitsHost = false;
    endAllHostGestures();

    if (messageThreadIsPrivate)
    {
        // The panel's read-back of the program would run on the plug-in's
        // own thread once the host has taken its run loop back.
        midiState.CancelReadBack();
        editorIsOpen = false;
    }
}

void QuorelAudioProcessor::reportLatency (int samples)
{
    // The host reads the latency once it has activated the plug-in, where
    // JUCE's client prepares it (and, patched, asks the host for nothing).
    // The notice that has the host read it again goes from the host's own
    // thread: the message thread while that is the host's.
    setLatencySamples (samples);
    latencyNoticeOwed = true;
    if (reportRoad() == ReportRoad::messageThread)
        messageThreadTurn.wake();
}

void QuorelAudioProcessor::tellLatencyIfOwed()
{
    // JUCE's client asks the host to read the latency only when it differs
    // from what the host last heard of.
    if (latencyNoticeOwed.exchange (false))
        updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withLatencyChanged (true));
}

// ---- Values the host does not know -----------------------------------------------------------

void QuorelAudioProcessor::Watcher::paramChangesQueued()
{
    owner.messageThreadTurn.wake();
}

void QuorelAudioProcessor::Watcher::editBufferReplaced()
{
    // Called under stateLock. A restore wakes the message thread itself once
    // its hold is over: a wake is a system call, and a thread that makes one
    // while it holds the lock may lose its turn there and keep the audio
    // thread waiting.
    owner.postChangedValues();
    if (owner.reportRoad() == ReportRoad::messageThread && ! owner.restoreInHand)
        owner.messageThreadTurn.wake();
}

void QuorelAudioProcessor::postChangedValues()
{
    // The host's value stands as long as it still means the stored step (a
    // host may hold 0.3337 for a step of 0.3333): only a real change goes
    // out, so automation playback never hears its own values echoed. A
    // report still waiting whose value the host already holds again is
    // withdrawn: it would undo what came after it.
    for (int h = 0; h < numHostParameters; ++h)
    {
        const float now = engineHostValue (h);
        if (std::abs (reports.known (h) - now) > hostHalfStep (h))
            reports.post (h, now);
        else
            reports.withdraw (h);
    }
}

void QuorelAudioProcessor::onMessageThread()
{
    moonChangedMessage();
    if (reportRoad() == ReportRoad::messageThread)
        tellLatencyIfOwed();

    if (reportRoad() != ReportRoad::messageThread || ! reports.hasPosted())
        return;
    if (reports.postedAreHeld())
    {
        startTimerUnlessClosed (heldReportRetryMs);
        return;
    }
    const juce::ScopedLock sl (reportLock);
    reports.takePosted ([this] (int h, float f) { tellHost (h, f); });
}

void QuorelAudioProcessor::reportFromBlock()
{
    if (! reports.hasPosted() || reportRoad() != ReportRoad::block || reports.postedAreHeld())
        return;

    // Never waits: while the message thread tells the host, the reports
    // wait for the next block.
    const juce::GenericScopedTryLock<juce::CriticalSection> sl (reportLock);
    if (! sl.isLocked())
        return;
    reports.takePosted ([this] (int h, float f) { tellHost (h, f); });
}

void QuorelAudioProcessor::tellHost (int h, float f)
{
    // Without a gesture, so that hosts do not take it for a user's move to
    // record. JUCE's client hands the value to the host: from the host's
    // message thread to its edit controller, from the block as an output
    // parameter change.
    reports.reported (h, f, juce::Time::getMillisecondCounterHiRes());
    getParameters()[h]->sendValueChangedMessageToListeners (f);
}

// ---- Changes from the panel and the instrument ------------------------------------------------

void QuorelAudioProcessor::beginHostGesture (int h)
{
    const juce::ScopedLock sl (reportLock);
    gestureFlags[h] = 1;
    getParameters()[h]->beginChangeGesture();
}

void QuorelAudioProcessor::endHostGesture (int h)
{
    const juce::ScopedLock sl (reportLock);
    gestureFlags[h] = 0;
    getParameters()[h]->endChangeGesture();
}

void QuorelAudioProcessor::endAllHostGestures()
{
    for (int h = 0; h < numHostParameters; ++h)
        if (gestureFlags[h] != 0)
            endHostGesture (h);
    openGestures.clearQuick();
}

void QuorelAudioProcessor::notifyHost (int h, float f, ValueFrom from)
{
    applyParameter (h, f, from);

    // Both entries of a value the list shows twice: the second is the one to
    // automate, the first shows the same.
    const int twin = HostParameterMap::twinOf (h);
    if (reportRoad() == ReportRoad::messageThread)
    {
        const juce::ScopedLock sl (reportLock);
        for (int entry : { h, twin })
            if (entry >= 0)
            {
                reports.withdraw (entry);
                tellHost (entry, f);
            }
        return;
    }

    reports.post (h, f);
    if (twin >= 0)
        reports.post (twin, f);
}

void QuorelAudioProcessor::ParValueChanged (int i, int value)
{
    reportChange (i, value, ValueFrom::panel);
}

void QuorelAudioProcessor::reportChange (int i, int value, ValueFrom from)
{
    if (! juce::isPositiveAndBelow (i, HostParameterMap::tableSize))
        return;

    const int h = internalToHost[i];
    if (! juce::isPositiveAndBelow (h, numHostParameters))
        return;   // the name characters and the category have no host parameter

    float f;
    {
        const juce::ScopedLock sl (midiState.stateLock);
        f = HostParameterMap::hostValue (i, value, midiState.editBuffer);
    }

    // A wheel of the keyboard panel has played its value on the instrument
    // already: stored first, so that the host road (which sends only a
    // value that differs) just reports it; and dragged as a knob is, its run
    // of values is one gesture.
    const bool panelWheel = midiState.TakePanelController (i, value);
    if (panelWheel)
    {
        const juce::ScopedLock sl (midiState.stateLock);
        midiState.editBuffer.value[i] = value;
    }

    if (reportRoad() == ReportRoad::block)
    {
        notifyHost (h, f, from);   // a host hears gestures only on its own thread
        return;
    }

    if (i < kParamControllerFirst || panelWheel)
    {
        AUTO_PAR_CHANGE (i, f, from == ValueFrom::instrument);
        return;
    }

    // Other controllers, pressures and pitch bend are single-change gestures.
    if (gestureFlags[h] == 0)
        beginHostGesture (h);
    notifyHost (h, f, from);
    if (gestureFlags[h] != 0)
        endHostGesture (h);
}

void QuorelAudioProcessor::AUTO_PAR_CHANGE (int i, float f, bool fromInstrument)
{
    const int h = internalToHost[i];
    const auto from = fromInstrument ? ValueFrom::instrument : ValueFrom::panel;
    if (reportRoad() == ReportRoad::block)
    {
        notifyHost (h, f, from);
        return;
    }

    if (gestureFlags[h] == 0)
        beginHostGesture (h);
    notifyHost (h, f, from);
    openGestures.add ((juce::uint16) h);
    // The gesture ends 200 ms after the last change of a run.
    lastGestureChangeMs = juce::Time::getMillisecondCounterHiRes();
    startTimerUnlessClosed (gestureHoldMs);
}

void QuorelAudioProcessor::timerCallback()
{
    // Runs only while the message thread is the host's. It ends gestures
    // 200 ms after their last change, and sends reports held back after a
    // restore once the host has had its time to read them; then it rests,
    // so that no timer runs when the module unloads.
    const juce::ScopedLock sl (timerLock);
    if (timerClosed || ! isTimerRunning())
        return;   // taken off JUCE's list just before the timer was stopped

    int nextMs = takeHostsMessageThread() ? 0 : hostRunLoopPollMs;

    if (! openGestures.isEmpty())
    {
        // JUCE's timers may tick a little early: a gesture never ends sooner
        // than 200 ms after its last change, so an early tick waits out the rest.
        const double quietMs = juce::Time::getMillisecondCounterHiRes() - lastGestureChangeMs;
        if (quietMs < gestureHoldMs)
        {
            nextMs = juce::jmax (1, (int) std::ceil (gestureHoldMs - quietMs));
        }
        else
        {
            for (auto h : openGestures)
                if (gestureFlags[h] != 0)
                    endHostGesture (h);
            openGestures.clearQuick();
        }
    }

    if (reports.hasPosted() && reportRoad() == ReportRoad::messageThread)
    {
        if (reports.postedAreHeld())
        {
            nextMs = nextMs > 0 ? juce::jmin (nextMs, heldReportRetryMs) : heldReportRetryMs;
        }
        else
        {
            const juce::ScopedLock sl (reportLock);
            reports.takePosted ([this] (int h, float f) { tellHost (h, f); });
        }
    }

    if (nextMs > 0)
        startTimer (nextMs);
    else
        stopTimer();
}

void QuorelAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    moonChangedMessage();
}

void QuorelAudioProcessor::moonChangedMessage()
{
    juce::Array<int> ids, values;
    juce::Array<bool> fromInstrument;
    midiState.TakeParamChanges (ids, values, fromInstrument);
    for (int n = 0; n < ids.size(); ++n)
        reportChange (ids.getUnchecked (n), values.getUnchecked (n),
                      fromInstrument.getUnchecked (n) ? ValueFrom::instrument : ValueFrom::panel);
}
