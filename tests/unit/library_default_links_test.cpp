// Links in the settings folder: a musician who keeps a file elsewhere (a
// synced folder) and links it in finds every change in that file and the
// link still a link; a link that leads to no file is never replaced, and
// the default library behind one is never moved aside or written over.

#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include "engine/SafeFileWriter.h"
#include "library/DefaultLibrary.h"
#include "library/LibraryFile.h"
#include "library/LibraryStore.h"
#include "support/LibraryFixtures.h"
#include "support/ScratchSettingsFolder.h"

using namespace fixtures;

namespace
{
// The result is compared byte for byte with whole files below, so the order of the records in
// `recs` counts as well as their content.
juce::MemoryBlock libraryFile (const juce::MemoryBlock& recs)
{
    return join ({ text (LibraryFile::headTag()), recs, text (LibraryFile::tailTag()) });
}

// `link` names `to`, as `to` is written (relative or absolute).
void makeLink (const juce::File& link, const juce::String& to)
{
    // The link's folder has to exist before symlink() runs, whereas nothing here needs `to` to
    // exist, which is what lets the tests build dead links and circles. A relative `to` is
    // resolved from the folder the link is in, not from the working directory. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    link.getParentDirectory().createDirectory();
    ASSERT_EQ (::symlink (to.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName();
}

// What the link names, or "" when it is no link (a plain file took its place).
juce::String linkText (const juce::File& link)
{
    struct stat info {};
    // lstat() looks at the link itself. stat() would follow it and report the file at its end, so
    // a link could not be told from a plain file.
    if (::lstat (link.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
        return {};
    char text[4096];
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
    // readlink() adds no terminating zero, so the length it returns bounds the text. A failure
    // returns -1, which jmax turns into 0 and so into an empty string.
    return juce::String::fromUTF8 (text, (int) juce::jmax ((ssize_t) 0, length));
}

int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFiles, "*");   // hidden ones too
}

// Two folders side by side: the link's folder and, as its sibling, the one holding the real file.
// That is why "../Synced/kept.dat" written in a link in `settings` reaches `synced`. `scratch`
// must stay declared first, because the other two members are initialised from it.
struct Folders
{
    ScratchSettingsFolder scratch;
    juce::File settings, synced;

    explicit Folders (const char* name)
        : scratch (name), settings (scratch.folder()), synced (scratch.folder().getSiblingFile ("Synced"))
    {
        settings.createDirectory();
        synced.createDirectory();
    }
};
} // namespace

TEST (SafeFileWriterLinks, WritesThroughALinkToTheFileItNamesAndKeepsTheLink)
{
    Folders folders ("writer-links");
    const auto target = folders.synced.getChildFile ("kept.dat");
    const auto link = folders.settings.getChildFile ("settings.dat");
    const auto between = folders.settings.getChildFile ("between.dat");

    // Each `make` runs only inside the loop, after the previous case's links are deleted, since
    // symlink() fails on a name already taken.
    const struct { const char* what; std::function<void()> make; } cases[] = {
        { "a link to a file in another folder", [&] { makeLink (link, target.getFullPathName()); } },
        { "a relative link", [&] { makeLink (link, "../Synced/kept.dat"); } },
        { "a link to a link", [&] { makeLink (between, target.getFullPathName()); makeLink (link, "between.dat"); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        link.deleteFile();
        between.deleteFile();
        // The old text is longer so that writing "new" over its start without truncating would
        // leave a tail and fail the comparison.
        write (target, text ("the old content, longer than the new"));
        c.make();
        const auto named = linkText (link);
        // Counted once the links are in place, so the number already allows for one link or two,
        // and any difference after the write is a file left behind or lost.
        const int settingsFiles = filesIn (folders.settings);

        const auto written = SafeFileWriter::tryReplaceWithData (link, text ("new"));
        ASSERT_TRUE (written.wasOk()) << written.getErrorMessage();

        // linkText() reads one step only: in the link-to-a-link case both sides are "between.dat",
        // not the path of the target.
        EXPECT_EQ (linkText (link), named) << "the link stays a link, naming the same file";
        EXPECT_TRUE (read (target) == text ("new"));
        EXPECT_EQ (filesIn (folders.synced), 1) << "no temporary file is left beside the file";
        EXPECT_EQ (filesIn (folders.settings), settingsFiles);
    }
}

TEST (SafeFileWriterLinks, ALinkThatLeadsToNoFileIsNeverReplaced)
{
    Folders folders ("writer-dead-links");
    const auto link = folders.settings.getChildFile ("settings.dat");
    const auto other = folders.settings.getChildFile ("other.dat");
    const auto missing = folders.synced.getChildFile ("missing.dat");

    // `reason` is a fragment the error message must contain, so a write that fails for some other
    // cause does not pass. In the two-link case settings.dat names other.dat, which names
    // settings.dat again.
    const struct { const char* what; std::function<void()> make; const char* reason; } cases[] = {
        { "a link to a file that is not there", [&] { makeLink (link, missing.getFullPathName()); }, "which leads to no file" },
        { "a link into a folder that is not there", [&] { makeLink (link, "../Gone/x.dat"); }, "which leads to no file" },
        { "two links naming each other", [&] { makeLink (link, "other.dat"); makeLink (other, "settings.dat"); }, "round in a circle" },
        { "a link to itself", [&] { makeLink (link, "settings.dat"); }, "round in a circle" },
        { "a link to a folder", [&] { makeLink (link, folders.synced.getFullPathName()); }, "a link to a folder" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        link.deleteFile();
        other.deleteFile();
        c.make();
        const auto named = linkText (link);

        const auto written = SafeFileWriter::tryReplaceWithData (link, text ("new"));
        EXPECT_TRUE (written.failed());
        EXPECT_TRUE (written.getErrorMessage().contains (c.reason)) << written.getErrorMessage();
        EXPECT_EQ (linkText (link), named);
        // Simply opening a dead link for writing can create the file it names, so the failed write
        // must also leave the target absent.
        EXPECT_FALSE (missing.exists());
        EXPECT_EQ (filesIn (folders.synced), 0);
    }
}

TEST (DefaultLibraryLinks, ALinkedLibraryGetsEveryChangeAndStaysLinked)
{
    Folders folders ("default-library-linked");
    const auto kept = folders.synced.getChildFile ("My library.kklib");
    const auto file = folders.settings.getChildFile ("default_Lib.kklib");
    const auto r1 = record (1), r2 = record (2), r3 = record (3), r4 = record (4);
    write (kept, libraryFile (join ({ r1, r2 })));
    makeLink (file, kept.getFullPathName());

    // Two instances read the library through the link; each adds a program,
    // and the second merges what the first wrote.
    LibraryStore first, second;
    // Both stores must read before either saves. If the second read after the first's save, it
    // would already hold r3 and there would be nothing to merge.
    for (auto* store : { &first, &second })
    {
        const auto onDisk = DefaultLibrary::read (file);
        ASSERT_EQ (onDisk.state, DefaultLibrary::OnDisk::State::library) << onDisk.problem;
        ASSERT_TRUE (store->loadDefaultLibrary (onDisk.bytes, onDisk.stamp));
    }
    first.addItem ("Prog 3", r3);
    second.addItem ("Prog 4", r4);
    ASSERT_TRUE (first.saveDefaultLibrary (file));
    ASSERT_TRUE (second.saveDefaultLibrary (file));

    EXPECT_EQ (linkText (file), kept.getFullPathName());
    // The second save puts its own list first and then what it finds added on disk: r1, r2, r4
    // from its store, then r3 from the first store's write.
    EXPECT_TRUE (read (kept) == libraryFile (join ({ r1, r2, r4, r3 })));
    EXPECT_EQ (filesIn (folders.synced), 1) << "no temporary file is left beside it";
    EXPECT_FALSE (folders.settings.getChildFile ("default_Lib set aside.kklib").exists());
}

// Reading, setting aside and saving are each tried on the same bad link, and each must refuse
// without changing the link or what it points to.
TEST (DefaultLibraryLinks, ALinkToNoLibraryIsUnreadableAndLeftAsItIs)
{
    Folders folders ("default-library-dead-link");
    const auto file = folders.settings.getChildFile ("default_Lib.kklib");
    const auto noise = folders.synced.getChildFile ("noise.kklib");
    juce::MemoryBlock noiseBytes (3000, false);
    // A fixed pattern that varies from byte to byte (5, 18, 31 and so on, wrapping at 256), so the
    // later comparison shows up a partial overwrite as well as a replaced file.
    for (size_t i = 0; i < noiseBytes.getSize(); ++i)
        noiseBytes[i] = (char) (i * 13 + 5);

    const struct { const char* what; juce::String to; const char* reason; } cases[] = {
        { "a link to a library that is not there", folders.synced.getChildFile ("gone.kklib").getFullPathName(), "which leads to no file" },
        { "a link to itself", "default_Lib.kklib", "round in a circle" },
        { "a link to a file that is no library", noise.getFullPathName(), "not a library" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file.deleteFile();
        write (noise, noiseBytes);
        makeLink (file, c.to);

        const auto onDisk = DefaultLibrary::read (file);
        EXPECT_EQ (onDisk.state, DefaultLibrary::OnDisk::State::unreadable);
        EXPECT_TRUE (onDisk.problem.contains (c.reason)) << onDisk.problem;
        // An empty File is the answer when nothing was moved.
        EXPECT_EQ (DefaultLibrary::setAside (file, DefaultLibrary::setAsideLabel()), juce::File());

        // This store never loaded the library, so its one program is all it could write. The save
        // has to find the bad link itself and give the same reason as the read did.
        LibraryStore store;
        store.addItem ("Mine", record (7));
        const auto outcome = store.saveDefaultLibrary (file);
        EXPECT_FALSE (outcome);
        EXPECT_TRUE (outcome.problem.contains (c.reason)) << outcome.problem;
        EXPECT_EQ (linkText (file), c.to);
        EXPECT_TRUE (read (noise) == noiseBytes);
        // Neither the failed save nor the attempt to set aside may create the missing target, or
        // leave a file under the set-aside name.
        EXPECT_FALSE (folders.synced.getChildFile ("gone.kklib").exists());
        EXPECT_TRUE (DefaultLibrary::notAddedFiles (file).isEmpty());
        EXPECT_FALSE (folders.settings.getChildFile ("default_Lib set aside.kklib").exists());
    }
}
