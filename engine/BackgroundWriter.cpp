/*
 * Runs posted jobs one at a time on a single worker thread, in the order they were posted. One
 * mutex guards the queue, both flags and the notes, and one condition variable wakes the worker as
 * well as callers of waitUntilDone, hence notify_all.
 */
#include "engine/BackgroundWriter.h"

BackgroundWriter::~BackgroundWriter()
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        stopping = true;
    }
    changed.notify_all();

    // The thread empties the queue before it ends: nothing handed over is
    // dropped.
    if (thread.joinable())
        thread.join();
}

void BackgroundWriter::post (Job job)
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        jobs.push_back (std::move (job));
        // Tested under the lock, so two threads posting at once cannot both start a worker; the
        // new thread waits in run until the lock is released.
        if (! thread.joinable())
            thread = std::thread ([this] { run(); });
    }
    changed.notify_all();
}

void BackgroundWriter::waitUntilDone()
{
    std::unique_lock<std::mutex> hold (lock);
    // A running job has already left the queue, so an empty queue alone does not mean done.
    changed.wait (hold, [this] { return jobs.empty() && ! working; });
}

bool BackgroundWriter::busy() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return working || ! jobs.empty();
}

juce::StringArray BackgroundWriter::takeNotes()
{
    const std::lock_guard<std::mutex> hold (lock);
    auto taken = notes;
    notes.clear();
    return taken;
}

void BackgroundWriter::run()
{
    std::unique_lock<std::mutex> hold (lock);
    for (;;)
    {
        changed.wait (hold, [this] { return stopping || ! jobs.empty(); });
        if (jobs.empty())
            return;   // stopping, and nothing is left

        auto job = std::move (jobs.front());
        jobs.pop_front();
        working = true;
        hold.unlock();

        juce::String note;
        try
        {
            note = job();
        }
        catch (const std::exception& e)
        {
            note = "A file could not be written (" + juce::String (e.what()) + ").";
        }
        job = nullptr;   // what the job held goes here, not under the lock

        hold.lock();
        working = false;
        if (note.isNotEmpty())
            notes.add (note);
        changed.notify_all();
    }
}
