#pragma once

#include "HostSession.h"
#include "ScriptRunner.h"

namespace HostKit
{
// The user answering the plug-in's dialogs (file choosers, questions):
// `dialog wait|answer|cancel|key`.
void addDialogActions (ScriptRunner& runner, HostSession& session);
} // namespace HostKit
