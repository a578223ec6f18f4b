// The MIDI settings window and its latency panel: port rows, popups scripted
// through the menu seam, switches that go straight into the engine, the
// computer-key map, and the delay the slider edits. Writes a picture of the
// window to gui-output/midi_settings.png.

#include <gtest/gtest.h>

#include "controls/Check_But.h"
#include "controls/HvsLabel.h"
#include "controls/QuorelFonts.h"
#include "controls/RateSlider.h"
#include "editor/AsyncMenu.h"
#include "editor/Global_Container.h"
#include "engine/IniBlockLayout.h"
#include "engine/LatencyTable.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "support/ScratchSettingsFolder.h"
#include "window/MIDI_Setup.h"
#include "window/MIDI_Sync.h"

namespace
{
void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// Records what the window asks of its owner.
struct Owner : MIDI_SetupListener
{
    std::vector<std::pair<int, int>> calls;
    void Config_MIDI (int what, int value) override { calls.emplace_back (what, value); }
};

// The menu seam: remembers each menu's items and answers with the next
// scripted choice (0 = dismissed).
struct ScriptedMenus
{
    ScriptedMenus()
    {
        AsyncMenu::setPresenter ([this] (const juce::PopupMenu& menu, juce::Component* target, AsyncMenu::Choice done)
        {
            targets.push_back (target);
            juce::StringArray items;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (! it.getItem().isSeparator)
                    items.add (it.getItem().text);
            shown.push_back (items);
            const int choice = choices.empty() ? 0 : choices.front();
            if (! choices.empty())
                choices.erase (choices.begin());
            done (choice);
        });
    }
    ~ScriptedMenus() { AsyncMenu::setPresenter ({}); }

    std::vector<int> choices;
    std::vector<juce::StringArray> shown;
    std::vector<juce::Component*> targets;   // nullptr: at the pointer
};

struct MidiSettingsWindow : ::testing::Test
{
    ScopedFontMapping fonts;
    ScratchSettingsFolder settings { juce::String ("midi-settings-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    MidiCntrState state;
    ScriptedMenus menus;
    Owner owner;
    std::unique_ptr<MIDI_Setup> window;

    void SetUp() override
    {
        window = std::make_unique<MIDI_Setup> (state, true);
        window->addListener (&owner);
        window->setBounds (0, 0, 1000, 700);
    }
};
} // namespace

TEST_F (MidiSettingsWindow, PortRowsOpenTheirListAndReportTheChosenRow)
{
    // Only "NONE": presses do nothing.
    window->pressAt ({ 100, 80 });
    EXPECT_TRUE (menus.shown.empty());

    window->inputList = { "NONE", "Port A", "DediROVE ZOV KBD/KNOB" };
    window->outputList = { "NONE", "DediROVE ZOV SOUND" };

    window->pressAt ({ 40, 80 });     // on the border: nothing
    window->pressAt ({ 330, 80 });
    window->pressAt ({ 100, 70 });
    EXPECT_TRUE (menus.shown.empty());

    menus.choices = { 3, 1, 0 };
    window->pressAt ({ 100, 80 });
    window->pressAt ({ 100, 130 });
    window->pressAt ({ 100, 130 });   // dismissed: nothing changes
    ASSERT_EQ (menus.shown.size(), 3u);
    EXPECT_EQ (menus.shown[0], window->inputList);
    // Each list opens at the pointer on its row, not below the window,
    // which covers the whole editor.
    EXPECT_EQ (menus.targets, (std::vector<juce::Component*> (3, nullptr)));
    EXPECT_EQ (owner.calls, (std::vector<std::pair<int, int>> { { 300, 2 }, { 302, 0 } }));
    EXPECT_EQ (window->inputSelection, 2);
    EXPECT_EQ (window->outputSelection, 0);
}

TEST_F (MidiSettingsWindow, SwitchesReachTheEngineAndTheOwner)
{
    menus.choices = { 2, 1 };
    window->changeListenerCallback (window->sysexSizeLabel.get());
    EXPECT_EQ (state.portManager->smallSysexPieces, 1);
    EXPECT_EQ (window->sysexSizeLabel->text, "256");
    window->changeListenerCallback (window->sysexSizeLabel.get());
    EXPECT_EQ (state.portManager->smallSysexPieces, 0);
    EXPECT_EQ (window->sysexSizeLabel->text, "SySex Size");

    window->computerKeysBox->pointerDown();
    window->computerKeysBox->pointerUp();
    window->clockBox->pointerDown();
    window->clockBox->pointerUp();
    window->programChangeBox->pointerDown();
    window->programChangeBox->pointerUp();
    pump();
    EXPECT_EQ (IniBlockLayout::readByte (state.IniBlock, IniBlockLayout::computerKeysPlay), window->computerKeysBox->on ? 1 : 0);
    EXPECT_EQ (owner.calls, (std::vector<std::pair<int, int>> {
                                { 206, window->clockBox->on ? 1 : 0 }, { 212, window->programChangeBox->on ? 1 : 0 } }));

    window->Action_HvsButton (window->okButton.get(), 1111);
    EXPECT_EQ (owner.calls.back(), std::make_pair (203, 0));
    EXPECT_FALSE (window->globalsButton->isVisible());
}

TEST_F (MidiSettingsWindow, KeyMapLabelsSayWhatTheKeysDo)
{
    auto labelOf = [] (const char* letter)
    {
        for (const auto& cap : MIDI_Setup::keyCaps())
            if (juce::String (cap.letter) == letter)
                return juce::String (cap.label);
        return juce::String();
    };

    auto byte = [this] (int offset) { return (int) (juce::int8) IniBlockLayout::readByte (state.IniBlock, offset); };
    IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::velocity, 60);
    IniBlockLayout::writeByte (state.IniBlock, IniBlockLayout::octaveBase, 36);

    struct Case { const char* letter; int offset; int direction; const char* label; };
    for (const auto& c : { Case { "U", IniBlockLayout::velocity, -1, "Vel-" }, Case { "I", IniBlockLayout::velocity, 1, "Vel+" },
                           Case { "O", IniBlockLayout::octaveBase, -1, "Oct-" }, Case { "P", IniBlockLayout::octaveBase, 1, "Oct+" } })
    {
        const int before = byte (c.offset);
        state.PlayNoteON (juce::String (c.letter).toLowerCase()[0]);
        const int after = byte (c.offset);
        EXPECT_EQ (after > before ? 1 : -1, c.direction) << c.letter;
        EXPECT_EQ (labelOf (c.letter), c.label);
    }
}

TEST_F (MidiSettingsWindow, LatencySliderEditsTheDelayInForce)
{
    auto& sync = *window->latencyPanel;
    const juce::Array<int> engineDelays { 0, 250, 0, 0, 0, 0, 40 };
    sync.Fill (0, 1, engineDelays);
    EXPECT_EQ (sync.rateLabel->text, "48000 Hz");
    EXPECT_EQ (sync.delaySlider->value, 250.0f);

    int changes = 0;
    struct Counter : juce::ChangeListener { int& n; explicit Counter (int& c) : n (c) {} void changeListenerCallback (juce::ChangeBroadcaster*) override { ++n; } } counter (changes);
    sync.addChangeListener (&counter);

    sync.delaySlider->pressAt (200);   // the right arrow held: one step up
    sync.delaySlider->repeatTick();
    sync.delaySlider->release();
    pump();
    EXPECT_EQ (sync.delays[1], 251);
    EXPECT_EQ (LatencyTable::delayMs (sync.presetId, sync.rateIndex, sync.delays), 251);

    // USER: the engine applies entry 6, and the slider now shows and edits it.
    menus.choices = { 400 };
    sync.changeListenerCallback (sync.presetLabel.get());
    EXPECT_EQ (sync.presetLabel->text, "USER");
    EXPECT_EQ (sync.delaySlider->value, 40.0f);
    sync.delaySlider->pressAt (100);   // dragged to the middle of the track: 500
    sync.delaySlider->dragTo (100);
    sync.delaySlider->release();
    pump();
    EXPECT_EQ (sync.delays[6], 500);
    EXPECT_EQ (sync.delays[1], 251);
    EXPECT_EQ (LatencyTable::delayMs (sync.presetId, sync.rateIndex, sync.delays), 500);

    menus.choices = { 401, 0 };
    sync.changeListenerCallback (sync.presetLabel.get());
    EXPECT_FALSE (sync.delaySlider->isVisible());
    EXPECT_FALSE (sync.delayCaption->isVisible());
    sync.changeListenerCallback (sync.presetLabel.get());   // dismissed
    EXPECT_EQ (sync.presetId, 401);
    EXPECT_GE (changes, 3);

    // A rate outside the table shows no name; an entry missing shows 0.
    sync.Fill (0, 7, { 5 });
    EXPECT_EQ (sync.rateLabel->text, "");
    EXPECT_EQ (sync.delaySlider->value, 0.0f);
    sync.removeChangeListener (&counter);
}

// The preset box names the setting in force, the per-rate delay too, and
// its menu offers the way back to it from a preset.
TEST_F (MidiSettingsWindow, ThePresetBoxNamesThePerRateDelayAndOffersIt)
{
    auto& sync = *window->latencyPanel;
    sync.Fill (0, 1, { 0, 250, 0, 0, 0, 0, 40 });
    EXPECT_EQ (sync.presetLabel->text, "PER RATE");

    menus.choices = { 402 };
    sync.changeListenerCallback (sync.presetLabel.get());
    EXPECT_EQ (sync.presetLabel->text, "MEDIUM");
    EXPECT_FALSE (sync.delaySlider->isVisible());

    // The menu lists the per-rate setting first, the preset in force ticked.
    menus.choices = { MIDI_Sync::perRateItem };
    sync.changeListenerCallback (sync.presetLabel.get());
    ASSERT_FALSE (menus.shown.empty());
    EXPECT_EQ (menus.shown.back(), juce::StringArray ({ "PER RATE", "USER", "SMALL", "MEDIUM", "LARGE" }));
    EXPECT_EQ (sync.presetLabel->text, "PER RATE");
    EXPECT_EQ (sync.presetId, 0);
    EXPECT_TRUE (sync.delaySlider->isVisible());
    EXPECT_EQ (sync.delaySlider->value, 250.0f);
    EXPECT_EQ (LatencyTable::delayMs (sync.presetId, sync.rateIndex, sync.delays), 250);
}

// The global-settings panel opens below the frame in place of the info text;
// its close box removes it 100 ms later, not from inside its own press, and a
// second opening while it closes is ignored.
TEST_F (MidiSettingsWindow, GlobalsPanelOpensAndClosesAfterItsCloseBox)
{
    EXPECT_FALSE (window->globalsButton->isVisible());
    window->Action_HvsButton (window->globalsButton.get(), 999);
    ASSERT_NE (window->globalsPanel, nullptr);
    EXPECT_EQ (window->globalsPanel->getBounds(), juce::Rectangle<int> (20, 285, 740, 400));
    EXPECT_FALSE (window->infoLabel->isVisible());
    auto* panel = window->globalsPanel.get();

    juce::Component::SafePointer<juce::Component> watch (panel);
    panel->pressAt (12, 12);
    EXPECT_NE (watch, nullptr) << "the close box must not delete the panel inside its own press";
    window->show_Globals();
    EXPECT_EQ (window->globalsPanel.get(), panel) << "a panel that is closing still counts as open";

    for (int i = 0; i < 50 && window->globalsPanel != nullptr; ++i)
        pump (10);
    EXPECT_EQ (window->globalsPanel, nullptr);
    EXPECT_FALSE (window->globalsOpen);
    EXPECT_TRUE (window->infoLabel->isVisible());

    // Reopened, the window may close with the panel still open.
    window->show_Globals();
    EXPECT_NE (window->globalsPanel, nullptr);
    window.reset();
}

TEST_F (MidiSettingsWindow, PictureOfTheWindow)
{
    window->inputList = { "NONE", "DediROVE ZOV KBD/KNOB" };
    window->outputList = { "NONE", "DediROVE ZOV SOUND" };
    window->inputSelection = 1;
    window->outputSelection = 1;
    window->inputOpen = true;
    window->statusLabel->text = "RavuZidu ON-LINE";
    window->latencyPanel->Fill (0, 0, { 12, 0, 0, 0, 0, 0, 0 });

    juce::Image image (juce::Image::ARGB, 1000, 700, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff303a40));
        window->paintEntireComponent (g, true);
    }
    const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("midi_settings.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
