// A dialog closed from its own button: the owner takes it out at once and it
// is deleted only after the button's callback has returned (run under
// AddressSanitizer, a use after the delete would fail here).

#include <gtest/gtest.h>

#include "controls/MsgCont.h"
#include "window/RetireLater.h"

namespace
{
struct Owner : juce::Component, msgListener
{
    std::unique_ptr<MsgCont> box;
    int answers = 0;

    void Action_msg (int, int) override
    {
        ++answers;
        RetireLater (*this, box);
    }
};
} // namespace

TEST (RetireLater, ADialogClosedFromItsOwnButtonDiesAfterTheCallback)
{
    Owner owner;
    owner.setSize (800, 600);
    owner.box = std::make_unique<MsgCont> ("Please restart the Quorel", 800, 600);
    owner.addAndMakeVisible (*owner.box);
    owner.box->addListener (&owner);

    juce::Component::SafePointer<juce::Component> box (owner.box.get());
    auto& ok = *owner.box->okButton;
    ok.pointerDown();
    ok.pointerUp ({ 5, 5 });

    EXPECT_EQ (owner.answers, 1);
    EXPECT_EQ (owner.box, nullptr);
    EXPECT_EQ (owner.getNumChildComponents(), 0);
    ASSERT_NE (box, nullptr);          // still alive: the callback was running
    EXPECT_FALSE (box->isVisible());

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (box, nullptr);          // gone once the loop ran

    std::unique_ptr<MsgCont> none;
    RetireLater (owner, none);         // nothing to retire: nothing happens
}
