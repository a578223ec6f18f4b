// File dialogs and imports driven headless through the scripted provider:
// the mode table, the save-name rule with its replace question, refusals
// that name the file, writers through the safe file writer, and FX preset
// files recognised and unwrapped before the processor restores them.

#include <gtest/gtest.h>

#include "library/FileMan.h"
#include "library/FxPresetFiles.h"
#include "processor_fixture.h"
#include "support/LibraryFixtures.h"
#include "support/ScriptedFileDialogs.h"

using namespace fixtures;

// Each table row is sent through ShowMeOpen and compared with the request the scripted dialogs
// recorded last. The two calls after the loop depend on the state the loop leaves behind, so the
// order of rows and calls matters.
TEST (FileDialogModes, TitlesAndPatternsFromTheTable)
{
    // A save mode is its load mode plus 100, so 3 loads a bank and 103 saves one. The patterns
    // need not match: mode 4 also opens *.kkubn, while 104 offers *.kklib alone. Mode 7 has no
    // save row.
    const struct { int mode; const char* title; const char* filter; } table[] = {
        { 1, "Load Single RavuZIDU Program", "*.kkprg;*.syx" },
        { 3, "Load RavuZIDU Program Bank", "*.kkubn;*.syx" },
        { 4, "Load RavuZIDU Program Library", "*.kklib;*.kkubn" },
        { 5, "Load Sequence Templates", "*.kk_seq" },
        { 6, "Load RavuZIDU Data", "*.kkdat" },
        { 7, "Load Sysex File", "*.syx" },
        { 10, "Load FX Preset Bank", "*.fxb" },
        { 11, "Load FX Preset", "*.fxp" },
        { 101, "Save RavuZIDU Program", "*.kkprg;*.syx" },
        { 103, "Save RavuZIDU Program Bank", "*.kkubn;*.syx" },
        { 104, "Save RavuZIDU Program Library", "*.kklib" },
        { 105, "Save Sequence Templates", "*.kk_seq" },
        { 106, "Save RavuZIDU Data", "*.kkdat" },
        { 110, "Save FX Preset Bank", "*.fxb" },
        { 111, "Save FX Preset", "*.fxp" },
    };

    // FileMan is not handed this object, yet its requests are recorded here, so it has to stay
    // alive for as long as files shows dialogs.
    ScriptedFileDialogs dialogs;
    FileMan files;
    for (const auto& row : table)
    {
        SCOPED_TRACE (row.mode);
        // The first argument is the kind of dialog, 99 to save and 98 to open. Mode 104 therefore
        // goes out with 99 and mode 4 with 98, and the recorded save flag must agree.
        files.ShowMeOpen (row.mode > 100 ? 99 : 98, row.mode, "x", [] (bool) {});
        EXPECT_EQ (dialogs.requests.back().title, row.title);
        EXPECT_EQ (dialogs.requests.back().filter, row.filter);
        EXPECT_EQ (dialogs.requests.back().save, row.mode > 100);
    }

    // A mode without an entry keeps the title and empties the patterns; an
    // unknown kind shows nothing.
    files.ShowMeOpen (98, 2, {}, [] (bool) {});
    // The loop ended on mode 111, so its title is still set although this request opens a file. A
    // new last row in the table changes the title expected here.
    EXPECT_EQ (dialogs.requests.back().title, "Save FX Preset");
    EXPECT_EQ (dialogs.requests.back().filter, "");
    const auto shown = dialogs.requests.size();
    // Starts as true so that the false below proves the callback ran with a refusal; a callback
    // that was never called would leave it true.
    bool answer = true;
    files.ShowMeOpen (97, 1, {}, [&] (bool accepted) { answer = accepted; });
    EXPECT_FALSE (answer);
    EXPECT_EQ (dialogs.requests.size(), shown);
}

TEST (FileDialogModes, SaveNamesStayInTheFolderAndCarryTheModesExtension)
{
    // Separators turn into underscores first, then leading dots, spaces and tildes are stripped.
    // "../../etc/passwd" becomes ".._.._etc_passwd" and then "_.._etc_passwd". Control characters
    // are dropped, a tilde further in stays, and a name with nothing left becomes "Untitled". The
    // \x01 escape ends before the L only because L is not a hex digit.
    const struct { const char* proposed; const char* safe; } names[] = {
        { "Untitled", "Untitled" },
        { "../../etc/passwd", "_.._etc_passwd" },
        { "a\\b/c", "a_b_c" },
        { "...hidden", "hidden" },
        { "  ", "Untitled" },
        { "", "Untitled" },
        { "Bass\x01Line", "BassLine" },
        { "~", "Untitled" },
        { "~user", "user" },
        { " ~/.ssh", "_.ssh" },
        { "~.~ .x", "x" },
        { "Pad~1", "Pad~1" },
    };
    for (const auto& n : names)
        EXPECT_EQ (FileDialogs::safeFileName (n.proposed), n.safe) << n.proposed;

    // A proposed file always lies in the folder it was proposed for.
    const juce::File folder ("/tmp/quorel-settings");
    // juce::File::getChildFile takes a name starting with "/" or "~" as an absolute path, and ".."
    // climbs to the parent, so joining these names to the folder unchanged would leave it. Only
    // paths are compared; the folder need not exist.
    for (const auto* proposed : { "~", "~user", "~root/x", "..", "/etc/passwd", "Pad One" })
        EXPECT_EQ (FileDialogs::proposedFileIn (folder, proposed).getParentDirectory(), folder) << proposed;

    // An extension counts only if it matches one of the mode's patterns, whatever its case.
    // Otherwise the first pattern's extension is added to the whole name: in "Bank 1.10" the ".10"
    // is part of the name and gives "Bank 1.10.kkubn", not "Bank 1.kkubn".
    const juce::StringArray library { "*.kklib" }, bank { "*.kkubn", "*.syx" };
    const struct { const char* answer; const juce::StringArray* patterns; const char* saved; bool appended; } answers[] = {
        { "/tmp/Untitled", &library, "/tmp/Untitled.kklib", true },
        { "/tmp/x.kklib", &library, "/tmp/x.kklib", false },
        { "/tmp/x.KKLIB", &library, "/tmp/x.KKLIB", false },
        { "/tmp/x.k", &library, "/tmp/x.k.kklib", true },
        { "/tmp/x.ab", &library, "/tmp/x.ab.kklib", true },
        { "/tmp/Bank 1.10", &bank, "/tmp/Bank 1.10.kkubn", true },
        { "/tmp/bank.syx", &bank, "/tmp/bank.syx", false },
    };
    for (const auto& a : answers)
    {
        // Fresh for each row, so a true left by the row before cannot pass for this row's answer.
        bool appended = false;
        EXPECT_EQ (FileDialogs::savedFileFor (juce::File (a.answer), *a.patterns, appended).getFullPathName(), a.saved);
        EXPECT_EQ (appended, a.appended) << a.answer;
    }
}

// The dialog answers "Mine", which does not exist, but the save goes to "Mine.kkprg", which does.
// The dialog cannot have asked about that name, so the question has to come after the extension is
// added.
TEST (FileManSave, AsksBeforeReplacingTheNameItAppendedTo)
{
    ScratchSettingsFolder scratch ("fileman-save");
    ScriptedFileDialogs dialogs;
    FileMan files;
    const auto existing = write (scratch.file ("Mine.kkprg"), text ("old"));
    const auto record = fixtures::record (5);

    // The proposed name is offered in the settings folder, made safe.
    dialogs.willChoose (scratch.file ("Mine"));
    // Answers are scripted before the save is called, because the checks read result as soon as
    // the call returns.
    dialogs.willReplace (false);
    FileMan::SaveResult result;
    files.Save_Program_Single (record, 1, "../Mine", [&] (const FileMan::SaveResult& r) { result = r; });
    EXPECT_EQ (dialogs.requests.back().initialFile, FileMan::SettingsFolderFile ("_Mine"));
    // The list of questions grows over the whole test: one here, two after the accepted replace,
    // and still two after the save as Other.syx. The assert stops the test before an empty list is
    // indexed.
    ASSERT_EQ (dialogs.questions.size(), 1u);
    EXPECT_EQ (dialogs.questions[0], existing);
    EXPECT_EQ (result.outcome, FileMan::SaveOutcome::cancelled);
    EXPECT_TRUE (read (existing) == text ("old"));

    dialogs.willChoose (scratch.file ("Mine"));
    dialogs.willReplace (true);
    files.Save_Program_Single (record, 1, "Mine", [&] (const FileMan::SaveResult& r) { result = r; });
    EXPECT_TRUE (result.saved());
    // A .kkprg file holds the record's bytes as they are, so it can be compared directly, unlike
    // the .syx file below.
    EXPECT_TRUE (read (existing) == record);

    // The dialog's own answer with the extension: no second question.
    dialogs.willChoose (scratch.file ("Other.syx"));
    files.Save_Program_Single (record, 4, "Other", [&] (const FileMan::SaveResult& r) { result = r; });
    EXPECT_EQ (dialogs.questions.size(), 2u);
    EXPECT_TRUE (result.saved());
    // The chosen extension decides the format. As .syx the record is packed into 374 bytes, so it
    // is compared only after ReadProgramSingle has unpacked it.
    EXPECT_EQ (scratch.file ("Other.syx").getSize(), 374);
    EXPECT_TRUE (FileMan::ReadProgramSingle (scratch.file ("Other.syx")).records == record);
}

TEST (FileManSave, AsksBeforeEveryReplaceWhenTheDialogDoesNot)
{
    // The product's dialog asks nothing itself: every save over an existing
    // file is asked about once, with or without an added extension.
    ScratchSettingsFolder scratch ("fileman-save-asks");
    ScriptedFileDialogs dialogs;
    // The chosen name already has its extension, so nothing is appended and the question depends
    // on this flag and on the file being there.
    dialogs.dialogAsks = false;
    FileMan files;
    const auto existing = write (scratch.file ("Kept.syx"), text ("old"));
    const auto record = fixtures::record (7);
    FileMan::SaveResult result;

    dialogs.willChoose (existing);
    dialogs.willReplace (false);
    files.Save_Program_Single (record, 1, "Kept", [&] (const FileMan::SaveResult& r) { result = r; });
    ASSERT_EQ (dialogs.questions.size(), 1u);
    EXPECT_EQ (dialogs.questions[0], existing);
    EXPECT_EQ (result.outcome, FileMan::SaveOutcome::cancelled);
    EXPECT_TRUE (read (existing) == text ("old"));

    dialogs.willChoose (existing);
    dialogs.willReplace (true);
    files.Save_Program_Single (record, 1, "Kept", [&] (const FileMan::SaveResult& r) { result = r; });
    EXPECT_EQ (dialogs.questions.size(), 2u);
    EXPECT_TRUE (result.saved());
    // The size shows that the short old text was replaced by a whole program in the sysex format.
    EXPECT_EQ (existing.getSize(), 374);

    // A new name asks nothing.
    dialogs.willChoose (scratch.file ("New.syx"));
    files.Save_Program_Single (record, 1, "New", [&] (const FileMan::SaveResult& r) { result = r; });
    EXPECT_EQ (dialogs.questions.size(), 2u);
    EXPECT_TRUE (result.saved());
}

TEST (FileManSave, FailedWriteIsReportedAndKeepsTheOldFile)
{
    ScratchSettingsFolder scratch ("fileman-fail");
    ScriptedFileDialogs dialogs;
    FileMan files;
    const auto folder = scratch.file ("Bank.kkubn");
    // A folder under the chosen name makes the write fail for any user, the super-user included,
    // which a permission bit would not.
    folder.createDirectory();

    dialogs.willChoose (folder);
    FileMan::SaveResult result;
    files.Save_Program_Bank (records (100), 0, 1, "Bank", [&] (const FileMan::SaveResult& r) { result = r; });
    EXPECT_EQ (result.outcome, FileMan::SaveOutcome::failed);
    // The message puts the file's name around the writer's own reason, the same text the first row
    // below gets directly from WriteProgramFile.
    EXPECT_EQ (result.message(), "Could not save \"Bank.kkubn\": a folder is in its place.");
    EXPECT_TRUE (folder.isDirectory());

    // Each failure with its reason; the old file (where there is one) kept.
    const auto blocker = write (scratch.file ("blocker"), text ("mine"));
    // The writers run while this table is being built, so all three attempts are over before the
    // loop checks the first. A bank needs 100 records, so 99 are refused.
    const struct { const char* what; juce::Result written; const char* reason; } failures[] = {
        { "folder in the place", FileMan::WriteProgramFile (folder, record (1), 1), "a folder is in its place" },
        { "a file where the folder should be", FileMan::WriteProgramFile (blocker.getChildFile ("x.kkprg"), record (1), 1),
          "its folder could not be made" },
        { "no whole bank", FileMan::WriteBankFile (scratch.file ("b.kkubn"), records (99), 0, 1), "there is no whole bank" },
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE (f.what);
        EXPECT_TRUE (f.written.failed());
        // Only the start of the reason is compared, so more detail may follow it.
        EXPECT_TRUE (f.written.getErrorMessage().startsWith (f.reason)) << f.written.getErrorMessage();
    }
    // The file standing where a folder was needed must not have been removed to make room for one.
    EXPECT_TRUE (read (blocker) == text ("mine"));

    dialogs.willCancel();
    // result still holds the failure from above, so this also shows that a cancel replaces it. A
    // cancel has no message, which leaves nothing to report to the user.
    files.Save_Program_All (records (300), "All", [&] (const FileMan::SaveResult& r) { result = r; });
    EXPECT_EQ (result.outcome, FileMan::SaveOutcome::cancelled);
    EXPECT_TRUE (result.message().isEmpty());

    // Records of the wrong size are never written.
    const auto data = write (scratch.file ("All.kkdat"), text ("keep"));
    // One record short of the 300 a data file takes. The refusal has to come before the existing
    // file is replaced.
    EXPECT_FALSE (FileMan::WriteDataFile (data, records (299)));
    EXPECT_TRUE (read (data) == text ("keep"));
}

TEST (FileManLoad, CancelledAcceptedAndRefusedWithTheFilesName)
{
    ScratchSettingsFolder scratch ("fileman-load");
    ScriptedFileDialogs dialogs;
    FileMan files;
    FileMan::LoadResult result;
    // Every load below overwrites the same result as a whole, so the cancelled flag of the first
    // does not linger into the next.
    auto keep = [&] (const FileMan::LoadResult& r) { result = r; };

    dialogs.willCancel();
    files.Load_Program_Single (keep);
    EXPECT_TRUE (result.cancelled);
    EXPECT_TRUE (result.message().isEmpty());

    const auto all = records (300);
    dialogs.willChoose (write (scratch.file ("all.kkdat"), dumps (all)));
    files.Load_Program_All (keep);
    EXPECT_TRUE (result.accepted());
    EXPECT_TRUE (result.records == all);
    EXPECT_EQ (dialogs.requests.back().title, "Load RavuZIDU Data");

    // A bank file of a wrong length is refused entirely: no records are handed over, not even
    // those that could be read from its start.
    dialogs.willChoose (write (scratch.file ("odd.kkubn"), zeros (37601)));
    files.Load_Program_Bank (keep);
    EXPECT_FALSE (result.accepted());
    EXPECT_TRUE (result.records.isEmpty());
    EXPECT_TRUE (result.message().contains ("\"odd.kkubn\"")) << result.message();

    // This device never reaches an end, so a reader that loads a file until it runs out would hang
    // here or use up the memory.
    dialogs.willChoose (juce::File ("/dev/zero"));
    files.Load_Program_Single (keep);
    EXPECT_FALSE (result.accepted());
    EXPECT_TRUE (result.message().contains ("zero"));

    // Written files read back through the same entry points.
    const auto bank = records (100, 300);
    // The same bank is written in both formats, chosen by extension, and one entry point has to
    // read either back to identical records.
    ASSERT_TRUE (FileMan::WriteBankFile (scratch.file ("b.syx"), bank, 200, 2));
    ASSERT_TRUE (FileMan::WriteBankFile (scratch.file ("b.kkubn"), bank, 200, 2));
    EXPECT_TRUE (FileMan::ReadProgramBank (scratch.file ("b.syx")).records == bank);
    EXPECT_TRUE (FileMan::ReadProgramBank (scratch.file ("b.kkubn")).records == bank);
    ASSERT_TRUE (FileMan::WriteDataFile (scratch.file ("d.kkdat"), all));
    EXPECT_TRUE (FileMan::ReadProgramAll (scratch.file ("d.kkdat")).records == all);
}

// extract either returns exactly the bytes the processor itself would have written, taken from the
// file or from the chunk inside a wrapper, or it returns no state and a problem. Nothing is
// restored here; only the extraction is checked.
TEST_F (ProcessorFixture, FxPresetFilesAreTheProcessorsBlobsOrAWrappedOne)
{
    auto& p = make();
    juce::MemoryBlock bank, program;
    p.getStateInformation (bank);
    p.getCurrentProgramStateInformation (program);
    // The cases below cut the blob at 95141 bytes. If it were no longer than that, the cut would
    // remove nothing and those cases would prove nothing.
    ASSERT_GT (bank.getSize(), 95141u);   // the layout and the processor's extension

    // Builds an FX preset file around a chunk: "CcnK" at 0, the type at 8, the chunk's size at
    // sizeAt and the chunk right after it, so at 160 for a bank and 60 for a program. A sizeAdjust
    // of 1 claims one byte more than follows.
    auto wrap = [] (const char* fxMagic, size_t sizeAt, const juce::MemoryBlock& chunk, int sizeAdjust = 0)
    {
        // The header bytes not set below stay zero, and the wrapped cases are still expected to be
        // accepted, so extract must not insist on those fields.
        juce::MemoryBlock out (sizeAt + 4, true);
        auto* b = static_cast<char*> (out.getData());
        std::memcpy (b, "CcnK", 4);
        std::memcpy (b + 8, fxMagic, 4);
        const auto size = (juce::uint32) ((int) chunk.getSize() + sizeAdjust);
        // The size is stored with its highest byte first: 95141 is written as 00 01 73 A5.
        b[sizeAt] = (char) (size >> 24); b[sizeAt + 1] = (char) (size >> 16);
        b[sizeAt + 2] = (char) (size >> 8); b[sizeAt + 3] = (char) size;
        out.append (chunk.getData(), chunk.getSize());
        return out;
    };

    using FxPresetFiles::Kind;
    // An empty blob marks a case that must be refused. A bank may end after its records at 94824
    // bytes, after the layout at 95141, or after a complete extension; one byte less than the
    // records, or stray bytes after the layout, are refused. The wrong header replaces exactly 14
    // bytes, so the length stays right and only the header can be the cause.
    const struct { const char* what; Kind kind; juce::MemoryBlock file; juce::MemoryBlock blob; } cases[] = {
        { "bank blob", Kind::bank, bank, bank },
        { "bank layout without its extension", Kind::bank, slice (bank, 0, 95141), slice (bank, 0, 95141) },
        { "records only", Kind::bank, slice (bank, 0, 94824), slice (bank, 0, 94824) },
        { "damaged after the layout", Kind::bank, join ({ slice (bank, 0, 95141), text ("EXTRA") }), {} },
        { "extension cut short", Kind::bank, slice (bank, 0, bank.getSize() - 1), {} },
        { "program blob", Kind::program, program, program },
        { "wrapped bank", Kind::bank, wrap ("FBCh", 156, bank), bank },
        { "wrapped program", Kind::program, wrap ("FPCh", 56, program), program },
        { "bank blob as a preset", Kind::program, bank, {} },
        { "program blob as a bank", Kind::bank, program, {} },
        { "bank cut short", Kind::bank, slice (bank, 0, 94823), {} },
        { "program cut short", Kind::program, slice (program, 0, 343), {} },
        { "wrong header", Kind::bank, join ({ text ("RAVOQuorelBonk"), slice (bank, 14, bank.getSize() - 14) }), {} },
        { "wrapped chunk larger than the file", Kind::bank, wrap ("FBCh", 156, bank, 1), {} },
        { "foreign chunk", Kind::program, wrap ("FPCh", 56, records (2)), {} },
        { "empty", Kind::bank, {}, {} },
        { "too large", Kind::bank, join ({ bank, zeros (FxPresetFiles::maxFileSize) }), {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto blob = FxPresetFiles::extract (c.kind, c.file);
        // Acceptance, state and problem have to agree: an accepted file has no problem text, and a
        // refused one has a reason and leaves no partial state that could be restored.
        EXPECT_EQ (blob.accepted(), ! c.blob.isEmpty()) << blob.problem;
        EXPECT_TRUE (blob.state == c.blob);
        EXPECT_EQ (blob.problem.isEmpty(), ! c.blob.isEmpty());
    }
}
