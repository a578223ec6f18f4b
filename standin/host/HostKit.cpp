#include "HostKit.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace HostKit
{
namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
int ignoreXIOError (Display*) { return 0; }
} // namespace

void prepareX11()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
    XSetIOErrorHandler (ignoreXIOError);
}

juce::OwnedArray<juce::PluginDescription> describeBundle (const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    return types;
}

LoadedPlugin loadBundle (const juce::File& bundle, double sampleRate, int blockSize, bool prepare)
{
    LoadedPlugin loaded;
    auto types = describeBundle (bundle);
    if (types.isEmpty())
    {
        loaded.error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return loaded;
    }

    loaded.description = *types.getFirst();
    juce::VST3PluginFormat format;
    loaded.instance = format.createInstanceFromDescription (loaded.description, sampleRate, blockSize, loaded.error);
    if (loaded.instance != nullptr)
    {
        loaded.instance->enableAllBuses();
        if (prepare)
            loaded.instance->prepareToPlay (sampleRate, blockSize);
    }
    return loaded;
}

EditorWindow::EditorWindow (juce::AudioProcessor& p, const juce::String& title)
    : DocumentWindow (title, juce::Colours::darkgrey, DocumentWindow::closeButton), processor (p)
{
    setUsingNativeTitleBar (false);
    editor = processor.createEditorIfNeeded();
    if (editor != nullptr)
        setContentNonOwned (editor, true);
    else
        setSize (400, 100);
    setTopLeftPosition (0, 0);
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    clearContentComponent();
    if (editor != nullptr)
    {
        processor.editorBeingDeleted (editor);
        delete editor;
    }
}

void EditorWindow::closeButtonPressed()
{
    closeRequested = true;
}

juce::Image grabWindow (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto handle = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    juce::Image result;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, handle, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
    {
        if (auto* xImage = XGetImage (display, handle, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                                      AllPlanes, ZPixmap))
        {
            result = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

            // Shift each channel mask down to its lowest set bit and up to 8 bits.
            auto channel = [] (unsigned long pixel, unsigned long mask) -> juce::uint8
            {
                if (mask == 0)
                    return 0;
                int shift = 0;
                while (((mask >> shift) & 1) == 0)
                    ++shift;
                const auto maxValue = mask >> shift;
                return (juce::uint8) (((pixel & mask) >> shift) * 255 / maxValue);
            };

            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    const auto pixel = XGetPixel (xImage, x, y);
                    pixels.setPixelColour (x, y, juce::Colour (channel (pixel, xImage->red_mask),
                                                               channel (pixel, xImage->green_mask),
                                                               channel (pixel, xImage->blue_mask)));
                }
            XDestroyImage (xImage);
        }
    }
    XCloseDisplay (display);
    return result;
}

void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace HostKit
