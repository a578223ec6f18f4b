#pragma once

// What a plug-in host does for the windows it shows: installs an X error
// handler, so that a request the X server refuses is reported rather than
// ending the process. JUCE installs one only for stand-alone applications;
// a bare Xvfb without a window manager refuses some of the window-type
// properties JUCE sets on undecorated windows. The handler counts the
// errors and lets the test go on.

#include <juce_gui_basics/juce_gui_basics.h>
#include <dlfcn.h>

namespace HostXErrorHandler
{
inline int& errorCount()
{
    static int count = 0;
    return count;
}

// Call with a display open (after JUCE has loaded Xlib). True when the
// handler is in place.
inline bool install()
{
    juce::Desktop::getInstance().getDisplays();   // loads Xlib and opens the display

    void* xlib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr)
        return false;

    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    auto set = reinterpret_cast<SetHandler> (dlsym (xlib, "XSetErrorHandler"));
    if (set == nullptr)
        return false;

    set ([] (void*, void*) { ++errorCount(); return 0; });
    return true;
}
} // namespace HostXErrorHandler
