#pragma once

// The preset manager's content: a title band the window is dragged by, a
// close strip, two page tabs (PRESET BANK and LIBRARY), the page below them
// and a hint line. It draws everything, the title band included; the window
// around it draws nothing.
//
// Both tabs are offered, so the library page (and the shared default
// library it reads and writes) is reachable.
//
// Closing (DONE on either page, a double click in a page's list, Esc, the
// close strip) is a request: every winToolListener of the close strip gets
// WIN_Action (strip, 122), and the main window hides the window. A request
// made during a press (DONE acts on its press, as every image button does;
// a double click on its second press) is carried out at that press's
// release: a window hidden while its button is held takes the release with
// it, the pointer counts as still down, and the next click in the editor is
// lost. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/KeyPlayClass.h"
#include "controls/LibBut.h"
#include "controls/WinMovCan.h"
#include "library/LibClass.h"
#include "library/Plugin_Bank.h"

class QuorelAudioProcessor;
class Lib_Manager_Win;

class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public KeyPlayListener,
                         public juce::ChangeBroadcaster
{
public:
    static constexpr int bankTabId = 1218;
    static constexpr int libraryTabId = 1217;
    static constexpr int doneId = 1201;
    static constexpr int bankContext = 111;
    static constexpr int libraryContext = 110;
    static constexpr int escapeCode = 27;

    // Builds the tabs, the close strip, the PRESET BANK page (shown), the key
    // router and the hint line, at 500 x 620.
    explicit Lib_Manager_Comp (QuorelAudioProcessor* processor);
    // Deletes the tabs, then every other child, the last added first; the
    // library page writes the default library as it goes.
    ~Lib_Manager_Comp() override;

    // Shows the PRESET BANK page (built on first use) with the host's
    // current program selected.
    void Show_FXB (bool = false);
    // Shows the LIBRARY page; on first use builds it and reads the default
    // library into it.
    void Show_LIB (bool = false);
    // Asks the close strip's listeners to close the window, now or, during
    // a press, at its release.
    void requestClose();
    // Gives the keys to the router, so Esc and the page keys arrive.
    void focusKeys();

    void LibBut_Clicked (LibBut* button, int id) override;
    void LibBut_Enter (LibBut* button, int id) override;
    void LibBut_Exit (LibBut* button, int id) override;

    void KeyPressed (const juce::KeyPress&, int) override {}
    bool KeyPlayCommand (int context, unsigned char code, bool shift, bool alt, bool command, bool control) override;
    void KPMouseDown (int x, int y) override;
    void KPMouseUp (int, int) override {}
    void KPMouseDrag (int x, int y) override;

    // Keys that a focused child (a list) leaves unused come up to here and
    // go on to the key router, as if it had the focus: Esc closes the
    // window whichever child was clicked last.
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Drag of the title band by position (content coordinates); the
    // framework's events and the tests both come through here.
    void pressAt (int x, int y);
    void dragTo (int x, int y);

    QuorelAudioProcessor* processor;

    // Waits for the release of the press during which a close was asked.
    struct CloseOnRelease final : juce::MouseListener
    {
        explicit CloseOnRelease (Lib_Manager_Comp& m) : manager (m) {}
        ~CloseOnRelease() override { disarm(); }
        void arm();
        void disarm();
        void mouseUp (const juce::MouseEvent&) override;
        Lib_Manager_Comp& manager;
        bool armed = false;
    };
    CloseOnRelease closeOnRelease { *this };

    std::unique_ptr<juce::Label> hintLabel;
    juce::String pageTitle;
    bool dragging = false;
    juce::Point<int> dragStart;
    Lib_Manager_Win* window = nullptr;
    std::unique_ptr<KeyPlayClass> keyRouter;
    std::unique_ptr<WinMovCan> windowStrip;
    std::unique_ptr<Plugin_Bank> bankPage;
    juce::OwnedArray<LibBut> pageTabs;
    std::unique_ptr<LibClass> libraryPage;

private:
    void moveWindowBy (int dx, int dy);
    void setKeyContext (int context);
    // The page switch: the other page is parked out of sight, this one shown
    // with its keys and laid out.
    void hidePage (juce::Component* page);
    void showPage (juce::Component& page, int context);
    // Calls the close strip's listeners.
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};
