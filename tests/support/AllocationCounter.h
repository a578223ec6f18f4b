#pragma once

// Counts the heap allocations the current thread makes while a scope is
// open, for tests of code that runs on the audio thread, where an
// allocation can stall the host. It replaces the global operator new of the
// test programs; with a sanitizer, which has its own, it counts nothing and
// says it is not available.

#include <functional>

namespace AllocationCounter
{
bool available();

class Scope
{
public:
    Scope();
    ~Scope();
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

    // Allocations on this thread since the scope opened.
    long count() const;

private:
    long startedAt;
};

// Calls `atEach` at every allocation the current thread makes while it is
// open (not at those `atEach` makes itself): a point deep inside code that
// makes texts or lists, where a test can look at what that code holds.
class Hook
{
public:
    explicit Hook (std::function<void()> atEach);
    ~Hook();
    Hook (const Hook&) = delete;
    Hook& operator= (const Hook&) = delete;

private:
    std::function<void()> atEach;
};
} // namespace AllocationCounter
