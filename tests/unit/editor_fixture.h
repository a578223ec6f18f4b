#pragma once

// A processor with the parameter editor's pieces built on it, and mouse
// events made by hand, so that controls, groups and graphs are driven
// through their own entry points without a window.

#include "processor_fixture.h"

#include "editor/AsyncMenu.h"
#include "editor/Envel.h"
#include "editor/GroupClass.h"
#include "editor/HvsCont.h"

struct EditorFixture : ProcessorFixture
{
    QuorelAudioProcessor& p() { return *processor; }
    Patch_Class& table() { return processor->midiState.editBuffer; }

    void SetUp() override
    {
        make();
        processor->midiState.sharedImages.loadEditorImages();
        AsyncMenu::setPresenter ([this] (const juce::PopupMenu& menu, juce::Component*, AsyncMenu::Choice done)
        {
            shownMenu = menu;
            menuChoice = std::move (done);
            ++menusShown;
        });
    }

    void TearDown() override
    {
        AsyncMenu::setPresenter ({});
        groups.clear();
        ProcessorFixture::TearDown();
    }

    // The panel of a group, built once per test.
    GroupClass& groupPanel (int number)
    {
        for (auto& g : groups)
            if (g->group == number)
                return *g;
        groups.push_back (std::make_unique<GroupClass> (processor.get(), number, nullptr));
        return *groups.back();
    }

    // The control of voice parameter param on its group's panel.
    HvsCont& control (int param)
    {
        auto* c = groupPanel (table().group[param]).ControlFor (param);
        EXPECT_NE (c, nullptr) << param;
        return *c;
    }

    // Sets a value as if it came with a program, without telling anyone.
    void setValue (int param, int value) { table().value[param] = value; }

    static juce::ModifierKeys mods (bool ctrl = false, bool right = false)
    {
        int flags = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        if (ctrl)
            flags |= juce::ModifierKeys::ctrlModifier;
        return juce::ModifierKeys (flags);
    }

    static juce::MouseEvent event (juce::Component& c, int x, int y, juce::ModifierKeys m = mods(),
                                   juce::Point<int> down = { 0, 0 })
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { (float) x, (float) y }, m,
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, down.toFloat(), now, 1, false);
    }

    static juce::MouseWheelDetails wheel (float deltaY)
    {
        juce::MouseWheelDetails w;
        w.deltaX = 0.0f;
        w.deltaY = deltaY;
        w.isReversed = false;
        w.isSmooth = false;
        w.isInertial = false;
        return w;
    }

    void press (juce::Component& c, int x, int y, juce::ModifierKeys m = mods()) { c.mouseDown (event (c, x, y, m)); }
    void drag (juce::Component& c, int x, int y, juce::ModifierKeys m = mods()) { c.mouseDrag (event (c, x, y, m)); }
    void release (juce::Component& c, int x, int y, juce::ModifierKeys m = mods()) { c.mouseUp (event (c, x, y, m)); }
    void turn (juce::Component& c, float deltaY) { c.mouseWheelMove (event (c, 1, 1), wheel (deltaY)); }

    // How many host value reports a parameter got.
    int hostValues (int param) const
    {
        int n = 0;
        for (const auto& e : host.events)
            if (e.kind == 'v' && e.hostIndex == processor->internalToHost[param])
                ++n;
        return n;
    }

    std::vector<std::unique_ptr<GroupClass>> groups;
    juce::PopupMenu shownMenu;
    AsyncMenu::Choice menuChoice;
    int menusShown = 0;
};

// The items of a menu as (id, text) pairs.
inline std::vector<std::pair<int, juce::String>> menuItems (const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, juce::String>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.emplace_back (it.getItem().itemID, it.getItem().text);
    return items;
}
