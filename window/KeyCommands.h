#pragma once

// What the main window does with a key offered by a computer-keyboard
// router: the table of key contexts and command codes. The main component
// carries the action out; deciding it is plain data, checked on its own.

namespace KeyCommands
{
// Key contexts of the routers.
enum Context
{
    mainContext = 0,
    banksContext = 103,
    writeContext = 105,
    midiContext = 107,
    aboutContext = 108,
    libraryPageContext = 110,
    bankPageContext = 111
};

enum class Action
{
    none,
    scrollStart,        // F1: scroll bar to 0
    scrollThird,        // F2: maximum x 0.33
    scrollTwoThirds,    // F3: maximum x 0.66
    scrollEnd,          // F4: maximum
    showPresetManager,  // F5
    toggleBanks,        // F6, Cmd+F, Cmd+N
    toggleMidi,         // F7
    hideBanks,
    hideWrite,
    hideMidi,
    hideAbout,
    hidePresetManager,
    selectPrevious,     // Up: the shown list's row above
    selectNext,         // Down: the row below
    receiveProgram,     // Cmd+R
    transmitProgram,    // Cmd+T
    toggleWrite         // Cmd+W
};

struct Decision
{
    Action action = Action::none;
    bool handled = false;
};

// Codes: 13 Return, 27 Esc, 28-31 Left, Right, Up, Down, 200-211 F1-F12;
// with command or control held, the key's own character code.
constexpr int returnKey = 13;
constexpr int escapeKey = 27;

Decision decide (int context, int code, bool command, bool control);
} // namespace KeyCommands
