/*
 * Tracks, per parameter, the value the host holds, a report still to be told and the recent
 * reports that may come back. A change is posted, handed out by takePosted and recorded through
 * reported; a later host write is checked by takeEcho, and hostWrote takes it as an edit. The echo
 * rings are touched only under echoLock, while the known and posted values are atomics that can be
 * read without it.
 */
#include "engine/HostReports.h"

#include <cmath>

HostReports::HostReports (int numParameters)
    : size (numParameters),
      knownValue (new std::atomic<float>[(size_t) numParameters]),
      postedValue (new std::atomic<float>[(size_t) numParameters]),
      posted (new std::atomic<bool>[(size_t) numParameters]),
      echoes (new Echo[(size_t) numParameters * echoDepth]),
      echoCount (new juce::uint8[(size_t) numParameters])
{
    // The echo entries themselves start uninitialised; a count of 0 keeps them from being read.
    for (int h = 0; h < size; ++h)
    {
        knownValue[(size_t) h].store (0.0f);
        postedValue[(size_t) h].store (0.0f);
        posted[(size_t) h].store (false);
        echoCount[(size_t) h] = 0;
    }
}

float HostReports::known (int h) const noexcept
{
    return knownValue[(size_t) h].load (std::memory_order_relaxed);
}

void HostReports::setKnown (int h, float value) noexcept
{
    knownValue[(size_t) h].store (value, std::memory_order_relaxed);
}

void HostReports::hostRead (int h, float value, float halfStep, bool holds)
{
    if (! holds)
        return;
    const juce::SpinLock::ScopedLockType sl (echoLock);
    setKnown (h, value);
    echoCount[(size_t) h] = 0;
    // A waiting report equal to what was just read has nothing left to tell. One that differs by
    // more than half a step stays posted.
    if (posted[(size_t) h].load (std::memory_order_acquire)
        && std::abs (postedValue[(size_t) h].load (std::memory_order_relaxed) - value) <= halfStep)
        withdraw (h);
}

void HostReports::hostWrote (int h, float value)
{
    const juce::SpinLock::ScopedLockType sl (echoLock);
    setKnown (h, value);
    withdraw (h);
    echoCount[(size_t) h] = 0;
}

void HostReports::reported (int h, float value, double nowMs)
{
    setKnown (h, value);

    const juce::SpinLock::ScopedLockType sl (echoLock);
    auto* ring = echoes.get() + (size_t) h * echoDepth;
    auto& count = echoCount[(size_t) h];
    if (count == echoDepth)
    {
        // The ring is full, so the oldest report makes room and the order stays oldest first.
        std::copy (ring + 1, ring + echoDepth, ring);
        --count;
    }
    ring[count++] = { value, nowMs };
}

bool HostReports::takeEcho (int h, float value, float halfStep, double windowMs, double nowMs)
{
    // The host's stale view: it sends what it holds before our newer value
    // has reached it.
    if (posted[(size_t) h].load (std::memory_order_acquire) && std::abs (known (h) - value) <= halfStep)
        return true;

    // Each entry of a value the list shows twice is reported on its own, so
    // its echoes come back on it alone.
    const juce::SpinLock::ScopedLockType sl (echoLock);
    auto* ring = echoes.get() + (size_t) h * echoDepth;
    auto& count = echoCount[(size_t) h];

    // Reports whose echo is no longer due are gone: an equal value now is
    // the host's own.
    int due = 0;
    // Entries are oldest first, so the walk can stop at the first one still within the window.
    while (due < count && nowMs - ring[due].reachedMs > windowMs)
        ++due;
    std::copy (ring + due, ring + count, ring);
    count = (juce::uint8) (count - due);

    for (int n = 0; n < count; ++n)
        if (std::abs (ring[n].value - value) <= halfStep)
        {
            // Drops the match and all older reports: with 0.2, 0.5 and 0.8 kept, an incoming 0.5
            // leaves only 0.8.
            std::copy (ring + n + 1, ring + count, ring);
            count = (juce::uint8) (count - (n + 1));
            return true;
        }
    return false;
}

void HostReports::post (int h, float value) noexcept
{
    postedValue[(size_t) h].store (value, std::memory_order_relaxed);
    posted[(size_t) h].store (true, std::memory_order_release);
    // Set last: takePosted clears this flag before it walks the entries, so a post arriving during
    // the walk raises it again and is not stranded.
    anyPosted.store (true, std::memory_order_release);
}

void HostReports::withdraw (int h) noexcept
{
    // anyPosted stays as it is, so hasPosted can be true with nothing left to tell.
    posted[(size_t) h].store (false, std::memory_order_release);
}

void HostReports::holdPostedFor (double milliseconds) noexcept
{
    holdUntilMs.store (juce::Time::getMillisecondCounterHiRes() + milliseconds);
}

bool HostReports::postedAreHeld() const noexcept
{
    const double until = holdUntilMs.load (std::memory_order_relaxed);
    // Zero means no hold was ever set. takePosted does not check this, so the caller has to ask
    // first.
    return until > 0.0 && juce::Time::getMillisecondCounterHiRes() < until;
}
