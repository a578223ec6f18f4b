#include "engine/InstrumentAnswers.h"

namespace
{
bool isLate (juce::uint32 sentMs, juce::uint32 nowMs)
{
    // Unsigned: the millisecond counter's wrap-around does no harm.
    return nowMs - sentMs > InstrumentAnswers::replyWindowMs;
}
} // namespace

void InstrumentAnswers::asked (const Request& newer)
{
    Request request = newer;
    for (int i = count; --i >= 0;)
        if (requests[(size_t) i].kind == request.kind)
        {
            // The answer on its way may be to this one, unless its time is up.
            if (! isLate (requests[(size_t) i].sentMs, request.sentMs))
                request.editMark = requests[(size_t) i].editMark;
            removeAt (i);
        }

    // Room for one of each kind; kept as a bound all the same.
    if (count == capacity)
        removeAt (0);
    requests[(size_t) count++] = request;
}

InstrumentAnswers::Answer InstrumentAnswers::answer (Kind kind, juce::uint32 nowMs)
{
    Answer result;
    // A request past its window was given up: what comes now is no answer to it.
    giveUpLate (nowMs);

    for (int i = 0; i < count; ++i)
        if (requests[(size_t) i].kind == kind)
        {
            result.answered = true;
            result.request = requests[(size_t) i];
            removeAt (i);
            break;
        }

    result.backOnline = ! online;
    online = true;
    ++heard;
    return result;
}

bool InstrumentAnswers::waitingFor (Kind kind) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (requests[(size_t) i].kind == kind)
            return true;
    return false;
}

bool InstrumentAnswers::giveUpLate (juce::uint32 nowMs)
{
    bool gaveUp = false;
    for (int i = count; --i >= 0;)
        if (isLate (requests[(size_t) i].sentMs, nowMs))
        {
            removeAt (i);
            gaveUp = true;
        }
    if (gaveUp)
        online = false;
    return gaveUp;
}

void InstrumentAnswers::removeAt (int index)
{
    for (int i = index; i + 1 < count; ++i)
        requests[(size_t) i] = requests[(size_t) i + 1];
    --count;
}
