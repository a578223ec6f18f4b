#pragma once

// What an instance's write of the shared default library keeps of its own
// list: its own changes since it read the library (programs added, renamed,
// deleted) go to the file as it is now, and its untouched copies of
// programs another instance deleted meanwhile do not come back.

#include "library/LibraryFile.h"
#include "library/Lib_Prog_Obj.h"

namespace DefaultLibrary
{
// `mine` without the copies of programs that were in the library as this
// instance read it (`read`), that it left as they were, and that the file
// has lost since (`now`: another instance deleted or renamed them). Equal
// programs count as copies: of a program read twice and deleted once
// elsewhere, one copy goes. What this instance added (a new program, a new
// name, a copy appended again) is its own change and stays. The first such
// copies in list order go. Fills `kept` with what stays and returns how
// many went; with none, `kept` is left alone, so that a library at its limit
// is not copied for nothing.
int withoutDeletedElsewhere (const Lib_Prog_Obj& mine, const Lib_Prog_Obj& read, LibraryFile::RecordsIn now,
                             Lib_Prog_Obj& kept);
} // namespace DefaultLibrary
