#pragma once

// The LIBRARY page of the preset manager: the library list on the left, the
// category box with per-category counts on the right, a title line, a hint
// line and the commands LOAD, SAVE, CLEAR ALL, RENAME, DELETE, ADD CURRENT
// and DONE. Selecting a program in the list makes it the current program at
// once. Questions and name entry go through the text-input dialog.
// Message thread only.
//
// A question whose "YES" saves the library first goes on to clear or
// replace it only when the file was really written; a save that fails says
// so, with the file and the reason.
//
// The library holds at most LibraryFile::maxRecords programs: an append or
// an ADD CURRENT that would pass the limit adds what fits and says how many
// programs were not added. Reading, writing and merging a large library
// shows the busy shade while it holds the window.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CatContainer.h"
#include "controls/LibBut.h"
#include "controls/SimpleLabel.h"
#include "controls/TextInputCont.h"
#include "library/BusyShade.h"
#include "library/FileMan.h"
#include "library/HvsFile.h"
#include "library/PageMenus.h"

class QuorelAudioProcessor;

class LibClass : public juce::Component,
                 public LibButListener,
                 public textmsgListener,
                 public HvsFileListener,
                 public CatListener
{
public:
    enum ButtonIndex { loadButton, saveButton, clearButton, renameButton, deleteButton, addButton, doneButton };
    enum Command
    {
        loadId = 1319, saveId = 1209, clearId = 1205, renameId = 1203, deleteId = 1204, addCurrentId = 1207, doneId = 1201
    };
    enum MenuItem
    {
        fromLibraryItem = 200, fromBankFileItem = 300, factoryFirstItem = 1000, factorySecondItem = 1001,
        userItem = 1002, fromPresetBankItem = 777
    };
    // Questions: (id1, id2).
    static constexpr int appendQuestion = 256, appendAsk = 5, replaceAsk = 6;
    static constexpr int clearQuestion = 768;
    static constexpr int deleteQuestion = 1024;
    static constexpr int renameQuestion = 1280;
    static constexpr int addQuestion = 1536;

    explicit LibClass (QuorelAudioProcessor* processor);
    // Hands the default library's write back (by the store's merge rule)
    // to the module's writer thread (DefaultLibrary::closeWrites), without
    // waiting for it, then deletes the children.
    ~LibClass() override;

    void Msg_Action_OK (int id1, int id2) override;
    void Msg_Action_NO (int id1, int id2) override;
    void Msg_Action_CANCEL (int id1, int id2) override;
    void LibBut_Clicked (LibBut* button, int id) override;
    void LibBut_Enter (LibBut* button, int id) override;
    void LibBut_Exit (LibBut* button, int id) override;
    void Action_LibClick (int code, int value) override;
    void Action_LibDblClick (int code, int value) override;
    void Action_CatCon (int category) override;

    void Keep_Status();
    // Makes the selected library program the current program.
    void Function_Apply();
    void getMessBox (juce::String title, juce::String cancelCaption, juce::String okCaption, juce::String noCaption,
                     int id1, int id2);
    void getRenameInput (juce::String title, juce::String text, int category, juce::String cancelCaption,
                         juce::String okCaption, int id1);
    // The LOAD menu's answer (what its callback runs).
    void loadMenuChosen (int item);
    // A message with one OK button; one that comes while another is shown
    // follows it once that one is answered.
    void showMessage (const juce::String& text);
    // Reads the default library into the list (the preset manager does this
    // when it first builds the page), once every page's write of it in this
    // module has landed, under the change lock. A file in its place that cannot be read is set aside, never
    // written over, and the page says so; so does it for programs kept
    // beside the library because they did not fit, and for a write that
    // failed as the last page closed.
    void loadDefaultLibrary();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    QuorelAudioProcessor* processor;
    juce::Colour backgroundColour { 0xFF373535 };
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<HvsFile> list;
    std::unique_ptr<juce::Label> hintLine;
    std::unique_ptr<TextInputCont> dialog;
    std::unique_ptr<CatContainer> categoryBox;
    std::unique_ptr<SimpleLabel> titleLine;
    std::unique_ptr<BusyShade> busyShade;

    // How menus are shown; tests replace it to script the choice.
    PageMenus::Shower showMenu;
    FileMan fileDialogs;

private:
    void commitOrAsk();
    // Commits the staged programs (see HvsFile) and says how many did not fit.
    void commit (bool append);
    void stageFromChosenFile (const juce::File& file);
    void stageLibraryFile (const juce::File& file, const juce::MemoryBlock& bytes);
    // The save dialog, then the library written; `afterSaving` runs only
    // when the file was written, a failure is said.
    void saveThen (std::function<void()> afterSaving);
    void whileBusy (int programs, const juce::String& what, std::function<void()> job);
    void showNextMessage();
    juce::StringArray waitingMessages;
    void showCurrentView();
    // The record a delete or rename question is about, as it was when asked:
    // the answer acts on that record only, even if the selection moved (the
    // arrow keys still reach the list) while the question was open.
    void rememberAskedRecord();
    int askedRecordIfUnchanged() const;
    int askedIndex = -1;
    juce::MemoryBlock askedBytes;
    juce::String selectedName() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};
