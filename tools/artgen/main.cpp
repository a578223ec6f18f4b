// Draws every picture the system embeds and writes it as PNG.
//   quorel_artgen <output folder> [part of a name ...]
// With names given, only the pictures whose file name contains one of them
// are written. The build target `artwork` runs it on resources/images.
//   quorel_artgen --preview <file.png> [neo] [x y w h zoom]
// draws the pictures as their widgets show them, on one panel, optionally
// a magnified part of it.

#include "ArtPictures.h"
#include "ArtPreview.h"
#include "controls/QuorelFonts.h"

#include <iostream>

namespace
{
bool fullyOpaque (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 255)
                return false;
    return true;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // An opaque picture needs no alpha channel in the file.
    const auto toWrite = fullyOpaque (image) ? image.convertedToFormat (juce::Image::RGB) : image;
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (toWrite, out);
}

bool wanted (const juce::String& name, const juce::StringArray& filters)
{
    if (filters.isEmpty())
        return true;
    for (auto& f : filters)
        if (name.contains (f))
            return true;
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: quorel_artgen <output folder> [part of a name ...]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    ScopedFontMapping fonts; // the pictures' text is set in the product's faces

    if (juce::String (argv[1]) == "--preview" && argc >= 3)
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        const bool neo = argc >= 4 && juce::String (argv[3]) == "neo";
        auto scene = artPreview (neo);
        const int first = neo ? 4 : 3;
        if (argc >= first + 5)
        {
            const juce::Rectangle<int> area (std::atoi (argv[first]), std::atoi (argv[first + 1]),
                                             std::atoi (argv[first + 2]), std::atoi (argv[first + 3]));
            const int zoom = juce::jlimit (1, 16, std::atoi (argv[first + 4]));
            juce::Image magnified (juce::Image::ARGB, area.getWidth() * zoom, area.getHeight() * zoom, true);
            juce::Graphics g (magnified);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImage (scene, 0, 0, magnified.getWidth(), magnified.getHeight(),
                         area.getX(), area.getY(), area.getWidth(), area.getHeight());
            scene = magnified;
        }
        return writePng (scene, file) ? 0 : 1;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray filters;
    for (int i = 2; i < argc; ++i)
        filters.add (argv[i]);

    juce::int64 total = 0;
    int written = 0;
    for (const auto& picture : artPictures())
    {
        if (! wanted (picture.name, filters))
            continue;

        juce::Image image (juce::Image::ARGB, picture.width, picture.height, true);
        picture.paint (image);

        const auto file = folder.getChildFile (picture.name);
        if (! writePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        total += file.getSize();
        ++written;
        std::cout << picture.name << "  " << picture.width << " x " << picture.height
                  << "  " << file.getSize() << " bytes\n";
    }

    std::cout << written << " pictures, " << total << " bytes, in " << folder.getFullPathName() << "\n";
    return 0;
}
