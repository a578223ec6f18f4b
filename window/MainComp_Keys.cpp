// Key commands: the table of KeyCommands decides, this carries it out.

#include "window/MainComp.h"

#include "controls/BankComp.h"
#include "controls/WriteSnd.h"
#include "editor/EditorPanel.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"
#include "library/Plugin_File.h"
#include "library/LibClass.h"
#include "engine/PluginProcessor.h"
#include "window/KeyCommands.h"

namespace
{
void stepGrid (HvsGrid* grid, int by)
{
    // The grid ignores a row outside its list.
    if (grid != nullptr)
        grid->Value_Changed (grid->selectedRow + by);
}
} // namespace

bool MainComp::KeyPlayCommand (int context, unsigned char code, bool, bool, bool command, bool control)
{
    using KeyCommands::Action;

    // The progress overlay of a transfer holds the window: no key acts on
    // what lies under it (an arrow would change the program on the
    // instrument in the middle of a receive, Esc would close the banks panel
    // behind it), and no computer key plays a note. Its CANCEL is the way out.
    if (progressBar != nullptr)
        return true;

    // So does the message box, for the main window's keys: Return and Esc
    // answer it as its OK does, no other key reaches what lies behind it
    // (Return would close the banks panel, Cmd+W open the write dialog).
    if (messageBox != nullptr && context != KeyCommands::libraryPageContext && context != KeyCommands::bankPageContext)
    {
        if (! command && ! control && (code == KeyCommands::returnKey || code == KeyCommands::escapeKey))
            retire (messageBox);
        return true;
    }

    const auto decision = KeyCommands::decide (context, code, command, control);

    auto scrollTo = [this] (double fraction)
    {
        if (editorPanel != nullptr)
            editorPanel->ScrollToFraction (fraction);
    };

    switch (decision.action)
    {
        case Action::scrollStart:       scrollTo (0.0); break;
        case Action::scrollThird:       scrollTo (0.33); break;
        case Action::scrollTwoThirds:   scrollTo (0.66); break;
        case Action::scrollEnd:         scrollTo (1.0); break;
        case Action::showPresetManager: show_LIB_window(); break;
        case Action::toggleBanks:       show_Banks(); break;
        case Action::toggleMidi:        show_MIDI(); break;
        case Action::hideBanks:         hide_Banks(); break;
        case Action::hideWrite:         hide_Write(); break;
        case Action::hideMidi:          hide_MIDI(); break;
        case Action::hideAbout:         hide_About(); break;
        case Action::hidePresetManager:
            if (presetManagerWindow != nullptr)
                presetManagerWindow->setVisible (false);
            break;
        case Action::selectPrevious:
        case Action::selectNext:
        {
            const int by = decision.action == Action::selectNext ? 1 : -1;
            if (context == KeyCommands::banksContext && banksPanel != nullptr)
                stepGrid (banksPanel->grid.get(), by);
            else if (context == KeyCommands::writeContext && writeDialog != nullptr)
                stepGrid (writeDialog->grid.get(), by);
            else if (presetManagerWindow != nullptr && presetManagerWindow->content() != nullptr)
            {
                auto* manager = presetManagerWindow->content();
                if (context == KeyCommands::bankPageContext && manager->bankPage != nullptr && manager->bankPage->bankList != nullptr)
                    manager->bankPage->bankList->Value_Changed (manager->bankPage->bankList->selectedRow + by);
                else if (context == KeyCommands::libraryPageContext && manager->libraryPage != nullptr)
                    manager->libraryPage->list->Value_Changed (manager->libraryPage->list->selectedRow + by);
            }
            break;
        }
        case Action::receiveProgram:
            state.programRequestTag = 0;
            state.Send_REQUEST (0x10, 0);
            break;
        case Action::transmitProgram:
        {
            ByteArray record;
            {
                const juce::ScopedLock sl (state.stateLock);
                record = state.editBuffer.KK_Encode();
            }
            state.SEND_PROGRAM (false, 0, record);
            break;
        }
        case Action::toggleWrite:       show_Write(); break;
        case Action::none:              break;
    }

    return decision.handled;
}
