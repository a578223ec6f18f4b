#pragma once

// The PRESET BANK page of the preset manager: the plug-in bank's 300 host
// programs in a list and six command buttons. From here the user makes a
// program current (selecting a row loads it), renames it, stores the edit
// buffer into a slot through the target-slot chooser, loads and saves FX
// preset files (".fxp" the program state, ".fxb" the bank state, byte for
// byte as the processor writes them) and fills the whole bank from a data
// file or from the instrument bank. Message thread only.
//
// Entry points for the main window: Function_SetCurrent (opening the
// manager, an arriving current program with request tag 1) and
// bankList->ShowCurrentProgram (update code 0x50).

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/LibBut.h"
#include "controls/TextInputCont.h"
#include "library/FileMan.h"
#include "library/PageMenus.h"
#include "library/Plugin_File.h"
#include "library/TextSetCurCont.h"

class QuorelAudioProcessor;

class Plugin_Bank : public juce::Component,
                    public LibButListener,
                    public textmsgListener,
                    public PlugFileListener,
                    public juce::ChangeBroadcaster,
                    public textSetCurListener
{
public:
    enum ButtonIndex { loadButton, saveButton, applyButton, renameButton, setCurrentButton, doneButton };
    enum Command
    {
        loadId = 1211, saveId = 1209, applyId = 1206, renameId = 1203, setCurrentId = 1316, doneId = 1201
    };
    enum MenuItem
    {
        loadPresetItem = 11, loadPresetBankItem = 10, loadDataItem = 14, loadInstrumentItem = 1000,
        savePresetBankItem = 20, savePresetItem = 21
    };
    static constexpr int doneChangeCode = 1113;

    explicit Plugin_Bank (QuorelAudioProcessor* processor);
    ~Plugin_Bank() override;

    // textmsgListener: the rename dialog's and the message box's answers.
    void Msg_Action_OK (int id1, int id2) override;
    void Msg_Action_NO (int id1, int id2) override;
    void Msg_Action_CANCEL (int id1, int id2) override;
    // textSetCurListener.
    void SetCur_Action_OK (int slot) override;
    void SetCur_Action_CANCEL() override;
    // LibButListener: only this page's own buttons are obeyed.
    void LibBut_Clicked (LibBut* button, int id) override;
    void LibBut_Enter (LibBut* button, int id) override;
    void LibBut_Exit (LibBut* button, int id) override;
    // PlugFileListener.
    void Action_PlugClick (int code, int value) override;
    void Action_PlugDblClick (int code, int value) override;

    void Keep_Status();
    // Writes the rename dialog's text and category into record r.
    void Action_Rename (int record);
    // Opens the target-slot chooser with the edit buffer's name and the
    // host's current program as the slot.
    void Function_SetCurrent();

    // The LOAD and SAVE menus' answers (what the menus' callbacks run).
    void loadMenuChosen (int item);
    void saveMenuChosen (int item);
    // Shows a message with one OK button over the page.
    void showMessage (const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override;

    QuorelAudioProcessor* processor;
    std::unique_ptr<TextSetCurCont> slotChooser;
    std::unique_ptr<juce::Label> hintLabel;
    juce::OwnedArray<LibBut> pageButtons;
    std::unique_ptr<Plugin_File> bankList;
    std::unique_ptr<TextInputCont> nameDialog;
    int changeCode = 0;

    // How menus are shown; tests replace it to script the choice.
    PageMenus::Shower showMenu;
    FileMan fileDialogs;

private:
    static constexpr int renameQuestion = 1203;
    static constexpr int messageOnly = 0;

    void loadFxFile (bool bank);
    juce::String currentProgramName();
    // After a change of the plug-in bank: the host's program list, the list
    // and the buttons follow it.
    void bankChanged();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
