#pragma once

// The preset manager's top-level window: no title bar, no buttons, not
// resizable, black behind its content, which covers it whole and draws
// everything. It owns the content.
//
// Entry point for the main window: Lib_Manager_Win::create builds the window
// with its content, registers the main window as the close strip's listener
// and as a second key listener, sizes the content 1000 x 620 and centres the
// window. The main window then shows it (and, while the PRESET BANK page is
// the visible one, calls content->Show_FXB() and
// content->bankPage->Function_SetCurrent()), hides it on WIN_Action 122 and
// deletes it before itself.

#include <juce_gui_basics/juce_gui_basics.h>

#include "library/Lib_Manager_Comp.h"

class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    Lib_Manager_Win();
    ~Lib_Manager_Win() override;

    static std::unique_ptr<Lib_Manager_Win> create (QuorelAudioProcessor* processor,
                                                    winToolListener* closeListener,
                                                    KeyPlayListener* keyListener);

    Lib_Manager_Comp* content() const noexcept { return manager; }
    void setManager (Lib_Manager_Comp* newManager);

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void closeButtonPressed() override;
    void visibilityChanged() override;

    static constexpr int contentWidth = 1000;
    static constexpr int contentHeight = 620;

private:
    Lib_Manager_Comp* manager = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
