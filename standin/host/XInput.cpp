/*
 * Sends pointer, button and key events to the X server over a connection of its own, and lists the
 * top-level windows shown there. Names are turned into keysyms, keysyms into the keycodes of the
 * current keyboard, and those are sent through XTest. The constructor does not report failure, so
 * `isReady` must have returned true before events are sent. The sending methods end with a sync,
 * so the server has taken the events before the caller goes on.
 */
#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace HostKit
{
namespace
{
Display* dpy (void* d) { return static_cast<Display*> (d); }

// NoSymbol means the name is not a modifier, which callers use to check names. "cmd" gives
// Control, not Super.
unsigned long modifierKeysym (const juce::String& name)
{
    const auto n = name.toLowerCase();
    if (n == "ctrl" || n == "control" || n == "cmd" || n == "command") return XK_Control_L;
    if (n == "shift") return XK_Shift_L;
    if (n == "alt" || n == "option") return XK_Alt_L;
    if (n == "meta" || n == "super" || n == "win") return XK_Super_L;
    return NoSymbol;
}

// Key names as people write them, beside X's own names ("Escape", "F2",
// "Return", "BackSpace", "Left" and so on are taken as they are).
unsigned long keysymFor (const juce::String& name)
{
    static const std::pair<const char*, unsigned long> aliases[] = {
        { "esc", XK_Escape }, { "enter", XK_Return }, { "return", XK_Return }, { "tab", XK_Tab },
        { "space", XK_space }, { "backspace", XK_BackSpace }, { "delete", XK_Delete }, { "del", XK_Delete },
        { "up", XK_Up }, { "down", XK_Down }, { "left", XK_Left }, { "right", XK_Right },
        { "home", XK_Home }, { "end", XK_End }, { "pageup", XK_Page_Up }, { "pagedown", XK_Page_Down },
        { "plus", XK_plus }, { "minus", XK_minus }
    };
    // Compared without case, unlike XStringToKeysym below, which knows "Tab" but not "tab".
    for (const auto& [alias, sym] : aliases)
        if (name.equalsIgnoreCase (alias))
            return sym;

    if (name.length() == 1)
    {
        const auto c = (unsigned long) name[0];
        if (c >= 0x20 && c < 0x7F)
            return c;   // Latin-1 keysyms are the character codes
    }
    // Gives NoSymbol for a name X does not know.
    return XStringToKeysym (name.toRawUTF8());
}
} // namespace

XInput::XInput()
{
    // A null name takes the display from the DISPLAY environment variable.
    display = XOpenDisplay (nullptr);
    if (display != nullptr)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        hasXTest = XTestQueryExtension (dpy (display), &eventBase, &errorBase, &major, &minor) != 0;
    }
}

XInput::~XInput()
{
    if (display != nullptr)
        XCloseDisplay (dpy (display));
}

bool XInput::isReady (juce::String& reason) const
{
    if (display == nullptr)
        reason = "no X display (run under xvfb-run)";
    else if (! hasXTest)
        reason = "the X server has no XTest extension";
    return display != nullptr && hasXTest;
}

void XInput::moveTo (int x, int y)
{
    // Screen -1 stands for the screen the pointer is on now.
    XTestFakeMotionEvent (dpy (display), -1, x, y, CurrentTime);
    sync();
}

juce::Point<int> XInput::pointer() const
{
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer (dpy (display), DefaultRootWindow (dpy (display)), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return { rootX, rootY };
}

void XInput::button (int number, bool down)
{
    XTestFakeButtonEvent (dpy (display), (unsigned) number, down ? True : False, CurrentTime);
    sync();
}

// Stops at the first unknown name, with the keys before it already sent, so callers check the
// names first. Each press needs a matching call with `down` false.
bool XInput::modifiers (const juce::StringArray& names, bool down)
{
    for (const auto& name : names)
    {
        const auto sym = modifierKeysym (name);
        if (sym == NoSymbol)
            return false;
        XTestFakeKeyEvent (dpy (display), XKeysymToKeycode (dpy (display), sym), down ? True : False, CurrentTime);
    }
    sync();
    return true;
}

bool XInput::pressKeysym (unsigned long keysym, juce::String& reason)
{
    auto* d = dpy (display);
    const auto code = XKeysymToKeycode (d, keysym);
    // Keycode 0 means the current keyboard layout has no key for this symbol.
    if (code == 0)
    {
        reason = "no key on the keyboard gives " + juce::String (XKeysymToString (keysym));
        return false;
    }
    // A character on the key's second level needs shift, as a person
    // would hold it.
    const bool needsShift = XkbKeycodeToKeysym (d, code, 0, 0) != keysym && XkbKeycodeToKeysym (d, code, 0, 1) == keysym;
    // On a US layout "!" is the second level of the "1" key, so shift goes down around it. "a" is
    // on the first level and is sent alone.
    const auto shift = XKeysymToKeycode (d, XK_Shift_L);
    if (needsShift)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    if (needsShift)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);
    sync();
    return true;
}

bool XInput::pressCombo (const juce::String& combo, juce::String& reason)
{
    // The plus sign is the separator and cannot name a key itself, so that key is written "plus",
    // as in "ctrl+plus".
    auto parts = juce::StringArray::fromTokens (combo, "+", {});
    parts.removeEmptyStrings();
    if (parts.isEmpty())
    {
        reason = "no key given";
        return false;
    }

    const auto keyName = parts[parts.size() - 1];
    parts.remove (parts.size() - 1);
    // All names are checked before the first key goes down, so a wrong one leaves nothing held.
    for (const auto& m : parts)
        if (modifierKeysym (m) == NoSymbol)
        {
            reason = "unknown modifier '" + m + "' (ctrl, shift, alt, meta)";
            return false;
        }

    // With a modifier held, a letter means its key, not its capital.
    auto key = keysymFor (parts.isEmpty() ? keyName : keyName.toLowerCase());
    // Lower case breaks names X knows only with capitals: "ctrl+F2" first looks for "f2", finds
    // nothing, and then takes "F2". For "ctrl+R" the first look already gives "r", so no shift is
    // added.
    if (key == NoSymbol)
        key = keysymFor (keyName);
    if (key == NoSymbol)
    {
        reason = "unknown key '" + keyName + "'";
        return false;
    }

    modifiers (parts, true);
    // The result is kept until the modifiers are up again, so they are released even when the key
    // could not be pressed.
    const bool ok = pressKeysym (key, reason);
    modifiers (parts, false);
    return ok;
}

bool XInput::typeText (const juce::String& text, juce::String& reason)
{
    for (auto c : text)
    {
        // A newline becomes Return. Other control characters, tab among them, and anything beyond
        // ASCII are refused.
        const unsigned long sym = c == '\n' ? XK_Return : (c >= 0x20 && c < 0x7F ? (unsigned long) c : NoSymbol);
        if (sym == NoSymbol)
        {
            reason = "cannot type character " + juce::String::toHexString ((int) c);
            return false;
        }
        // Stops at the first character that fails, and those before it have already been typed.
        if (! pressKeysym (sym, reason))
            return false;
    }
    return true;
}

void XInput::sync()
{
    // False leaves events already queued on this connection in place.
    XSync (dpy (display), False);
}

std::vector<XInput::TopWindow> XInput::topLevelWindows (bool popups) const
{
    std::vector<TopWindow> result;
    auto* d = dpy (display);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // The root window's children come in stacking order, bottom first, and the result keeps that
    // order.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return result;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};
        // Skips windows that are gone or not viewable, then keeps one kind: override-redirect
        // windows when `popups` is true, the others when it is false.
        if (XGetWindowAttributes (d, children[i], &a) == 0 || a.map_state != IsViewable || (a.override_redirect != 0) != popups)
            continue;
        TopWindow w;
        w.id = children[i];
        // The position is relative to the parent, here the root window, so it is already in screen
        // coordinates.
        w.area = { a.x, a.y, a.width, a.height };
        XTextProperty name {};
        if (XGetWMName (d, children[i], &name) != 0 && name.value != nullptr)
        {
            char** list = nullptr;
            int n = 0;
            // A positive result counts characters that could not be converted, and the title is
            // still usable then. Only negative values are errors.
            if (Xutf8TextPropertyToTextList (d, &name, &list, &n) >= Success && list != nullptr)
            {
                if (n > 0)
                    w.title = juce::String::fromUTF8 (list[0]);
                XFreeStringList (list);
            }
            // Xlib allocates the property value, the text list and the child array, and each has
            // to be freed here with its own call. The title has been copied by now.
            XFree (name.value);
        }
        result.push_back (w);
    }
    if (children != nullptr)
        XFree (children);
    return result;
}
} // namespace HostKit
