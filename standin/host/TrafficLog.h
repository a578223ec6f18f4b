#pragma once

// Everything that passes between host, plug-in and instrument, in order and
// timestamped: MIDI in hex, and the host parameter events an automation lane
// would record. Written to the --log file line by line as it happens, and
// kept in memory for the script's expectations. Safe to call from any thread.

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace HostKit
{
enum class Route
{
    pluginToInstrument,
    instrumentToPlugin,
    hostToPlugin,
    pluginToHost
};

const char* routeName (Route route);

struct TrafficEntry
{
    double ms;
    Route route;
    std::vector<uint8_t> bytes;
};

class TrafficLog
{
public:
    TrafficLog();
    ~TrafficLog();

    // Starts writing to this file (replaced); false when it cannot be opened.
    bool writeTo (const std::string& path);

    void midi (Route route, const uint8_t* bytes, size_t size);
    void midi (Route route, const std::vector<uint8_t>& bytes) { midi (route, bytes.data(), bytes.size()); }

    // A line that is not MIDI (parameter events, script steps).
    void event (Route route, const std::string& text);
    void note (const std::string& text);

    // MIDI entries of one route since the last mark.
    std::vector<TrafficEntry> since (Route route) const;
    // Later queries see only what comes after this.
    void mark();

    double elapsedMs() const;
    static std::string hex (const std::vector<uint8_t>& bytes);

private:
    void writeLine (const std::string& line);

    mutable std::mutex lock;
    std::FILE* file = nullptr;
    std::vector<TrafficEntry> entries;
    size_t markedAt = 0;
    const double startMs;
};
} // namespace HostKit
