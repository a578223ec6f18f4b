#pragma once

// The host's script actions, in four groups. To add an action, register a
// handler in the group it belongs to (or a new group called from main.cpp)
// and add a row to the README's table.

#include <functional>

#include "HostSession.h"
#include "ScriptRunner.h"

namespace HostKit
{
// What the user does with the editor: mouse, keys, waiting, pictures, and
// opening and closing the editor.
void addUserActions (ScriptRunner& runner, HostSession& session);
// What the person at the instrument and the host application do.
void addInstrumentAndHostActions (ScriptRunner& runner, HostSession& session);
// expect ... and mark.
void addExpectations (ScriptRunner& runner, HostSession& session);
// The host's programs and automation in quick succession.
void addAutomationActions (ScriptRunner& runner, HostSession& session);

// Runs the message loop for a while, so the plug-in draws and reacts.
void pumpFor (int milliseconds);

// Polls `holds` while the message loop runs, until it is true or the time
// is up; says whether it held.
bool waitUntil (int timeoutMs, const std::function<bool()>& holds);
} // namespace HostKit
