// What the plug-in waits for from the instrument: answers matched to the
// requests still waiting for them, in order, the late ones given up, and the
// on-line state following the answers.

#include <gtest/gtest.h>

#include "engine/InstrumentAnswers.h"

namespace
{
using Kind = InstrumentAnswers::Kind;
constexpr juce::uint32 window = InstrumentAnswers::replyWindowMs;

InstrumentAnswers::Request request (Kind kind, juce::uint32 at, int tag = 0, juce::uint32 mark = 0)
{
    return { kind, at, tag, mark };
}
} // namespace

TEST (InstrumentAnswers, ANewerRequestOfAKindIsTheOneAnAnswerServes)
{
    // The write dialog asks and the instrument misses it; RECV asks again.
    // The answer is RECV's, and nothing is left waiting to time out.
    InstrumentAnswers answers;
    answers.asked (request (Kind::identity, 1000));
    answers.asked (request (Kind::currentProgram, 1010, 2, 7));
    answers.asked (request (Kind::currentProgram, 1020, 0, 9));

    const auto heard = answers.answer (Kind::currentProgram, 1100);
    ASSERT_TRUE (heard.answered);
    EXPECT_EQ (heard.request.tag, 0);
    EXPECT_EQ (heard.request.editMark, 7u) << "the answer may be the older request's, made before mark 9";
    EXPECT_FALSE (answers.answer (Kind::currentProgram, 1110).answered) << "the older request was given up";
    EXPECT_TRUE (answers.waiting()) << "the identity request still waits";
    EXPECT_TRUE (answers.answer (Kind::identity, 1130).answered);
    EXPECT_FALSE (answers.waiting());
    EXPECT_FALSE (answers.giveUpLate (1020 + window + 1));
    EXPECT_TRUE (answers.isOnline());
    EXPECT_EQ (answers.answersHeard(), 3u);
}

// Only a request whose answer may still come passes its edit mark on: one
// whose time is up (the watch not yet round to give it up) does not.
TEST (InstrumentAnswers, ANewerRequestTakesTheMarkOfAnOlderOneStillInTime)
{
    struct Case { juce::uint32 newerAt; juce::uint32 mark; };
    for (const auto c : { Case { 1000 + window, 7 }, Case { 1001 + window, 9 } })
    {
        InstrumentAnswers answers;
        answers.asked (request (Kind::currentProgram, 1000, 0, 7));
        answers.asked (request (Kind::numberedProgram, c.newerAt, 0, 8));
        answers.asked (request (Kind::currentProgram, c.newerAt, 0, 9));
        EXPECT_TRUE (answers.waitingFor (Kind::numberedProgram));
        EXPECT_FALSE (answers.waitingFor (Kind::identity));
        EXPECT_EQ (answers.answer (Kind::currentProgram, c.newerAt).request.editMark, c.mark) << c.newerAt;
        EXPECT_FALSE (answers.waitingFor (Kind::currentProgram));
    }
}

TEST (InstrumentAnswers, ALateRequestIsGivenUpAndTheNextAnswerBringsTheInstrumentBack)
{
    struct Case { juce::uint32 answerAt; bool answered; bool gaveUpFirst; };
    // The answer at the window's end still counts; a moment later the
    // request was given up, and the dump is the instrument's own.
    for (const auto c : { Case { 5000 + window, true, false }, Case { 5001 + window, false, true } })
    {
        InstrumentAnswers answers;
        answers.asked (request (Kind::currentProgram, 5000, 2));
        EXPECT_EQ (answers.giveUpLate (c.answerAt), c.gaveUpFirst) << c.answerAt;
        EXPECT_EQ (answers.isOnline(), ! c.gaveUpFirst);
        const auto heard = answers.answer (Kind::currentProgram, c.answerAt);
        EXPECT_EQ (heard.answered, c.answered) << c.answerAt;
        EXPECT_EQ (heard.backOnline, c.gaveUpFirst);
        EXPECT_TRUE (answers.isOnline());
        EXPECT_FALSE (answers.waiting());
    }
}

TEST (InstrumentAnswers, OnlyWhatIsLateIsGivenUpEvenAcrossTheCountersWrap)
{
    InstrumentAnswers answers;
    const juce::uint32 nearWrap = 0xFFFFFFFFu - 100;
    answers.asked (request (Kind::numberedProgram, nearWrap));
    answers.asked (request (Kind::identity, nearWrap + 2000));   // past the wrap
    EXPECT_FALSE (answers.giveUpLate (nearWrap + window));
    EXPECT_TRUE (answers.giveUpLate (nearWrap + window + 1));
    EXPECT_TRUE (answers.waiting()) << "the later request has time left";
    EXPECT_FALSE (answers.isOnline());
    EXPECT_TRUE (answers.answer (Kind::identity, nearWrap + 2100).answered);
}

TEST (InstrumentAnswers, APollShowsOffLineUntilAnAnswerAndAFloodKeepsTheLatest)
{
    InstrumentAnswers answers;
    EXPECT_TRUE (answers.isOnline()) << "nothing known against it yet";
    answers.polled();
    EXPECT_FALSE (answers.isOnline());
    EXPECT_TRUE (answers.answer (Kind::identity, 10).backOnline);

    for (juce::uint32 t = 0; t < 100; ++t)
        answers.asked (request (Kind::currentProgram, 100 + t, (int) t));
    EXPECT_EQ (answers.answer (Kind::currentProgram, 300).request.tag, 99);
}
