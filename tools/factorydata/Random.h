#pragma once

// A small seeded generator (SplitMix64): the same seed gives the same data
// sets on every machine and compiler, which std:: distributions do not
// promise.

#include <cstdint>

class Random
{
public:
    explicit Random (uint64_t seed) : state (seed) {}

    uint64_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in lo..hi, both included.
    int range (int lo, int hi) { return lo + (int) (next() % (uint64_t) (hi - lo + 1)); }

    // True with the given chance in percent.
    bool chance (int percent) { return range (0, 99) < percent; }

    template <typename T, int N>
    const T& pick (const T (&items)[N]) { return items[range (0, N - 1)]; }

private:
    uint64_t state;
};
