// The shared popup look and the scratch menu (the modal show itself needs a
// user and is left out).

#include <gtest/gtest.h>

#include <memory>

#include "model/Patch_Class.h"

TEST (ModelPopup, LookHasTheMenuColoursAndIsShared)
{
    auto patch = std::make_unique<Patch_Class>();
    auto* look = patch->setLAF();
    ASSERT_NE (look, nullptr);
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V2*> (look), nullptr);
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (look->findColour (juce::PopupMenu::textColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (look->findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff808080u);
    EXPECT_EQ (look->findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xffffffffu);

    // Other colours stay those of the plain look.
    juce::LookAndFeel_V2 plain;
    EXPECT_EQ (look->findColour (juce::TextButton::buttonColourId), plain.findColour (juce::TextButton::buttonColourId));

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (patch->setLAF(), look);
}

TEST (ModelPopup, CollectedItemsBecomeItemsAndSeparators)
{
    auto patch = std::make_unique<Patch_Class>();
    patch->menu_Add (10, "First");
    patch->menu_Add (-1, "");
    patch->menu_Add (11, "Second");
    patch->menu_Add (0, "ignored");
    EXPECT_EQ (patch->popupIds, juce::Array<int> ({ 10, -1, 11, 0 }));
    EXPECT_EQ (patch->popupTexts, juce::StringArray ({ "First", "", "Second", "ignored" }));

    // A text without an id is a separator too.
    patch->popupTexts.add ("no id");

    const auto menu = patch->buildPopupMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    juce::StringArray seen;
    while (it.next())
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            seen.add ("-");
        else
        {
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
            seen.add (juce::String (item.itemID) + ":" + item.text);
        }
    }
    // A separator right after another one collapses into it.
    EXPECT_EQ (seen.joinIntoString (" "), "10:First - 11:Second -");
}

TEST (ModelPopup, EmptyListsGiveAnEmptyMenu)
{
    auto patch = std::make_unique<Patch_Class>();
    EXPECT_EQ (patch->buildPopupMenu().getNumItems(), 0);
}
