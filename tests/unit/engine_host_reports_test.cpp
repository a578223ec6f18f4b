// The rules by which a value the host sends is our own report coming back
// rather than an edit: within the time a host takes to return it, once, in
// order; or the host's stale view while a newer report waits for its road.

#include <gtest/gtest.h>

#include "engine/HostReports.h"

namespace
{
constexpr float halfStep = 0.5f / 127.0f;
constexpr double window = HostReports::echoMinimumMs;
constexpr int h = 50;

float step (int n) { return n / 127.0f; }
} // namespace

TEST (HostReportsEchoes, AReportComesBackOnceWithinItsTimeAndIsAnEditAfter)
{
    struct Case { double writtenAtMs; bool echo; };
    for (const auto& c : { Case { 0.0, true }, Case { window, true }, Case { window + 1.0, false }, Case { 5000.0, false } })
    {
        HostReports reports (1258);
        reports.reported (h, step (10), 1000.0);
        EXPECT_EQ (reports.takeEcho (h, step (10), halfStep, window, 1000.0 + c.writtenAtMs), c.echo) << c.writtenAtMs;
        EXPECT_FALSE (reports.takeEcho (h, step (10), halfStep, window, 1000.0 + c.writtenAtMs)) << "twice";
    }
}

TEST (HostReportsEchoes, EchoesComeBackInOrderAndOnTheirOwnEntry)
{
    HostReports reports (1258);
    reports.reported (h, step (10), 0.0);
    reports.reported (h, step (20), 10.0);
    reports.reported (995, step (30), 10.0);

    EXPECT_FALSE (reports.takeEcho (h, step (30), halfStep, window, 20.0)) << "another entry's report";
    EXPECT_FALSE (reports.takeEcho (1, step (30), halfStep, window, 20.0)) << "the twin's report";
    EXPECT_TRUE (reports.takeEcho (h, step (20), halfStep, window, 20.0));
    EXPECT_FALSE (reports.takeEcho (h, step (10), halfStep, window, 30.0)) << "older than one come back";
}

TEST (HostReportsEchoes, LargeBlocksKeepAnEchoDueForFourOfThem)
{
    EXPECT_EQ (HostReports::echoWindowMs (10.0), window);
    EXPECT_EQ (HostReports::echoWindowMs (100.0), 400.0);

    HostReports reports (1258);
    reports.reported (h, step (10), 0.0);
    EXPECT_TRUE (reports.takeEcho (h, step (10), halfStep, HostReports::echoWindowMs (100.0), 390.0));
}

TEST (HostReportsEchoes, AHostWriteVoidsItsOwnEntrysEchoes)
{
    HostReports reports (1258);
    reports.reported (h, step (10), 0.0);
    reports.hostWrote (h, step (40));
    EXPECT_FALSE (reports.takeEcho (h, step (10), halfStep, window, 10.0));
    EXPECT_EQ (reports.known (h), step (40));
}

TEST (HostReportsEchoes, WhatTheHostHoldsIsStaleWhileANewerReportWaits)
{
    HostReports reports (1258);
    reports.setKnown (h, step (10));
    reports.post (h, step (20));
    EXPECT_TRUE (reports.takeEcho (h, step (10), halfStep, window, 10000.0)) << "however late";
    EXPECT_FALSE (reports.takeEcho (h, step (11), halfStep, window, 10000.0)) << "another value is an edit";

    reports.takePosted ([&] (int entry, float value) { reports.reported (entry, value, 10000.0); });
    EXPECT_FALSE (reports.takeEcho (h, step (10), halfStep, window, 10001.0)) << "the host has the newer one";
}

TEST (HostReportsEchoes, OnlyReadsTheHostHoldsTellWhatItHolds)
{
    // JUCE's client reads a value before each write it passes on, to compare:
    // that says nothing of what the host holds.
    HostReports reports (1258);
    reports.setKnown (h, step (10));
    reports.post (h, step (20));
    reports.hostRead (h, step (20), halfStep, false);
    EXPECT_TRUE (reports.isPosted (h));
    EXPECT_EQ (reports.known (h), step (10));

    // A host syncing its edit controller (after a restore, or a program
    // change) does hold it.
    reports.hostRead (h, step (20), halfStep, true);
    EXPECT_FALSE (reports.isPosted (h));
    EXPECT_EQ (reports.known (h), step (20));
}

TEST (HostReportsEchoes, AHostThatHoldsAValueSendsNoEarlierReportBack)
{
    // Reports of 10 and then 20 reached the host; it read 30 and holds it:
    // a 10 it writes now, however soon, is its own edit.
    HostReports reports (1258);
    reports.reported (h, step (10), 1000.0);
    reports.reported (h, step (20), 1001.0);
    reports.hostRead (h, step (30), halfStep, false);
    EXPECT_TRUE (reports.takeEcho (h, step (10), halfStep, window, 1002.0)) << "a compare read holds nothing";

    reports.reported (h, step (10), 1003.0);
    reports.hostRead (h, step (30), halfStep, true);
    EXPECT_FALSE (reports.takeEcho (h, step (10), halfStep, window, 1004.0));
    EXPECT_FALSE (reports.takeEcho (h, step (20), halfStep, window, 1004.0));
}
