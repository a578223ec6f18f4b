#pragma once

// What the plug-in is waiting to hear from the instrument: the answers to
// the requests it sent (the identity poll, the current-program and the
// numbered-program requests), and whether the instrument answers at all.
//
// The instrument never says which request an answer belongs to, and may
// miss a request altogether: an answer is the one to the newest request of
// its kind, and a newer request gives up an older one of its kind still
// waiting. The answer that comes may still be the older one's, made before
// the instrument heard what was sent between the two: the newer request
// takes over the older one's edit mark, so what was edited or replaced
// since the older request is newer than the answer. So a command the
// musician gives after one the instrument missed (RECV after a write
// dialog that asked in vain) gets the answer, not the closed dialog, and
// no request the instrument did answer is left to time out and show it
// off-line. A request not answered within replyWindowMs is
// given up, and then the instrument counts as not answering (off-line)
// until it answers anything again. So a dump that comes long after the
// request it might have answered (a stalled instrument answering again, a
// program the musician sends from the instrument's menu) is taken for what
// it is: the instrument's own, never the answer some closed dialog asked
// for long ago.
//
// Plain data with the time handed in; the controller state holds it under
// stateLock.

#include <juce_core/juce_core.h>

#include <array>

class InstrumentAnswers
{
public:
    // A dump takes about 120 ms on a 5-pin cable, an identity reply much
    // less; this leaves room for a busy instrument without taking a program
    // the musician sends later as the answer.
    static constexpr juce::uint32 replyWindowMs = 3000;

    enum class Kind { identity, currentProgram, numberedProgram };

    // What a current-program request was for, handed back with its answer.
    struct Request
    {
        Kind kind = Kind::identity;
        juce::uint32 sentMs = 0;
        // The tag of the window's command that asked (0 plain receive or
        // read-back, 1 preset manager, 2 write dialog, 4 EDIT).
        int tag = 0;
        // The controller state's edit count when the request went out: a
        // parameter edited after it is newer than the answer.
        juce::uint32 editMark = 0;
    };

    // A request went out; an older one of its kind is given up, its edit
    // mark kept while its time is not up.
    void asked (const Request& newer);

    // An answer of this kind came at nowMs: the request it answers, when one
    // was waiting for it.
    struct Answer
    {
        bool answered = false;
        Request request;
        // The instrument was off-line: the window must be told it answers.
        bool backOnline = false;
    };
    Answer answer (Kind kind, juce::uint32 nowMs);

    // Gives up every request older than the reply window at nowMs. True when
    // one was given up: the instrument is now off-line.
    bool giveUpLate (juce::uint32 nowMs);

    // The identity poll shows the instrument off-line until it answers.
    void polled() { online = false; }

    bool waiting() const noexcept { return count > 0; }
    bool waitingFor (Kind kind) const noexcept;
    bool isOnline() const noexcept { return online; }
    // Counts every answer: one that came after a moment leaves it changed.
    juce::uint32 answersHeard() const noexcept { return heard; }

private:
    void removeAt (int index);

    static constexpr int capacity = 32;
    std::array<Request, capacity> requests {};
    int count = 0;
    // Nothing is known against the instrument until a request goes unanswered.
    bool online = true;
    juce::uint32 heard = 0;
};
