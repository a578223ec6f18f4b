/*
 * Stamps traffic with the milliseconds since the log was made, and writes it to a file when one is
 * open. MIDI is also kept in memory, where `mark` and `since` let a caller ask what one route
 * carried after a given moment. One mutex guards the file, the entries and the mark.
 */
#include "TrafficLog.h"

#include <chrono>

namespace HostKit
{
namespace
{
// A steady clock does not jump when the system time is changed, so differences between stamps stay
// meaningful.
double steadyMs()
{
    using namespace std::chrono;
    return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
}
} // namespace

const char* routeName (Route route)
{
    switch (route)
    {
        case Route::pluginToInstrument: return "plugin>instrument";
        case Route::instrumentToPlugin: return "instrument>plugin";
        case Route::hostToPlugin:       return "host>plugin";
        case Route::pluginToHost:       return "plugin>host";
    }
    return "?";
}

TrafficLog::TrafficLog() : startMs (steadyMs()) {}

TrafficLog::~TrafficLog()
{
    if (file != nullptr)
        std::fclose (file);
}

// A second call closes the earlier file first. On failure no file is open and lines are dropped,
// but MIDI entries are still kept in memory.
bool TrafficLog::writeTo (const std::string& path)
{
    std::lock_guard<std::mutex> g (lock);
    if (file != nullptr)
        std::fclose (file);
    file = std::fopen (path.c_str(), "w");
    return file != nullptr;
}

double TrafficLog::elapsedMs() const
{
    return steadyMs() - startMs;
}

// The bytes 0x90, 0x3C, 0x7F give "90 3C 7F".
std::string TrafficLog::hex (const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    text.reserve (bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i > 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

void TrafficLog::midi (Route route, const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size == 0)
        return;
    TrafficEntry entry { elapsedMs(), route, std::vector<uint8_t> (bytes, bytes + size) };
    char stamp[32];
    std::snprintf (stamp, sizeof stamp, "%10.3f ", entry.ms);
    // The line has to be built before the entry is moved into the list, as the move takes its
    // bytes.
    const auto line = stamp + std::string (routeName (route)) + " " + hex (entry.bytes);

    std::lock_guard<std::mutex> g (lock);
    entries.push_back (std::move (entry));
    writeLine (line);
}

// Goes to the file only: `since` does not return events or notes.
void TrafficLog::event (Route route, const std::string& text)
{
    char stamp[32];
    std::snprintf (stamp, sizeof stamp, "%10.3f ", elapsedMs());
    std::lock_guard<std::mutex> g (lock);
    writeLine (stamp + std::string (routeName (route)) + " " + text);
}

void TrafficLog::note (const std::string& text)
{
    char stamp[32];
    std::snprintf (stamp, sizeof stamp, "%10.3f ", elapsedMs());
    std::lock_guard<std::mutex> g (lock);
    writeLine (stamp + std::string ("# ") + text);
}

std::vector<TrafficEntry> TrafficLog::since (Route route) const
{
    std::lock_guard<std::mutex> g (lock);
    std::vector<TrafficEntry> result;
    // Entries are only ever appended, so the marked index stays valid. Copies are returned, usable
    // after the lock is released.
    for (size_t i = markedAt; i < entries.size(); ++i)
        if (entries[i].route == route)
            result.push_back (entries[i]);
    return result;
}

void TrafficLog::mark()
{
    std::lock_guard<std::mutex> g (lock);
    markedAt = entries.size();
}

// Callers already hold the lock. Taking it here again would deadlock, as std::mutex is not
// recursive.
void TrafficLog::writeLine (const std::string& line)
{
    // Flushed at once: a run that ends badly still leaves its log.
    if (file != nullptr)
    {
        std::fputs (line.c_str(), file);
        std::fputc ('\n', file);
        std::fflush (file);
    }
}
} // namespace HostKit
