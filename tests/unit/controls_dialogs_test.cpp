// The message box, the text-input dialog and the category buttons.

#include "kit2_test_support.h"

#include "controls/CatContainer.h"
#include "controls/MsgCont.h"
#include "controls/TextInputCont.h"
#include "engine/PluginProcessor.h"
#include "support/ScratchSettingsFolder.h"

using namespace kit2test;

namespace
{
// Tags each answer with its listener's name in a log that several listeners share, so one
// comparison checks who heard what and in which order.
struct Answers : msgListener, textmsgListener, CatListener
{
    explicit Answers (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}
    void note (const std::string& what) { log.push_back (name + " " + what); }
    void Action_msg (int code, int id) override { note ("msg " + std::to_string (code) + " " + std::to_string (id)); }
    void Msg_Action_OK (int a, int b) override { note ("OK " + std::to_string (a) + " " + std::to_string (b)); }
    void Msg_Action_NO (int a, int b) override { note ("NO " + std::to_string (a) + " " + std::to_string (b)); }
    void Msg_Action_CANCEL (int a, int b) override { note ("CANCEL " + std::to_string (a) + " " + std::to_string (b)); }
    void Action_CatCon (int c) override { note ("cat " + std::to_string (c)); }
    std::vector<std::string>& log;
    std::string name;
};

using Log = std::vector<std::string>;

// Member order matters: the settings folder is redirected before the processor is built and
// restored after it is destroyed, and the log exists before the two listeners that hold a
// reference to it.
struct WithProcessor : ::testing::Test
{
    ScratchSettingsFolder settings { juce::String ("kit2-dialogs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    QuorelAudioProcessor processor { QuorelEdition::instrument };
    Log log;
    Answers first { log, "first" }, second { log, "second" };
};
} // namespace

TEST (MessageBox, GeometryFollowsTheParentAndOnlyAReleaseInsideAnswers)
{
    MsgCont box ("Please restart the Quorel", 1000, 700);
    // The 460 x 100 panel is centred: (1000 - 460) / 2 = 270 and (700 - 100) / 2 = 300. The button
    // and the label keep fixed offsets from its corner, (368, 64) and (0, 10).
    EXPECT_EQ (juce::Rectangle<int> (box.panelX, box.panelY, box.panelWidth, box.panelHeight),
               juce::Rectangle<int> (270, 300, 460, 100));
    EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (638, 364, 60, 24));
    EXPECT_EQ (box.messageLabel->getBounds(), juce::Rectangle<int> (270, 310, 460, 24));
    EXPECT_EQ (box.messageLabel->getText(), "Please restart the Quorel");
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_TRUE (box.modal);

    Log log;
    Answers first (log, "first"), second (log, "second");
    box.addListener (&first);
    box.addListener (&second);
    // Adding a listener again must neither call it twice nor move it: the log below still has
    // second before first.
    box.addListener (&first);

    box.okButton->pointerDown();
    // Release points are relative to the button, which is 60 wide, so x = 80 misses it.
    box.okButton->pointerUp ({ 80, 5 });
    EXPECT_TRUE (log.empty()) << "released outside the button";
    box.okButton->pointerDown();
    box.okButton->pointerUp ({ 30, 12 });
    EXPECT_EQ (log, (Log { "second msg 0 1201", "first msg 0 1201" }));

    // A window too small for the panel still lays it out.
    MsgCont tiny ("x", 0, 0);
    // Centring is not clamped: (0 - 460) / 2 = -230. The snapshot after it only has to get through
    // the drawing.
    EXPECT_EQ (tiny.panelX, -230);
    snapshot (tiny);

    // The window the box covers changes size (a new window takes its zoom
    // after the box is up): the panel stays in its middle.
    box.setBounds (0, 0, 1400, 900);
    EXPECT_EQ (juce::Rectangle<int> (box.panelX, box.panelY, box.panelWidth, box.panelHeight),
               juce::Rectangle<int> (470, 400, 460, 100));
    EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (838, 464, 60, 24));
    EXPECT_EQ (box.messageLabel->getBounds(), juce::Rectangle<int> (470, 410, 460, 24));
}

TEST (MessageBox, AnOwnerMayDeleteTheBoxFromItsAnswer)
{
    auto box = std::make_unique<MsgCont> ("gone", 600, 400);
    struct Closer : msgListener
    {
        std::unique_ptr<MsgCont>* box;
        int calls = 0;
        void Action_msg (int, int) override { ++calls; box->reset(); }
    } closer;
    closer.box = &box;
    Log log;
    Answers later (log, "later");
    box->addListener (&later);
    // Added last, so it is called first: the box is destroyed in the middle of its walk, with
    // `later` still waiting for its turn.
    box->addListener (&closer);

    // Fetched now because box is null after the release. The button goes with its box, so ok must
    // not be used past pointerUp.
    auto* ok = box->okButton.get();
    ok->pointerDown();
    ok->pointerUp ({ 5, 5 });
    EXPECT_EQ (closer.calls, 1);
    EXPECT_EQ (box, nullptr);
    EXPECT_TRUE (log.empty()) << "nobody hears from a box that is gone";
}

TEST (MessageBox, DrawsTheShadeAndThePanel)
{
    MsgCont box ("Hello", 600, 300);
    const auto image = snapshot (box);
    // The panel starts at (70, 100) here, so (5, 5) shows the shade alone, black at alpha 0x55.
    // Inside the panel is opaque black, with a grey line along its top edge.
    EXPECT_TRUE (near (pixel (image, 5, 5), 0x55000000));
    EXPECT_EQ (pixel (image, box.panelX + 20, box.panelY + 50), 0xff000000u);
    EXPECT_TRUE (near (pixel (image, box.panelX + box.panelWidth / 2, box.panelY), 0xff777777, 40));
}

TEST_F (WithProcessor, TextInputLaysOutForTheCaptionsAndTheCategory)
{
    TextInputCont dialog (&processor);
    EXPECT_EQ (dialog.getWidth(), 600);
    EXPECT_TRUE (dialog.okButton->isVisible());
    EXPECT_FALSE (dialog.cancelButton->isVisible());
    EXPECT_FALSE (dialog.noButton->isVisible());

    struct Case { const char* cancel; const char* ok; const char* no; int category; int okX, noX, cancelX, y; };
    // Buttons are 100 wide and 20 apart, centred as a row in 600: two places start at 190 and 310,
    // three at 130, 250 and 370. The NO caption alone decides between two and three; an empty OK
    // or Cancel hides its button but keeps its place. A category moves the row down from 116 to
    // 136.
    const Case cases[] = {
        { "Cancel", "OK", "", -1, 190, -1, 310, 116 },
        { "Cancel", "OK", "NO", -1, 130, 250, 370, 116 },
        { "Cancel", "", "", 2, 190, -1, 310, 136 },
        { "", "Save", "Discard", 0, 130, 250, 370, 136 },
    };
    for (const auto& c : cases)
    {
        // The captions go in as cancel, OK, NO, which is not the order of the buttons on screen.
        dialog.showTextInp ("Title", "text", c.cancel, c.ok, c.no, c.category, 7, 8);
        const juce::String what = juce::String (c.cancel) + "/" + c.ok + "/" + c.no;
        EXPECT_EQ (dialog.okButton->getBounds(), juce::Rectangle<int> (c.okX, c.y, 100, 34)) << what;
        EXPECT_EQ (dialog.cancelButton->getBounds(), juce::Rectangle<int> (c.cancelX, c.y, 100, 34)) << what;
        if (c.noX >= 0)
        {
            EXPECT_EQ (dialog.noButton->getBounds(), juce::Rectangle<int> (c.noX, c.y, 100, 34)) << what;
        }
        EXPECT_EQ (dialog.okButton->isVisible(), juce::String (c.ok).isNotEmpty()) << what;
        EXPECT_EQ (dialog.cancelButton->isVisible(), juce::String (c.cancel).isNotEmpty()) << what;
        EXPECT_EQ (dialog.noButton->isVisible(), juce::String (c.no).isNotEmpty()) << what;
        EXPECT_EQ (dialog.categoryShown, c.category >= 0) << what;
    }
    // One dialog serves all the cases, so these are the captions after the last: its own "Save",
    // and "Cancel" from the case before.
    EXPECT_EQ (dialog.okButton->caption, "Save");
    EXPECT_EQ (dialog.cancelButton->caption, "Cancel") << "an empty caption keeps the old one";
    EXPECT_EQ (dialog.textEditor->getBounds(), juce::Rectangle<int> (160, 64, 280, 24));
    EXPECT_EQ (dialog.titleLabel->getBounds(), juce::Rectangle<int> (20, 24, 560, 30));
    EXPECT_EQ (dialog.titleLabel->getText(), "Title");
    EXPECT_EQ (dialog.textEditor->getText(), "text");
}

// A title too long for one line wraps onto as many lines as it needs, each
// within the label at its own font (on one line it was squeezed and cut
// short), and the text field, category box and buttons move down under it.
// It never pushes the buttons out of the dialog.
TEST_F (WithProcessor, ALongTitleWrapsAndTheRestMovesDownUnderIt)
{
    TextInputCont dialog (&processor);
    const juce::String longTitle = "\"default_Lib.kklib\" could not be written when the last window closed (its folder "
                                   "could not be made): the changes made to the library in that window are not in it.";
    dialog.showTextInp (longTitle, "text", "Cancel", "OK", "", 2, 7, 8);

    const auto title = dialog.titleLabel->getBounds();
    const int line = juce::roundToInt (dialog.titleLabel->getFont().getHeight());
    const int shift = title.getHeight() - 30;
    ASSERT_GT (shift, 0);
    EXPECT_EQ (shift % line, 0);
    EXPECT_EQ (title.getPosition(), juce::Point<int> (20, 24));

    juce::AttributedString text (longTitle);
    text.setFont (dialog.titleLabel->getFont());
    juce::TextLayout layout;
    // Wraps the title a second time, at the width the label has for text: its bounds less its
    // border. A label grown by two lines, for example, must match a layout of three.
    layout.createLayout (text, (float) dialog.titleLabel->getBorderSize().subtractedFrom (title).getWidth());
    EXPECT_EQ (1 + shift / line, layout.getNumLines()) << "one line of the label for each line of the title";

    EXPECT_EQ (dialog.textEditor->getBounds(), juce::Rectangle<int> (160, 64 + shift, 280, 24));
    EXPECT_EQ (dialog.categoryBox.getY(), 94 + shift);
    EXPECT_EQ (dialog.okButton->getBounds(), juce::Rectangle<int> (190, 136 + shift, 100, 34));
    EXPECT_EQ (dialog.cancelButton->getBounds(), juce::Rectangle<int> (310, 136 + shift, 100, 34));
    EXPECT_LE (title.getBottom(), dialog.textEditor->getY());

    // A low dialog keeps its buttons inside.
    dialog.setSize (600, 200);
    // Unlimited, the buttons would end at 136 + shift + 34, which passes 200 once the shift is
    // over 30.
    EXPECT_LE (dialog.okButton->getBottom(), 200);
    EXPECT_GE (dialog.okButton->getY(), dialog.titleLabel->getBottom());

    // A short title again: the one-line layout.
    dialog.setSize (600, 400);
    dialog.showTextInp ("Title", "text", "Cancel", "OK", "", -1, 7, 8);
    EXPECT_EQ (dialog.titleLabel->getBounds(), juce::Rectangle<int> (20, 24, 560, 30));
    EXPECT_EQ (dialog.okButton->getY(), 116);
}

TEST_F (WithProcessor, CategoryNamesOfTheModelAndTheMenuChoice)
{
    TextInputCont dialog (&processor);
    struct Case { bool neo; int category; const char* shown; };
    // Index 3 has a different name in each model. An index without a name shows the placeholder,
    // but the category is kept as passed.
    const Case cases[] = { { false, 3, "BRASS" }, { true, 3, "PAD/AIRY" }, { true, 9, "*/*" }, { false, 8, "*/*" } };
    for (const auto& c : cases)
    {
        processor.midiState.neoModel = c.neo;
        dialog.showTextInp ("t", "", "", "OK", "", c.category, 0, 0);
        EXPECT_EQ (dialog.categoryText, c.shown) << c.neo << " " << c.category;
        EXPECT_EQ (dialog.category, c.category);
    }

    processor.midiState.neoModel = false;
    dialog.showTextInp ("t", "", "", "OK", "", 0, 0, 0);
    juce::StringArray items;
    std::function<void (int)> answer;
    // Takes the place of the pop-up menu: notes the items and keeps the callback, so the test can
    // answer later with no menu on screen.
    dialog.showMenu = [&] (const juce::PopupMenu& menu, std::function<void (int)> callback)
    {
        items.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
        answer = std::move (callback);
    };

    // The box is centred at y 94-124: presses on its edge or outside do nothing.
    for (auto p : { juce::Point<int> (160, 100), juce::Point<int> (300, 94), juce::Point<int> (300, 130) })
    {
        dialog.pressAt (p.x, p.y);
        EXPECT_EQ (items.size(), 0) << p.toString();
    }
    dialog.pressAt (300, 110);
    ASSERT_EQ (items.size(), 8);
    // Menu ids are the category plus one, because JUCE reports 0 for a dismissed menu: category 3
    // is item 4, and answer (4) gives 3 back.
    EXPECT_EQ (items[3], "4 BRASS");
    answer (4);
    EXPECT_EQ (dialog.category, 3);
    EXPECT_EQ (dialog.categoryText, "BRASS");

    dialog.pressAt (300, 110);
    answer (0);
    EXPECT_EQ (dialog.category, 3) << "dismissing the menu keeps the category";

    // No box: no menu.
    items.clear();
    dialog.showTextInp ("t", "", "", "OK", "", -1, 0, 0);
    dialog.pressAt (300, 110);
    EXPECT_EQ (items.size(), 0);
}

TEST_F (WithProcessor, AnswersComeOnThePressWithTheIdsAndTheDialogStays)
{
    TextInputCont dialog (&processor);
    dialog.addListener (&first);
    dialog.addListener (&second);
    dialog.addListener (&first);
    dialog.setVisible (true);
    dialog.showTextInp ("Rename", "Piano", "Cancel", "OK", "NO", -1, 1203, 0);

    // A press answers without a release. The dialog neither closes nor locks after an answer, so
    // the second press answers again.
    dialog.okButton->pointerDown();
    dialog.okButton->pointerDown();
    dialog.noButton->pointerDown();
    dialog.cancelButton->pointerDown();
    // 1203 and 0 are the last two arguments of showTextInp, handed back unchanged with each
    // answer.
    EXPECT_EQ (log, (Log { "second OK 1203 0", "first OK 1203 0", "second OK 1203 0", "first OK 1203 0",
                           "second NO 1203 0", "first NO 1203 0", "second CANCEL 1203 0", "first CANCEL 1203 0" }));
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 600, 400));

}

// Return accepts and Escape cancels, in the name field and in a question
// (where the dialog itself holds the keys); a message with OK alone is
// dismissed by either. No key goes on to what lies behind the dialog.
TEST_F (WithProcessor, ReturnAcceptsAndEscapeCancelsAndNoKeyGoesBehind)
{
    TextInputCont dialog (&processor);
    dialog.addListener (&first);
    dialog.setVisible (true);
    const auto return_ = juce::KeyPress (juce::KeyPress::returnKey);
    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);
    const auto command = juce::KeyPress ('w', juce::ModifierKeys::ctrlModifier, 0);

    dialog.showTextInp ("Rename", "Piano", "CANCEL", "OK", "", 3, 1280, 0);
    auto& field = *dialog.textEditor;
    // True means the key is used up and does not go on to the parent. Ctrl+W is swallowed too, but
    // adds nothing to the log.
    EXPECT_TRUE (field.keyPressed (return_));
    EXPECT_TRUE (field.keyPressed (escape));
    EXPECT_TRUE (field.keyPressed (command));
    EXPECT_EQ (log, (Log { "first OK 1280 0", "first CANCEL 1280 0" }));

    struct Case { const char* cancel; const char* ok; const char* no; Log answers; };
    // Escape gives the CANCEL answer even where there is a NO button. With an empty cancel caption
    // there is nothing to cancel, so Escape answers OK as well.
    const Case cases[] = {
        { "CANCEL", "OK", "", { "first OK 1024 0", "first CANCEL 1024 0" } },
        { "CANCEL", "YES", "NO", { "first OK 1024 0", "first CANCEL 1024 0" } },
        { "", "OK", "", { "first OK 1024 0", "first OK 1024 0" } },
    };
    for (const auto& c : cases)
    {
        log.clear();
        field.setVisible (false);
        dialog.showTextInp ("Question", {}, c.cancel, c.ok, c.no, -1, 1024, 0);
        EXPECT_TRUE (dialog.keyPressed (return_));
        EXPECT_TRUE (dialog.keyPressed (escape));
        EXPECT_TRUE (dialog.keyPressed (command));
        EXPECT_EQ (log, c.answers) << c.ok;
    }
}

// The field holds no more than a program name, and opens with its text
// selected: typing replaces it.
TEST_F (WithProcessor, TheNameFieldTakesTwelveCharactersAndTypesOverItsText)
{
    TextInputCont dialog (&processor);
    dialog.showTextInp ("Program name:", "SIM ORG 001", "CANCEL", "OK", "", 0, 1536, 0);
    auto& field = *dialog.textEditor;
    // The text has 11 characters, so all of it is selected. The 16 letters then replace it and are
    // cut to 12; added to the old text, just one would have fitted.
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 11));
    field.insertTextAtCaret ("ABCDEFGHIJKLMNOP");
    EXPECT_EQ (field.getText(), "ABCDEFGHIJKL");

    dialog.showTextInp ("Program name:", "A name far too long to keep", "CANCEL", "OK", "", 0, 1536, 0);
    EXPECT_EQ (field.getText(), "A name far t");
}

TEST_F (WithProcessor, CategoryButtonsReportTheirIndex)
{
    // The model is set before each container is built. org still reads BRASS after the switch, so
    // captions are fixed at construction.
    processor.midiState.neoModel = false;
    CatContainer org (&processor);
    processor.midiState.neoModel = true;
    CatContainer neo (&processor);
    // Index 0 is the dashes and 8 is All, with the categories between. An assertion, because the
    // lines below index into both arrays.
    ASSERT_EQ (org.buttons.size(), 9);
    ASSERT_EQ (org.countLabels.size(), 9);
    EXPECT_EQ (org.buttons[0]->caption, "-----");
    EXPECT_EQ (neo.buttons[0]->caption, "-----");
    EXPECT_EQ (org.buttons[3]->caption, "BRASS");
    EXPECT_EQ (neo.buttons[3]->caption, "PAD/AIRY");
    EXPECT_EQ (org.buttons[8]->caption, "All");
    EXPECT_EQ (org.buttons[5]->getBounds().getWidth(), 100);
    EXPECT_EQ (org.buttons[5]->getBounds().getHeight(), 18);
    EXPECT_EQ (org.countLabels[5]->getBounds().getWidth(), 100);

    org.addListener (&first);
    org.addListener (&second);
    org.addListener (&second);
    for (int i : { 3, 8 })
    {
        org.buttons[i]->pointerDown();
        org.buttons[i]->pointerUp ({ 10, 10 });
        // The click reaches the container as a change message that JUCE delivers later; no message
        // loop runs here, so the test dispatches it by hand.
        org.buttons[i]->dispatchPendingMessages();
    }
    org.buttons[2]->pointerDown();
    org.buttons[2]->pointerUp ({ 150, 10 });
    org.buttons[2]->dispatchPendingMessages();
    // A sender that is not one of org's own buttons is ignored, although it has an index in its
    // own container, and the log keeps its four entries.
    org.changeListenerCallback (neo.buttons[1]);
    EXPECT_EQ (log, (Log { "second cat 3", "first cat 3", "second cat 8", "first cat 8" }));
}
