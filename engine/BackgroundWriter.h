#pragma once

// Writes that outlive the window that asked for them: a window that closes
// hands its file work over and goes, rather than holding the host's message
// thread while a large file is written and flushed to disk. The jobs run one
// after the other on a thread of the writer's own, started with the first
// job, and never wait for the message thread or for the host.
//
// The destructor runs what is left to its end, so an owner that lives as
// long as the code the jobs run (a static of the module) never leaves a job
// running past the module's unloading. Each job bounds its own waits (a
// lock on a shared file is given up after a while); what is left is the
// disk's time. A process that ends without running its static destructors
// leaves the last files as they were before, whole, as every write goes
// through SafeFileWriter.

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundWriter
{
public:
    // A job returns what the user should be told of how it went (the next
    // window says it), or nothing.
    using Job = std::function<juce::String()>;

    BackgroundWriter() = default;
    ~BackgroundWriter();

    // Any thread. Runs after every job handed over before it.
    void post (Job job);

    // Returns once every job handed over so far has finished: a window that
    // reads a file back first lets its own last write land.
    void waitUntilDone();
    bool busy() const;

    // What the finished jobs had to say, oldest first; each once.
    juce::StringArray takeNotes();

private:
    void run();

    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool working = false;    // a job is running
    bool stopping = false;
    juce::StringArray notes;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (BackgroundWriter)
};
