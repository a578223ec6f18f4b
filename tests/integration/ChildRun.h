#pragma once

// Runs a program as a child process and says how it ended: by its own exit
// (with its code), by a signal, or killed at a time limit. juce::ChildProcess
// reports a child killed by a signal as exit code 0, which would take a
// crash for a pass.

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

struct ChildRun
{
    enum class End { exited, signalled, timedOut, notStarted };

    End end = End::notStarted;
    int exitCode = -1;
    int signal = 0;
    std::string output;   // stdout and stderr, interleaved; the head of it when it runs long
    size_t droppedBytes = 0;

    bool passed() const { return end == End::exited && exitCode == 0; }

    juce::String describe() const
    {
        switch (end)
        {
            case End::exited:     return "exit code " + juce::String (exitCode);
            case End::signalled:  return "killed by signal " + juce::String (signal) + " (" + juce::String (::strsignal (signal)) + ")";
            case End::timedOut:   return "still running at the time limit"
                                         + (droppedBytes > 0 ? ", " + juce::String ((juce::int64) droppedBytes) + " bytes of output beyond what is shown" : juce::String());
            case End::notStarted: break;
        }
        return "could not be started";
    }
};

// Starts `args` (args[0] the program) with the current environment plus
// `extraEnvironment` ("NAME=value" entries).
class ChildProcessRunner
{
public:
    ChildProcessRunner() = default;
    // Output past `outputLimit` bytes is counted, not kept.
    explicit ChildProcessRunner (size_t outputLimit) : maxOutput (outputLimit) {}

    ChildProcessRunner (const ChildProcessRunner&) = delete;
    ChildProcessRunner& operator= (const ChildProcessRunner&) = delete;

    bool start (const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment)
    {
        int fds[2];
        if (::pipe2 (fds, O_CLOEXEC) != 0)
            return false;

        std::vector<std::string> env (extraEnvironment);
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back (*e);   // later entries lose to the earlier, extra ones

        std::vector<char*> argv, envp;
        for (auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);
        for (auto& e : env)
            envp.push_back (const_cast<char*> (e.c_str()));
        envp.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, fds[1], STDERR_FILENO);
        const int failed = ::posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        ::close (fds[1]);

        if (failed != 0)
        {
            ::close (fds[0]);
            pid = 0;
            return false;
        }

        readEnd = fds[0];
        ::fcntl (readEnd, F_SETFL, O_NONBLOCK);
        started = std::chrono::steady_clock::now();
        return true;
    }

    // Collects output; true once the child has ended (or was killed at the
    // time limit), with `result` filled in.
    bool poll (std::chrono::seconds limit)
    {
        if (pid == 0)
            return true;

        drain();
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            drain();
            finish (status, false);
            return true;
        }

        if (std::chrono::steady_clock::now() - started > limit)
        {
            stop();
            return true;
        }
        return false;
    }

    // The running child's process id (0 once it has ended).
    pid_t processId() const noexcept { return pid; }

    // Kills the child now; it reads as killed at the time limit.
    void stop()
    {
        if (pid == 0)
            return;
        int status = 0;
        ::kill (pid, SIGKILL);
        ::waitpid (pid, &status, 0);
        drain();
        finish (status, true);
    }

    ChildRun result;

private:
    void drain()
    {
        char buffer[4096];
        for (;;)
        {
            const auto n = ::read (readEnd, buffer, sizeof (buffer));
            if (n <= 0)
                break;
            // A child that floods its output (a loop that logs) must not
            // flood the parent's memory too.
            const auto kept = std::min ((size_t) n, maxOutput - std::min (maxOutput, result.output.size()));
            result.output.append (buffer, kept);
            result.droppedBytes += (size_t) n - kept;
        }
    }

    void finish (int status, bool timedOut)
    {
        ::close (readEnd);
        pid = 0;
        if (timedOut)
            result.end = ChildRun::End::timedOut;
        else if (WIFSIGNALED (status))
        {
            result.end = ChildRun::End::signalled;
            result.signal = WTERMSIG (status);
        }
        else
        {
            result.end = ChildRun::End::exited;
            result.exitCode = WEXITSTATUS (status);
        }
    }

    size_t maxOutput = 256 * 1024;
    pid_t pid = 0;
    int readEnd = -1;
    std::chrono::steady_clock::time_point started;
};

// Runs `args` to its end (or kills it at `limit`) and says how it ended.
inline ChildRun runChild (const std::vector<std::string>& args, std::chrono::seconds limit,
                          const std::vector<std::string>& extraEnvironment = {})
{
    ChildProcessRunner runner;
    if (! runner.start (args, extraEnvironment))
        return runner.result;
    while (! runner.poll (limit))
        ::usleep (20 * 1000);
    return runner.result;
}

// Children and their parent meet through files in a scratch folder, named
// in the child's environment.
inline juce::String childVariable (const char* name)
{
    return juce::SystemStats::getEnvironmentVariable (name, {});
}

// Waits until `file` exists; false once timeoutMs have passed without it.
inline bool waitForFile (const juce::File& file, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! file.exists())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}
