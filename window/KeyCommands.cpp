/*
 * Turns a key and its context into a Decision, keeping no state. With command or control held,
 * withCommandKey alone decides; other keys go through the switch in decide, which hands Esc on to
 * escape. A Decision says both what to do and whether the key is used up, so a key can be
 * swallowed without any action.
 */
#include "window/KeyCommands.h"

namespace KeyCommands
{
namespace
{
// Marks the key as handled even with Action::none, whereas a plain {} lets it pass on.
Decision take (Action a) { return { a, true }; }

Decision withCommandKey (int context, int code)
{
    if (context != mainContext)
        return {};

    // Clearing bit 0x20 turns 'f' (0x66) into 'F' (0x46); bits above the low byte are dropped as
    // well.
    switch (code & 0xDF)   // upper and lower case alike
    {
        case 'F':
        case 'N': return take (Action::toggleBanks);
        case 'H': return take (Action::none);
        case 'R': return take (Action::receiveProgram);
        case 'T': return take (Action::transmitProgram);
        case 'W': return take (Action::toggleWrite);
        default:  return {};
    }
}

Decision escape (int context)
{
    switch (context)
    {
        case banksContext:        return take (Action::hideBanks);
        case writeContext:        return take (Action::hideWrite);
        case midiContext:         return take (Action::hideMidi);
        case aboutContext:        return take (Action::hideAbout);
        case libraryPageContext:
        case bankPageContext:     return take (Action::hidePresetManager);
        default:                  return take (Action::none);
    }
}

// In the other contexts Up and Down are swallowed without effect.
bool hasList (int context)
{
    return context == banksContext || context == writeContext
           || context == libraryPageContext || context == bankPageContext;
}
} // namespace

Decision decide (int context, int code, bool command, bool control)
{
    if (command || control)
        return withCommandKey (context, code);

    // F1 to F5 act in the main context alone; elsewhere they still count as handled.
    const bool main = context == mainContext;

    switch (code)
    {
        case 200: return take (main ? Action::scrollStart : Action::none);
        case 201: return take (main ? Action::scrollThird : Action::none);
        case 202: return take (main ? Action::scrollTwoThirds : Action::none);
        case 203: return take (main ? Action::scrollEnd : Action::none);
        case 204: return take (main ? Action::showPresetManager : Action::none);
        case 205: return take (Action::toggleBanks);
        case 206: return take (Action::toggleMidi);
        case 207: return take (Action::none);
        case returnKey: return take (context == banksContext ? Action::hideBanks : Action::none);
        case escapeKey: return escape (context);
        case 28:
        case 29:  return take (Action::none);
        case 30:  return take (hasList (context) ? Action::selectPrevious : Action::none);
        case 31:  return take (hasList (context) ? Action::selectNext : Action::none);
        default:  return {};   // F9-F12 and everything else go to the next listener
    }
}
} // namespace KeyCommands
