/*
 * Wraps a picture in a pixel-data class that knows its format and size from the start but runs a
 * maker function only when pixels are first asked for. An embedded PNG gets its format and size
 * from a header parse, a deferred picture from its caller. Drawing, cloning, direct pixel access
 * and forced decoding all pass through one mutex-guarded accessor, so the maker runs once and
 * later requests reach the stored result. The free functions at the end build such images and
 * recognise them by a dynamic cast, treating any other image as already decoded.
 */
#include "controls/HvsResorPicture.h"

#include <cstring>
#include <mutex>

namespace
{
struct PngHeader
{
    int width = 0, height = 0;
    bool hasAlpha = false;
};

juce::uint32 bigEndian32 (const juce::uint8* p)
{
    return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
}

// The size and whether the decoded picture has alpha, as JUCE's PNG decoder
// decides it: an alpha channel in the colour type, or a transparency chunk.
bool readPngHeader (const juce::uint8* d, size_t size, PngHeader& header)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    // The 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data,
    // 4 checksum), so the fixed offsets read below, up to 25, stay inside the data.
    if (size < 33 || std::memcmp (d, signature, sizeof (signature)) != 0 || std::memcmp (d + 12, "IHDR", 4) != 0)
        return false;

    header.width = (int) bigEndian32 (d + 16);
    header.height = (int) bigEndian32 (d + 20);
    const int colourType = d[25];
    // Bit 4 is set in colour types 4 (grey with alpha) and 6 (RGB with alpha), and clear in 0, 2
    // and 3.
    header.hasAlpha = (colourType & 4) != 0;
    if (header.width <= 0 || header.height <= 0 || header.width > 65535 || header.height > 65535)
        return false;

    // Chunks up to the first image data: a transparency chunk gives alpha.
    for (size_t at = 8; at + 12 <= size;)
    {
        const auto length = (size_t) bigEndian32 (d + at);
        const auto* type = d + at + 4;
        if (std::memcmp (type, "IDAT", 4) == 0)
            break;
        if (std::memcmp (type, "tRNS", 4) == 0)
            header.hasAlpha = true;
        // Compared with what is left instead of added first, so that a huge length cannot wrap
        // `at`; the loop condition keeps the subtraction from going below zero.
        if (length > size - at - 12)
            break;
        // The 12 covers length, type and checksum: IHDR at 8 with length 13 leads to the next
        // chunk at 33.
        at += length + 12;
    }
    return true;
}

class LazyPicturePixels final : public juce::ImagePixelData
{
public:
    using Make = std::function<juce::Image()>;

    LazyPicturePixels (juce::Image::PixelFormat format, int w, int h, Make makePixels)
        : ImagePixelData (format, w, h), make (std::move (makePixels))
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return pixels()->createLowLevelContext();
    }

    // The copy is made from the finished pixels, so a duplicate is an ordinary image and no longer
    // lazy.
    Ptr clone() override { return pixels()->clone(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                               juce::Image::BitmapData::ReadWriteMode mode) override
    {
        pixels()->initialiseBitmapData (bitmap, x, y, mode);
    }

    void makeNow() { pixels(); }

    bool isMade() const
    {
        // The same lock is held while the pixels are being made, so a query during a decode waits
        // for its end.
        const std::lock_guard<std::mutex> lock (makeLock);
        return made.isValid();
    }

private:
    // Holds the lock while `make` runs, which is what makes a second thread wait instead of
    // decoding again. The mutex is not recursive, so `make` must not draw or read this same image.
    juce::ImagePixelData* pixels()
    {
        const std::lock_guard<std::mutex> lock (makeLock);
        if (! made.isValid())
        {
            auto image = make != nullptr ? make() : juce::Image();
            // The size and format were given out at construction and layouts already rely on them,
            // so the result is forced to match whatever `make` returned.
            if (! image.isValid() || image.getWidth() != width || image.getHeight() != height)
                image = juce::Image (pixelFormat, width, height, true, juce::SoftwareImageType());
            else if (image.getFormat() != pixelFormat)
                image = image.convertedToFormat (pixelFormat);
            made = image;
            make = nullptr;   // what it held is no longer needed
        }
        // The pointer stays good after the lock is released: `made` keeps the pixels alive and is
        // not assigned again once valid.
        return made.getPixelData();
    }

    Make make;
    mutable std::mutex makeLock;
    juce::Image made;
};
} // namespace

namespace HvsResorPicture
{
juce::Image lazy (const void* data, size_t size)
{
    PngHeader header;
    if (data == nullptr || ! readPngHeader (static_cast<const juce::uint8*> (data), size, header))
        return {};
    return juce::Image (new LazyPicturePixels (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, header.width,
                                               header.height, [data, size] { return juce::ImageFileFormat::loadFrom (data, size); }));
}

juce::Image deferred (juce::Image::PixelFormat format, int width, int height, std::function<juce::Image()> make)
{
    if (width <= 0 || height <= 0)
        return {};
    return juce::Image (new LazyPicturePixels (format, width, height, std::move (make)));
}

void decodeNow (const juce::Image& image)
{
    if (auto* lazyPixels = dynamic_cast<LazyPicturePixels*> (image.getPixelData()))
        lazyPixels->makeNow();
}

bool isDecoded (const juce::Image& image)
{
    if (auto* lazyPixels = dynamic_cast<LazyPicturePixels*> (image.getPixelData()))
        return lazyPixels->isMade();
    return true;
}
} // namespace HvsResorPicture
