/*
 * Puts its own malloc, calloc and realloc in front of glibc's: a request adds one to a
 * thread-local counter and then goes on to the real allocator. A Scope notes the counter when it
 * opens and reports the difference, so scopes can nest and nothing is reset. A Hook lends the
 * counting step a pointer to its function for as long as it lives.
 */
#include "support/AllocationCounter.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define QUOREL_SANITIZED 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define QUOREL_SANITIZED 1
    #endif
#endif

namespace
{
thread_local long allocations = 0;
thread_local std::function<void()>* allocationHook = nullptr;
}

#ifndef QUOREL_SANITIZED
namespace
{
thread_local bool inHook = false;

void counted()
{
    ++allocations;
    if (allocationHook != nullptr && ! inHook)
    {
        // An allocation inside the hook comes back through here, still counted, and would recurse
        // without end.
        inHook = true;
        (*allocationHook)();
        inHook = false;
    }
}
}

// The C library's allocator, counted: operator new and JUCE's heap blocks
// both come here. glibc exports its own under these names.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);

void* malloc (std::size_t size)
{
    counted();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    counted();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    counted();
    return __libc_realloc (p, size);
}
}
#endif

namespace AllocationCounter
{
bool available()
{
#ifdef QUOREL_SANITIZED
    return false;
#else
    return true;
#endif
}

Scope::Scope() : startedAt (allocations) {}
Scope::~Scope() = default;

long Scope::count() const { return allocations - startedAt; }

Hook::Hook (std::function<void()> f) : atEach (std::move (f))
{
    allocationHook = &atEach;
}

Hook::~Hook()
{
    allocationHook = nullptr;
}
} // namespace AllocationCounter
