// The safe writer when its own temporary file is taken away while it writes
// (a folder cleared meanwhile): the write fails and says so, and the file it
// was to replace stays as it was.

#include <gtest/gtest.h>

#include "engine/SafeFileWriter.h"
#include "support/ScratchSettingsFolder.h"

TEST (SafeFileWriter, ATemporaryFileRemovedWhileWrittenFailsAndKeepsTheOldFile)
{
    ScratchSettingsFolder scratch ("safe-writer-removed");
    const auto target = scratch.file ("settings.dat");
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (target.replaceWithText ("old"));

    const auto written = SafeFileWriter::tryReplace (target, [] (juce::OutputStream& out)
    {
        auto* file = dynamic_cast<juce::FileOutputStream*> (&out);
        return file != nullptr && out.writeText ("new", false, false, nullptr) && file->getFile().deleteFile();
    });

    EXPECT_TRUE (written.failed());
    EXPECT_TRUE (written.getErrorMessage().contains ("removed")) << written.getErrorMessage();
    EXPECT_EQ (target.loadFileAsString(), "old");
}
