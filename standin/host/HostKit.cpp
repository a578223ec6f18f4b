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

namespace
{
// The pixels of an X window (the root window: the whole screen), as the
// server shows them, children included.
juce::Image grabXWindow (Display* display, ::Window handle)
{
    juce::Image result;
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, handle, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return result;
    auto* xImage = XGetImage (display, handle, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                              AllPlanes, ZPixmap);
    if (xImage == nullptr)
        return result;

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
    return result;
}
} // namespace

juce::Image grabWindow (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return {};

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    auto result = grabXWindow (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle());
    XCloseDisplay (display);
    return result;
}

namespace
{
void exposeTree (Display* display, ::Window window)
{
    XWindowAttributes a {};
    if (XGetWindowAttributes (display, window, &a) == 0 || a.map_state != IsViewable)
        return;
    XClearArea (display, window, 0, 0, 0, 0, True);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
            exposeTree (display, children[i]);
        if (children != nullptr)
            XFree (children);
    }
}
} // namespace

void exposeScreen()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
                exposeTree (display, children[i]);
            if (children != nullptr)
                XFree (children);
        }
        XCloseDisplay (display);
    }
}

juce::Image grabScreen()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    // The shown windows, menus and tooltips included. Outside them the
    // screen of a bare X server holds whatever was last drawn there (the
    // root window may have no background to repaint), so the picture is
    // cut to the windows' outline and the space between them is cleared.
    juce::RectangleList<int> shown;
    const auto rootWindow = DefaultRootWindow (display);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, rootWindow, &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a {};
            if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable)
                shown.add ({ a.x, a.y, a.width, a.height });
        }
        if (children != nullptr)
            XFree (children);
    }

    auto screen = grabXWindow (display, rootWindow);
    XCloseDisplay (display);
    if (! screen.isValid() || shown.isEmpty())
        return screen;

    const auto outline = shown.getBounds().getIntersection (screen.getBounds());
    juce::Image result (juce::Image::RGB, outline.getWidth(), outline.getHeight(), true);
    juce::Graphics g (result);
    g.fillAll (juce::Colour (0xff202020));
    shown.offsetAll (-outline.getX(), -outline.getY());
    g.reduceClipRegion (shown);
    g.drawImageAt (screen, -outline.getX(), -outline.getY());
    return result;
}

namespace
{
// A bare X server shows stale pixels where a desktop shows the right ones:
// when a menu closes, what it covered stays on screen until the window
// below draws again, and when the editor's window grows, the new area
// stays black. The plug-in is told (its window gets the exposure), but
// its X events may sit in its own queue until its connection next becomes
// readable, which on a still screen can be seconds. A desktop's compositor
// never shows that. So the host watches the screen on a connection of its
// own: after a window went away or changed its size, and once the change
// has settled, it asks every shown window to draw itself anew.
class ScreenWatch
{
public:
    ScreenWatch()
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            return;
        display = XOpenDisplay (nullptr);
        if (display != nullptr)
        {
            XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
            XFlush (display);
        }
    }

    ~ScreenWatch()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // Called between message-loop slices: exposes the screen once the
    // windows have been quiet for settleMs after a change.
    void poll()
    {
        if (display == nullptr)
            return;
        bool changed = false;
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);
            changed = changed || event.type == UnmapNotify || event.type == DestroyNotify || event.type == ConfigureNotify;
        }
        const auto now = juce::Time::getMillisecondCounter();
        if (changed)
            exposeDue = now + settleMs;
        if (exposeDue != 0 && now >= exposeDue)
        {
            exposeDue = 0;
            exposeScreen();
        }
    }

private:
    static constexpr juce::uint32 settleMs = 20;
    Display* display = nullptr;
    juce::uint32 exposeDue = 0;
};
} // namespace

void pumpMessages (int milliseconds)
{
    static ScreenWatch watch;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmin (20, milliseconds));
        watch.poll();
    }
}
} // namespace HostKit
