#pragma once

// The default library's writes as library pages close, for every instance
// of this module: one writer, so that they run one after the other in the
// order the pages closed, and so that the next page of any instance can wait
// until every one of them has landed before it reads the library.
//
// They belong to the module, not to an instance: a host that removes an
// instance right after its window closed does not wait for the write (63 MB
// at the library's limit, perhaps after another process's write), and what
// a write had to say when nobody was left to tell (a failure) the next page
// says. The writer is a static of the module: at the module's unloading, or
// the process's end, its destructor finishes what is left before the code
// the jobs run goes away. Each job bounds its own wait for the change lock.

#include "engine/BackgroundWriter.h"

namespace DefaultLibrary
{
BackgroundWriter& closeWrites();
} // namespace DefaultLibrary
