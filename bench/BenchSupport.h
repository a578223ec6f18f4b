#pragma once

// What every benchmark shares: timing one piece of work, taking the median of
// several measurements (a shared machine's noise lands in the tails), and
// printing a figure beside its baseline. Plain C++, no JUCE, so the hosted
// benchmarks (with the stand-in host's JUCE) use it as well.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace Bench
{
using Clock = std::chrono::steady_clock;

inline double microsecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::micro> (Clock::now() - start).count();
}

// The time one call of `work` takes, in microseconds.
template <typename Work>
double microseconds (Work&& work)
{
    const auto start = Clock::now();
    work();
    return microsecondsSince (start);
}

// The mean time of `count` calls of work (i), in microseconds.
template <typename Work>
double microsecondsEach (int count, Work&& work)
{
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        work (i);
    return microsecondsSince (start) / std::max (1, count);
}

// The CPU time the calling thread has used, in microseconds: on a loaded
// machine it shows the work of a step where wall time also shows the waiting.
inline double threadCpuMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e6 + (double) t.tv_nsec * 1e-3;
}

inline double median (std::vector<double> samples)
{
    if (samples.empty())
        return 0.0;
    std::sort (samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    return samples.size() % 2 != 0 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2.0;
}

// The machine's load averages (1, 5, 15 min), for figures taken on a shared
// machine: printed with every run so that a figure is read with its load.
inline void printLoad (const char* when)
{
    double one = 0, five = 0, fifteen = 0;
    if (auto* f = std::fopen ("/proc/loadavg", "r"))
    {
        if (std::fscanf (f, "%lf %lf %lf", &one, &five, &fifteen) != 3)
            one = five = fifteen = 0;
        std::fclose (f);
    }
    std::printf ("load average %s: %.2f %.2f %.2f\n", when, one, five, fifteen);
}

// One line: the figure, its baseline and their ratio, in the given unit.
inline void report (const char* what, double value, double baseline, const char* unit)
{
    if (baseline > 0.0)
        std::printf ("%-52s %10.2f %-3s  baseline %10.2f %-3s  %7.2fx\n", what, value, unit, baseline, unit,
                     value / baseline);
    else
        std::printf ("%-52s %10.2f %-3s\n", what, value, unit);
}
} // namespace Bench
