#pragma once

// Pictures whose pixels are made the first time something draws them (or
// reads their pixels), not when they are loaded: the image store can hand
// out every picture a window may draw while the window's first paint decodes
// only what it shows. An embedded PNG's size and pixel format come from its
// header, so layout, validity and size checks need no decoding. Thread-safe:
// the first reader makes the pixels, a concurrent one waits for them.

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace HvsResorPicture
{
// The picture behind data (an embedded PNG, which must outlive the image).
// Invalid when the data is not a PNG; a PNG whose pixels do not decode draws
// nothing.
juce::Image lazy (const void* data, size_t size);

// An image of the given format and size whose pixels `make` produces the
// first time something draws it (or reads its pixels): for a picture built
// for a size that a layout may pass through without ever showing. What make
// returns is converted to the format; at another size it is replaced by a
// clear image.
juce::Image deferred (juce::Image::PixelFormat format, int width, int height, std::function<juce::Image()> make);

// Whether the image's pixels have been decoded (true for any image that is
// not lazy).
bool isDecoded (const juce::Image& image);

// Decodes a lazy image's pixels now, on the calling thread (nothing for any
// other image).
void decodeNow (const juce::Image& image);
} // namespace HvsResorPicture
