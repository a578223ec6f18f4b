// The drain of the engine's update queue and the program display.

#include "window/MainComp.h"

#include "controls/KeyBrd.h"
#include "controls/LCD_Comp.h"
#include "controls/OctaveKeyClass.h"
#include "controls/ProgBar.h"
#include "controls/VelIndClass.h"
#include "controls/WheelCnt.h"
#include "controls/HvsLabel.h"
#include "controls/BankComp.h"
#include "controls/WriteSnd.h"
#include "editor/EditorPanel.h"
#include "editor/GroupClass.h"
#include "editor/HvSOtherCont.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"
#include "library/Plugin_File.h"
#include "engine/GuiUpdateCode.h"
#include "engine/IniBlockLayout.h"
#include "engine/PluginProcessor.h"
#include "model/NameTables.h"
#include "window/AppBar.h"
#include "window/MIDI_Setup.h"

// Brings the engine's queued updates to the screen. Update_GUI_asyn only triggers JUCE's async
// callback; handleAsyncUpdate then runs on the message thread and sorts the codes taken from the
// state. Codes below commandFloor move the wheels, those with 0x100 in their top twelve bits
// refresh one parameter, and the rest go to UPDATE_GUI, which picks a command by its top byte. The
// program display is rebuilt from values copied under stateLock, and the components are touched
// after the lock is released.
void MainComp::Update_GUI_asyn()
{
    // Any thread, under stateLock: only schedules the drain.
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    // JUCE merges triggers that are still pending, so one callback may stand for many codes and
    // has to work through all that were queued.
    for (const auto code : state.TakeGuiUpdates())
    {
        if (code < GuiUpdateCode::commandFloor)
        {
            // A small code packs the kind in bits 24 to 27, the controller number in bits 7 to 13
            // and the value in bits 0 to 6. Low bits of 0x00C0 mean controller 1 with value 64.
            // Other controllers have no wheel here and are dropped.
            const auto kind = (code >> 24) & 0x0F;
            if (kind == GuiUpdateCode::controllerEvent && ((code >> 7) & 0x7F) == 1)
                setWheel (false, (int) (code & 0x7F));
            else if (kind == GuiUpdateCode::pitchBendEvent)
                setWheel (true, (int) (code & 0x7F));
            continue;
        }

        // The low twelve bits are the parameter number: 0x10000025 refreshes parameter 37.
        if ((code >> 20) == 0x100)
        {
            refreshParameter ((int) (code & 0xFFF));
            continue;
        }

        UPDATE_GUI (code);
    }
}

void MainComp::setWheel (bool pitch, int value)
{
    if (keyboardPanel == nullptr)
        return;
    auto* wheel = pitch ? keyboardPanel->pitchWheel : keyboardPanel->modWheel;
    if (wheel == nullptr)
        return;

    // The value has already been played: it is only shown.
    const float v = juce::jlimit (wheel->minimum, wheel->maximum, (float) value);
    // Compared after limiting, so a repeated value, or one further beyond the end of the range,
    // costs no repaint.
    if (v != wheel->value)
    {
        wheel->value = v;
        // The cast drops the fraction: with a framesPerValue of 0.5, value 65 shows frame 32.
        wheel->frame = (int) (v * wheel->framesPerValue);
        wheel->repaint();
    }
}

void MainComp::refreshParameter (int n)
{
    if (n >= 0 && n < kVoiceParamCount)
    {
        // The program display's summary is made of parameters too: an effect
        // type, the arpeggiator, the tempo, the category or a name letter
        // changed on the instrument or by the host shows there as well.
        if (showsOnProgramDisplay (n))
            showProgramOnDisplay();

        // The group table tells which panel shows the parameter: groups from 1 up are in the
        // editor panel, group 0 is the app bar's common group. A parameter with any other group
        // number has no control to refresh.
        const int g = state.editBuffer.group[n];
        if (g >= 1 && g < EditorRules::groupCount && editorPanel != nullptr && editorPanel->groups[g] != nullptr)
            editorPanel->groups[g]->UpdateParameter (n);
        else if (g == 0 && appBar != nullptr)
            appBar->commonGroup->UpdateParameter (n);
        return;
    }

    // Numbers outside the voice parameters reach this point. Only volume and pan have a control
    // here, and it is repainted without being given a value.
    if (appBar == nullptr)
        return;
    if (n == kParamVolume && appBar->commonGroup->volumeControl != nullptr)
        appBar->commonGroup->volumeControl->repaint();
    else if (n == kParamPan && appBar->commonGroup->panControl != nullptr)
        appBar->commonGroup->panControl->repaint();
}

void MainComp::showOnlineState (bool online)
{
    instrumentOnline = online;
    const juce::String text = online ? "RavuZidu ON-LINE" : "OFF-LINE";
    if (keyboardPanel != nullptr)
        keyboardPanel->Set_Status (text);
    // The text is compared first, so repeated reports of the same state do not repaint the label.
    if (midiWindowShown && midiWindow != nullptr && midiWindow->statusLabel->text != text)
    {
        midiWindow->statusLabel->text = text;
        midiWindow->statusLabel->repaint();
    }
}

void MainComp::sayIfWriteWentUnanswered()
{
    if (! writeAwaitsAnswer)
        return;
    // Cleared before the count is compared, so one write gives at most one message even if the
    // off-line report comes again.
    writeAwaitsAnswer = false;
    // An unchanged count means no answer was heard since answersAtWrite was noted: 12 then and 12
    // now shows the message, 13 now does not.
    if (state.AnswersHeard() == answersAtWrite)
        showMSG (true, false, 0, notAnsweringText);
}

void MainComp::UPDATE_GUI (juce::uint32 code)
{
    // Bits 20 to 23 choose the variant within a command: 0x41200000 gives sub 2.
    const juce::uint32 sub = (code >> 20) & 0x0F;

    switch (GuiUpdateCode::topByte (code))
    {
        case 0x40:
        {
            Display_Program();
            const int tag = (int) (code & 0xFF);
            // The write dialog names the program WRITE stores: whatever
            // replaced it (the host's program list, the instrument, a file)
            // while the dialog is open.
            if (writeDialogShown && writeDialog != nullptr)
                writeDialog->setNameCat();
            // Tag 1 matches the programRequestTag set by show_LIB_window, so only a program with
            // that tag makes the bank page update its current entry.
            if (tag == 1 && presetManagerWindow != nullptr && presetManagerWindow->content() != nullptr
                     && presetManagerWindow->content()->bankPage != nullptr)
                presetManagerWindow->content()->bankPage->Function_SetCurrent();
            break;
        }

        case 0x41:
            // Only sub 1 counts as on-line. Sub 2 shows off-line like the others and also checks
            // for an unanswered write.
            showOnlineState (sub == 1);
            if (sub == 2)
                sayIfWriteWentUnanswered();
            break;

        case 0x42:
            if (sub == 1 && keyboardPanel != nullptr && keyboardPanel->velocitySetter != nullptr)
            {
                int v = 0;
                {
                    const juce::ScopedLock sl (state.stateLock);
                    // The byte is read as signed, so 0x80 to 0xFF come out negative and become 0.
                    // The corrected value is written back, so that the block and the velocity
                    // control agree.
                    v = juce::jmax (0, (int) (juce::int8) IniBlockLayout::readByte (state.IniBlock, IniBlockLayout::velocity));
                    IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::velocity, v);
                }
                if (keyboardPanel->velocitySetter->value != v)
                    keyboardPanel->velocitySetter->Set_Value (v);
            }
            else if (sub == 2 && keyboardPanel != nullptr && keyboardPanel->octaveStrip != nullptr)
            {
                int o = 0;
                {
                    const juce::ScopedLock sl (state.stateLock);
                    o = juce::jmax (0, (int) (juce::int8) IniBlockLayout::readByte (state.IniBlock, IniBlockLayout::octaveBase));
                }
                // Rounded down to a whole octave, then held to 72 at most: 41 gives 36, and 100
                // gives 96 and then 72. Unlike the velocity, the result is not written back.
                keyboardPanel->octaveStrip->Set_Octave (juce::jmin (72, o / 12 * 12));
            }
            else if (sub == 3)
            {
                // show_Banks toggles, so this code also closes the panel when it is open.
                show_Banks();
            }
            break;

        case 0x43:
            EndTransfer();
            break;

        case 0x44:
            if (progressBar != nullptr)
            {
                // The low twenty bits carry the progress count. A code that arrives after the bar
                // is gone is ignored.
                const int n = (int) (code & 0xFFFFF);
                progressBar->ValuePBChanged (transfer.receiveProgressValue (n), transfer.progressText (n));
            }
            break;

        case 0x46:
            RefillGrid();
            break;

        case 0x50:
            if (presetManagerWindow != nullptr && presetManagerWindow->content() != nullptr
                && presetManagerWindow->content()->bankPage != nullptr
                && presetManagerWindow->content()->bankPage->bankList != nullptr)
                presetManagerWindow->content()->bankPage->bankList->ShowCurrentProgram();
            break;

        case 0x60:
            show_OscSelect ((int) (code & 0xFF));
            break;

        case 0x48:
            // The instrument's identity reply (or the channel menu) changed
            // the channel every message goes out on: the label follows, or
            // it would name a channel nothing is sent on any more.
            showChannel();
            break;

        default:
            // Unknown codes: nothing.
            break;
    }
}

void MainComp::RefillGrid()
{
    if (banksPanel != nullptr && banksPanel->grid != nullptr)
        banksPanel->grid->Refill();
}

void MainComp::Display_Program()
{
    // Group 0 is left out of this loop because its controls belong to the app bar, which is
    // updated below.
    if (editorPanel != nullptr)
        for (int g = 1; g < EditorRules::groupCount; ++g)
            if (editorPanel->groups[g] != nullptr)
                editorPanel->groups[g]->UpdateAllParameters();

    showProgramOnDisplay();
    if (appBar != nullptr)
        appBar->commonGroup->UpdateAllParameters();
}

bool MainComp::showsOnProgramDisplay (int parameter)
{
    // Must stay in step with showProgramOnDisplay: a value drawn there but missing here would keep
    // its old text when it alone changes.
    return (parameter >= 0 && parameter <= kParamCategory) || parameter == kParamRevDlyType
           || parameter == kParamModFxType || parameter == kParamPreFxType || parameter == kParamTempo
           || parameter == kParamArpOnOff;
}

void MainComp::showProgramOnDisplay()
{
    int program = 0, category = 0, revDly = 0, modFx = 0, preFx = 0, tempo = 0, arp = 0;
    juce::String name;
    bool neo = false;
    {
        // Everything is copied under one lock, so the display cannot mix the name of one program
        // with the effects of another.
        const juce::ScopedLock sl (state.stateLock);
        const auto& v = state.editBuffer.value;
        program = v[kParamProgram];
        category = v[kParamCategory];
        revDly = v[kParamRevDlyType];
        modFx = v[kParamModFxType];
        preFx = v[kParamPreFxType];
        tempo = v[kParamTempo];
        arp = v[kParamArpOnOff];
        name = state.editBuffer.PatchGetName();
        neo = state.editBuffer.neoModel != 0;
    }

    const auto fx = [] (const char* const (&codes)[kFxTypeCount], int type)
    {
        // A type outside the table gives an empty text instead of reading past the end of the
        // codes.
        return juce::isPositiveAndBelow (type, kFxTypeCount) ? juce::String (codes[type]) : juce::String();
    };

    if (appBar != nullptr)
        appBar->programDisplay->Set_LCD (program, category, 0, name, categoryText (category, neo),
                                         fx (revDlyTypeCodes, revDly), fx (modFxTypeCodes, modFx), fx (preFxTypeCodes, preFx),
                                         arp > 0 ? "ARP" : "", juce::String (tempo) + " BPM");
}
