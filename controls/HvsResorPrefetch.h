#pragma once

// Decodes pictures on threads of their own before a window draws them: an
// editor on its way has them decoded while it builds itself, and its first
// paint finds them ready or shares the work. Neither call waits. The threads
// start with the first list (the first editor asked for) and end when the
// module is unloaded.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace HvsResorPrefetch
{
// Queues the pictures (lazy ones, HvsResorPicture) for decoding; a picture
// that something draws meanwhile is decoded there, once, and skipped here.
void decode (std::vector<juce::Image> pictures);

// Drops what is still queued (nobody is left to draw it); the picture being
// decoded is finished and dropped.
void cancel();

// Waits until the queue is empty and no picture is being decoded: for tests
// and benchmarks that need a known state.
void waitUntilIdle();
} // namespace HvsResorPrefetch
