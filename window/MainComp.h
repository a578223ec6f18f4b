#pragma once

// The editor window's content: it owns every panel of the window (the
// application bar, the banks panel, the editor panel, the keyboard panel and,
// while they are open, the about panel, the MIDI settings window, the write
// dialog, the progress overlay, the message box and the oscillator-type
// chooser), builds and lays them out, drains the engine's update queue and
// carries out every command, key and transfer.
//
// Where the bodies live:
//   MainComp.cpp                build, layout, height requests, tear-down
//   MainComp_Updates.cpp        update codes from the engine, program display
//   MainComp_Commands.cpp       application-bar buttons, menus, grid, clipboard
//   MainComp_Windows.cpp        opening and closing panels and dialogs
//   MainComp_Keys.cpp           key commands
//   MainComp_Banks.cpp          bank commands and transfers
//   MainComp_Notifications.cpp  children's change messages, settings commands
//
// A child is never deleted inside its own callback: it is hidden and taken
// out of the window at once and deleted after the callback has returned
// (retire).

#include <juce_audio_processors/juce_audio_processors.h>

#include "controls/HvsBut.h"
#include "controls/HvsGrid.h"
#include "controls/KeyPlayListener.h"
#include "controls/MsgCont.h"
#include "controls/WinMovCan.h"
#include "engine/StateListener.h"
#include "library/FileMan.h"
#include "window/BankTransfer.h"
#include "window/MIDI_SetupListener.h"
#include "window/RetireLater.h"

class AboutPanel;
class AppBar;
class BankComp;
class EditorPanel;
class KeyBrd;
class Lib_Manager_Win;
class MIDI_Setup;
class OscSelect;
class ProgBar;
class QMX_Program;
class QuorelAudioProcessor;
class WriteSnd;

class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public KeyPlayListener,
                 public winToolListener,
                 private juce::Timer,
                 public MIDI_SetupListener,
                 public hvsbutListener,
                 public msgListener,
                 public GridListener,
                 private juce::AsyncUpdater,
                 private BankTransfer::View
{
public:
    explicit MainComp (QuorelAudioProcessor& processor);
    ~MainComp() override;

    // ---- Build and layout (MainComp.cpp) -------------------------------------------
    // Builds the window once, right after construction.
    void Constuct();
    void resized() override;
    // The shell has followed a size change: the area it gained is drawn anew.
    void parentSizeChanged() override { repaint(); }
    // Keys that rise to the window from a part of it other than the
    // keyboard panel's router (a focused control or dialog field) go to the
    // router all the same, so the window's keys work whatever was used last.
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void ResizePanels();
    // A height request for the editor panel: 320 corner pressed, 321 dragged,
    // 322 released, 323 the corner's zoom menu, 324 the VIEW menu. Every
    // caller passes an editor-panel height.
    void CornerActH (int code, float requestedHeight);
    // The editor panel's current height (what createEditor re-applies).
    int editorPanelHeight() const;
    // The height the window has on its monitor (0 when not known): the
    // window stays within it, so that the keyboard panel at its bottom stays
    // on the screen.
    int roomHeight() const;
    // The host shows the window: the window is held to the room below its
    // top on its monitor (before, the whole monitor counted, and a host's
    // title bar above the editor pushed its bottom off the screen), and a
    // message box raised as it opened (the note of a stopped transfer) takes
    // the keys, as a box raised by a command does. An editor inside a host's
    // window learns its place on the screen, and can take the keys, only
    // once it is on the screen: so once more when the pointer first enters
    // it after the showing.
    void windowShown();

    // ---- Updates from the engine (MainComp_Updates.cpp) ----------------------------
    void Update_GUI_asyn() override;
    void UPDATE_GUI (juce::uint32 code);
    void Display_Program();
    // The application bar's program display alone: number, name, category
    // and the summary of effects, arpeggiator and tempo.
    void showProgramOnDisplay();
    // Voice parameters the program display shows: the name letters and the
    // category, the three effect types, the arpeggiator switch, the tempo.
    static bool showsOnProgramDisplay (int parameter);

    // ---- Commands (MainComp_Commands.cpp) ---------------------------------------------
    void Action_HvsButton (HvsBut* button, int commandId) override;
    void Action_Grid (HvsGrid* grid) override;
    void CopyProgram (bool fromBank, int slot);
    void PasteProgram (bool toBank, int slot);
    void CategoryPopup (int code, int slot);
    void ToggleKeyboard();
    // The write dialog's WRITE: the program goes into the chosen slot.
    void WriteToInstrument();

    // ---- Windows and dialogs (MainComp_Windows.cpp) -----------------------------------
    void show_About (int milliseconds);
    void hide_About();
    void show_Banks();
    void hide_Banks();
    void show_Write();
    void hide_Write();
    void show_MIDI();
    void hide_MIDI();
    void show_OscSelect (int parameter);
    void hide_OscSelect();
    void showMSG (bool modal, bool withCancel, int code, const juce::String& text);
    void show_LIB_window (bool unused = false);
    void WIN_Action (WinMovCan* strip, int code) override;
    void Action_Piano();
    // The zoom menu at anchor; `done` gets the editor-panel height for the
    // chosen zoom, or -1 when the menu was dismissed.
    void PopupVIEW (juce::Component* anchor, std::function<void (float)> done);

    // ---- Keys (MainComp_Keys.cpp) -------------------------------------------------------
    bool KeyPlayCommand (int context, unsigned char code, bool shift, bool alt, bool command, bool control) override;
    void KPMouseDown (int, int) override {}
    void KPMouseUp (int, int) override {}
    void KPMouseDrag (int, int) override {}

    // ---- Bank commands and transfers (MainComp_Banks.cpp) -----------------------------
    void ComAction_BANK (int code);
    void StartTransfer (int command);
    // Ends a transfer (cancel, the end of a receive, the editor closing).
    void EndTransfer();

    // ---- Children's notifications (MainComp_Notifications.cpp) ------------------------
    void changeListenerCallback (juce::ChangeBroadcaster* sender) override;
    void Config_MIDI (int what, int value) override;
    void Action_msg (int code, int buttonId) override;

    // ---- State -------------------------------------------------------------------------
    QuorelAudioProcessor& owner;
    MidiCntrState& state;

    std::unique_ptr<AppBar> appBar;
    std::unique_ptr<BankComp> banksPanel;
    std::unique_ptr<EditorPanel> editorPanel;
    std::unique_ptr<KeyBrd> keyboardPanel;
    std::unique_ptr<MIDI_Setup> midiWindow;
    bool midiWindowShown = false;
    std::unique_ptr<WriteSnd> writeDialog;
    bool writeDialogShown = false;
    std::unique_ptr<ProgBar> progressBar;
    std::unique_ptr<AboutPanel> aboutPanel;
    bool aboutShown = false;
    std::unique_ptr<QMX_Program> clipboardProgram;
    bool clipboardFull = false;
    std::unique_ptr<MsgCont> messageBox;
    std::unique_ptr<OscSelect> oscSelect;
    bool oscSelectShown = false;
    std::unique_ptr<Lib_Manager_Win> presetManagerWindow;
    FileMan fileManager;
    // Shows the tooltips of the bar's buttons inside the window (a host gives
    // a plug-in no desktop of its own to put them on).
    juce::TooltipWindow tooltipWindow { this };
    BankTransfer transfer { state };

    // The last on-line state the instrument reported.
    bool instrumentOnline = false;
    // A WRITE went out while an answer from the instrument was still
    // awaited: if that goes unanswered, the window says the program was
    // sent to an instrument that is not answering. The engine's count of
    // answers at the time tells whether one came since.
    bool writeAwaitsAnswer = false;
    juce::uint32 answersAtWrite = 0;

    // The height the editor shell gives this component.
    int storedHeight = 0;

    static constexpr const char* versionText = "1.0.0";

    // The key context of the keyboard panel's router (0 when none exists).
    int keyContext() const;
    void setKeyContext (int context);

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void showTransferProgress (int value, const juce::String& text) override;

    void refreshParameter (int parameter);
    // The application bar's channel label shows the channel messages go out
    // on now.
    void showChannel();
    void setWheel (bool pitch, int value);
    void showOnlineState (bool online);
    // The instrument left a request unanswered: a WRITE sent while it was
    // awaited, with nothing heard since, is said to have gone unanswered.
    void sayIfWriteWentUnanswered();
    static constexpr const char* notAnsweringText = "Sent, but the instrument is not answering";

    void EditMenu();
    void FileMenu();
    void SendMenu();
    void ModelMenu();
    void ViewCommand();
    void GridMenu (int program);
    void ChannelMenu();
    void SaveCurrentProgram();
    void SaveBankProgram (int program);
    void LatencyChanged();
    void RefillGrid();

    void BankFileMenu();
    void BankMidiMenu();
    void BankPresetsMenu();
    void LoadBankFile (int block);
    void LoadDataFile();
    void SaveBankFile (int block);
    void SaveDataFile();
    void RestoreFactoryBank (int block);

    // Hides a child now and deletes it once the current callback has
    // returned; the pointer is cleared at once.
    template <typename T>
    void retire (std::unique_ptr<T>& child);

    juce::LookAndFeel* menuLook();

    // windowShown's work, and the watch that does it once more.
    void settleOnScreen();
    struct EntryWatch final : juce::MouseListener
    {
        explicit EntryWatch (MainComp& m) : owner (m) {}
        void mouseEnter (const juce::MouseEvent&) override;
        MainComp& owner;
        bool armed = false;
    };
    EntryWatch entryWatch { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};

template <typename T>
void MainComp::retire (std::unique_ptr<T>& child)
{
    RetireLater (*this, child);
}
