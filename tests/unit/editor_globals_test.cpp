// The global settings panel: texts, menus, drags, toggles, the wheel and the
// close box, all on the engine's local array.

#include "editor_fixture.h"

#include "editor/Global_Container.h"
#include "editor/ObjGlobalClass.h"

// The settings live in the engine's byte array, not in the panel, so tests check the bytes
// directly and can throw a panel away and build another.
struct GlobalsPanel : EditorFixture
{
    struct Closer : Global_Listener
    {
        void Config_Glb (int code, int value) override { calls.push_back ({ code, value }); }
        std::vector<std::pair<int, int>> calls;
    };

    std::unique_ptr<Global_Container> build()
    {
        auto panel = std::make_unique<Global_Container> (processor->midiState);
        panel->setBounds (20, 285, 740, 400);
        return panel;
    }

    // Bytes are read as signed, so a stored 0xFF would come back as -1, not 255.
    int byte (int i) { return (int) static_cast<const juce::int8*> (processor->midiState.globalSettingBytes.getData())[i]; }
};

TEST_F (GlobalsPanel, FirstOpeningShowsEveryMenuAtItsFirstText)
{
    auto panel = build();
    juce::StringArray texts;
    // Only menu controls contribute, in the panel's own order; a control that is moved, added or
    // retyped changes the joined text below.
    for (auto* c : panel->controls)
        if (c->controlType == GlbCont::menuType)
            texts.add (ObjGlobalClass::MainValDes (c->valueTextId, c->value()));
    EXPECT_EQ (texts.joinIntoString ("|"),
               "All Channels|OFF|MIDI port|OFF|OFF|MIDI|MIDI|Normal|Relative|Norm Open|Curve 1|Curve 1|Stereo|Equal Temperam.");
    EXPECT_EQ (ObjGlobalClass::MasterScale (16), "Arabian C");
    // A value without a scale name is shown as its plain number.
    EXPECT_EQ (ObjGlobalClass::MasterScale (-3), "-3");
    EXPECT_EQ (ObjGlobalClass::MainValDes (3, 16), "Channel 16");
    // This kind of text is offset from what is stored: byte 0 reads as -12.
    EXPECT_EQ (ObjGlobalClass::MainValDes (1, 0), "-12");
    EXPECT_EQ (panel->controls[0]->getBounds(), juce::Rectangle<int> (44, 44, 64, 62));
    // The caption offset is relative to the control: (10, 63) puts it just below the 62-pixel
    // height.
    EXPECT_EQ (panel->controls[0]->captionOffset() + juce::Point<int> (44, 44), juce::Point<int> (54, 107));
}

TEST_F (GlobalsPanel, MenusDragsTogglesAndWheelKeepToTheRangeAndSurviveReopening)
{
    {
        auto panel = build();
        auto& channel = *panel->controls[2];
        press (channel, 10, 20);   // below the top 18 pixels: no menu
        release (channel, 10, 20);
        EXPECT_EQ (menusShown, 0);
        press (channel, 10, 5);
        release (channel, 10, 5);
        ASSERT_EQ (menusShown, 1);
        // "All Channels" plus the 16 MIDI channels.
        EXPECT_EQ (menuItems (shownMenu).size(), 17u);
        menuChoice (0);
        EXPECT_EQ (byte (2), 0);
        // Menu ids start at 1 because 0 means dismissed, so item 11 stores 10.
        channel.MenuChosen (11);
        EXPECT_EQ (byte (2), 10);

        // MIDI OUT SELECT offers only the instrument's three outputs.
        auto& out = *panel->controls[9];
        press (out, 10, 5);
        release (out, 10, 5);
        EXPECT_EQ (menuItems (shownMenu).size(), 3u);

        // COARSE: 6 pixels a step; FINE: 1.5 pixels a step; right or up raises.
        auto& coarse = *panel->controls[0];
        press (coarse, 30, 30);
        drag (coarse, 42, 30);
        EXPECT_EQ (byte (0), 2);
        // Drags count from the press point, not from the last event: 600 up would be 100 steps,
        // and the value stops at 24.
        drag (coarse, 30, 30 - 600);
        EXPECT_EQ (byte (0), 24);
        auto& fine = *panel->controls[1];
        press (fine, 30, 30);
        // 15 pixels at 1.5 a step make 10 steps.
        drag (fine, 45, 30);
        EXPECT_EQ (byte (1), 10);
        drag (fine, 0, 3000);
        EXPECT_EQ (byte (1), 0);

        auto& local = *panel->controls[10];
        press (local, 30, 5);   // x 25 or more: nothing
        EXPECT_EQ (byte (10), 0);
        // The toggle acts on the press itself; no release is needed.
        press (local, 10, 5);
        EXPECT_EQ (byte (10), 1);

        auto& curve = *panel->controls[14];
        // Six steps up from 0 stop at 3, the last curve.
        for (int n = 0; n < 6; ++n)
            turn (curve, 1.0f);
        EXPECT_EQ (byte (14), 3);
        // At the minimum a downward turn leaves the byte at 0 and does not wrap.
        turn (*panel->controls[5], -1.0f);
        EXPECT_EQ (byte (5), 0);
    }

    // A new panel shows what the last one set.
    auto again = build();
    EXPECT_EQ (again->controls[2]->value(), 10);
    EXPECT_EQ (again->controls[14]->value(), 3);
}

TEST_F (GlobalsPanel, TheCloseBoxTellsTheListeners)
{
    auto panel = build();
    Closer window;
    panel->addListener (&window);
    panel->addListener (&window);   // once only
    // The box reaches at least from 9 to 24 on the diagonal, and x 25 is already outside. Each hit
    // must bring one call, although the listener was added twice.
    panel->pressAt (25, 9);
    EXPECT_TRUE (window.calls.empty());
    panel->pressAt (9, 9);
    panel->pressAt (24, 24);
    EXPECT_EQ (window.calls, (std::vector<std::pair<int, int>> { { 2222, 0 }, { 2222, 0 } }));
    // The listener is declared after the panel and so is destroyed first; it is removed while both
    // still exist.
    panel->removeListener (&window);
}
