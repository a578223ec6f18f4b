/*
 * A watcher thread looks through the calls now running, grouped by thread, and ends the process
 * when one has passed the limit. Call objects add and remove their entries under the same lock the
 * watcher reads them with. On a timeout gdb is tried first for the stacks. If that gives none,
 * each thread is signalled in turn to print its own, with `stackWritten` as the handshake.
 */
#include "Watchdog.h"

#include <csignal>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace HostKit
{
namespace
{
// The kernel's thread id, the one that tgkill and /proc/self/task use, which a std::thread::id is
// not.
long currentThread() { return (long) syscall (SYS_gettid); }

std::atomic<bool> stackWritten { false };

// Runs on the thread whose stack is asked for; only async-signal-safe calls
// (backtrace is loaded beforehand, so it allocates nothing here).
void writeStack (int)
{
    char name[64] = "?";
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/self/task/%ld/comm", currentThread());
    if (const int fd = open (path, O_RDONLY); fd >= 0)
    {
        const auto n = read (fd, name, sizeof (name) - 1);
        // The name read ends in a newline, which the terminator replaces: "audio" arrives as 6
        // bytes and index 5 becomes 0.
        name[n > 0 ? n - 1 : 0] = 0;
        close (fd);
    }
    char head[128];
    const int length = std::snprintf (head, sizeof (head), "--- thread %ld (%s)\n", currentThread(), name);
    [[maybe_unused]] auto written = write (STDERR_FILENO, head, (size_t) length);
    void* frames[48];
    backtrace_symbols_fd (frames, backtrace (frames, 48), STDERR_FILENO);
    // Set last, so the watcher goes on to the next thread only once this stack is out.
    stackWritten = true;
}
} // namespace

Watchdog::Watchdog (int limit) : limitMs (limit)
{
    void* warmUp[4];
    backtrace (warmUp, 4);
    struct sigaction action {};
    action.sa_handler = writeStack;
    sigemptyset (&action.sa_mask);
    // Installed before the watcher starts, because an unhandled SIGUSR2 would end the process. The
    // handler is process-wide.
    sigaction (SIGUSR2, &action, nullptr);
    watcher = std::thread ([this] { watch(); });
}

Watchdog::~Watchdog()
{
    // The watcher may be asleep, so the join can take about 100 ms. Every Call must be gone by
    // then, as it refers to this object.
    stopping = true;
    watcher.join();
}

Watchdog::Call::Call (Watchdog& w, const juce::String& what) : owner (w), thread (currentThread())
{
    const std::lock_guard<std::mutex> g (owner.lock);
    owner.running[thread].push_back ({ what, juce::Time::getMillisecondCounterHiRes() });
}

Watchdog::Call::~Call()
{
    const std::lock_guard<std::mutex> g (owner.lock);
    auto& calls = owner.running[thread];
    // Removes the newest entry without looking at it, so the Calls of one thread must end in
    // reverse order of their start, as nested scopes do.
    calls.pop_back();
    if (calls.empty())
        owner.running.erase (thread);
}

void Watchdog::watch()
{
    while (! stopping)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        const double now = juce::Time::getMillisecondCounterHiRes();
        // Still held while `fail` runs, so `running` cannot change under its report.
        const std::lock_guard<std::mutex> g (lock);
        for (const auto& [thread, calls] : running)
            for (const auto& call : calls)
                if (now - call.startMs > limitMs)
                    fail (call.what, thread, now - call.startMs);
    }
}

void Watchdog::fail (const juce::String& what, long thread, double elapsedMs)
{
    std::fprintf (stderr, "WATCHDOG: \"%s\" on thread %ld has not returned after %.1f s: the host is frozen\n",
                  what.toRawUTF8(), thread, elapsedMs / 1000.0);
    for (const auto& [other, calls] : running)
        for (const auto& call : calls)
            std::fprintf (stderr, "  thread %ld is in \"%s\" for %.1f s\n", other, call.what.toRawUTF8(),
                          (juce::Time::getMillisecondCounterHiRes() - call.startMs) / 1000.0);
    std::fprintf (stderr, "the threads' stacks:\n");
    std::fflush (stderr);

    // gdb tells the whole stacks, the plug-in's too, where it is installed.
    const juce::File gdb ("/usr/bin/gdb");
    if (gdb.existsAsFile())
    {
        // Where the kernel limits tracing to a process's descendants, gdb, being our child, could
        // not attach to us without this.
        prctl (PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        juce::ChildProcess stacks;
        if (stacks.start (juce::StringArray { gdb.getFullPathName(), "-p", juce::String ((int) getpid()), "-batch",
                                              "-ex", "thread apply all bt 30" }))
        {
            const auto text = stacks.readAllProcessOutput();
            // Without this text gdb has shown no stacks, so the signal way below is tried.
            if (text.contains ("Thread "))
            {
                std::fprintf (stderr, "%s\n", text.toRawUTF8());
                std::fflush (stderr);
                std::_Exit (frozenExitCode);
            }
        }
    }

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        // Cleared before the signal is sent, or the previous thread's answer would end the wait at
        // once.
        stackWritten = false;
        if (syscall (SYS_tgkill, getpid(), task.getFileName().getIntValue(), SIGUSR2) != 0)
            continue;
        // A thread that blocks the signal never answers, so it is given about half a second (50
        // waits of 10 ms).
        for (int waited = 0; waited < 50 && ! stackWritten; ++waited)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    std::fflush (stderr);
    // Skips destructors and exit handlers, which could wait for the frozen thread.
    std::_Exit (frozenExitCode);
}
} // namespace HostKit
