/*
 * Runs a reusable dialog that shows a title, a name field, up to three buttons and an optional
 * category box. showTextInp loads a request, lays the dialog out and places the keyboard focus.
 * Buttons, Return and Escape all end in answer(), which hands the two stored ids to the listeners.
 * The category is chosen separately through a popup menu whose result arrives later. Which buttons
 * are visible steers both the layout and what Return and Escape mean, so visibility is set before
 * either is used.
 */
#include "controls/TextInputCont.h"
#include "engine/PluginProcessor.h"
#include "model/NameTables.h"

TextInputCont::TextInputCont (QuorelAudioProcessor* p) : processor (p)
{
    // Every name it asks for is a program's.
    textEditor = std::make_unique<TextField> (kProgramNameLength);
    textEditor->setScrollbarsShown (true);
    textEditor->setFont (juce::Font (16.0f));
    // Return and Escape typed in the field take the same path as the buttons. The choice is made
    // at the key press, because the visible buttons change with each request.
    textEditor->onAccept = [this] { answer (acceptAnswer()); };
    textEditor->onCancel = [this] { answer (cancelAnswer()); };
    addAndMakeVisible (*textEditor);

    okButton = std::make_unique<LibBut> ("OK", okId);
    cancelButton = std::make_unique<LibBut> ("Cancel", cancelId);
    noButton = std::make_unique<LibBut> ("NO", noId);
    for (auto* b : { okButton.get(), cancelButton.get(), noButton.get() })
    {
        b->addListener (this);
        // Added invisible; showTextInp reveals the ones that get a caption.
        addChildComponent (*b);
    }
    okButton->setVisible (true);

    titleLabel = std::make_unique<juce::Label>();
    titleLabel->setFont (juce::Font (24.0f));
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel->setEditable (false);
    addAndMakeVisible (*titleLabel);

    // A question takes the keys itself, but a click on the dialog leaves
    // them in the field.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setSize (600, 400);
}

TextInputCont::~TextInputCont()
{
    titleLabel = nullptr;
    noButton = nullptr;
    cancelButton = nullptr;
    okButton = nullptr;
    textEditor = nullptr;
}

void TextInputCont::addListener (textmsgListener* listener)
{
    listeners.add (listener);
}

bool TextInputCont::neoModel() const
{
    // Without a processor the names of the other model are used.
    return processor != nullptr && processor->midiState.neoModel;
}

juce::String TextInputCont::upperCaseCategory (int c) const
{
    return ::categoryText (c, neoModel()).toUpperCase();
}

void TextInputCont::showTextInp (juce::String title, juce::String text, juce::String cancelCaption, juce::String okCaption,
                                 juce::String noCaption, int newCategory, int id1, int id2)
{
    titleLabel->setText (title, juce::dontSendNotification);
    textEditor->open (text);
    answerId1 = id1;
    answerId2 = id2;
    category = newCategory;

    // A negative category means the request has none: the box is neither drawn nor clickable, and
    // the buttons move up by 20 pixels.
    categoryShown = newCategory >= 0;
    if (categoryShown)
        categoryText = upperCaseCategory (newCategory);

    const std::pair<LibBut*, juce::String> captions[] = {
        { cancelButton.get(), cancelCaption }, { okButton.get(), okCaption }, { noButton.get(), noCaption }
    };
    for (const auto& [button, caption] : captions)
    {
        // An empty caption hides the button and leaves its old caption.
        if (caption.isNotEmpty())
        {
            button->caption = caption;
            button->setVisible (true);
            button->repaint();
        }
        else
        {
            button->setVisible (false);
        }
    }
    // Called by hand, since JUCE calls it only for a change of size, while here the title, the
    // category box or the NO button may have changed. It has to follow the loop above, which
    // settles the visibility it reads.
    resized();
    repaint();
    takeKeys();
}

void TextInputCont::takeKeys()
{
    // With the field hidden the dialog itself takes the keys, and its own keyPressed answers
    // Return and Escape.
    if (textEditor->isVisible())
    {
        keys.take (*textEditor);
        textEditor->selectAll();
    }
    else
    {
        keys.take (*this);
    }
}

void TextInputCont::visibilityChanged()
{
    // Each showing takes the keys anew, and hiding calls the matching giveBack.
    if (isVisible())
        takeKeys();
    else
        keys.giveBack();
}

bool TextInputCont::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::returnKey))
        answer (acceptAnswer());
    else if (key.isKeyCode (juce::KeyPress::escapeKey))
        answer (cancelAnswer());
    // Other keys are swallowed too, so that none reaches the window behind the dialog.
    return true;
}

int TextInputCont::acceptAnswer() const
{
    // The first visible button in the order OK, NO, Cancel: a request with an empty OK caption and
    // a NO caption makes Return answer noId.
    return okButton->isVisible() ? okId : noButton->isVisible() ? noId : cancelId;
}

int TextInputCont::cancelAnswer() const
{
    // A message with only OK is dismissed with Escape too.
    return cancelButton->isVisible() ? cancelId : acceptAnswer();
}

int TextInputCont::titleLines (int buttonsBottom) const
{
    const auto font = titleLabel->getFont();
    // Measures the width left inside the label's border, using the same getWidth() - 40 that
    // resized() gives the label; the two must stay equal or the line count will not match what is
    // drawn.
    const int textWidth = titleLabel->getBorderSize().subtractedFrom (juce::Rectangle<int> (getWidth() - 40, 30)).getWidth();
    if (textWidth <= 0)
        return 1;

    juce::AttributedString text (titleLabel->getText());
    text.setFont (font);
    text.setJustification (juce::Justification::centred);
    juce::TextLayout layout;
    layout.createLayout (text, (float) textWidth);

    // As many as the dialog has room for below the buttons.
    const int room = 1 + juce::jmax (0, getHeight() - buttonsBottom - 10) / titleLineHeight();
    return juce::jlimit (1, juce::jmax (1, room), layout.getNumLines());
}

int TextInputCont::titleLineHeight() const
{
    // Rounded up, so that a fractional font height does not cut into the last line.
    return juce::roundToInt (std::ceil (titleLabel->getFont().getHeight()));
}

void TextInputCont::resized()
{
    const int w = getWidth();

    int buttonsY = 116;
    if (categoryShown)
        buttonsY = 136;

    // A title too long for one line wraps (on one line the label squeezed
    // it and cut its end off, and long messages are the ones that matter),
    // and everything under it moves down by the lines it gained.
    const int shift = (titleLines (buttonsY + 34) - 1) * titleLineHeight();
    titleLabel->setBounds (20, 24, w - 40, 30 + shift);
    textEditor->setBounds ((w - 280) / 2, 64 + shift, 280, 24);
    buttonsY += shift;
    if (categoryShown)
    {
        // Only y and width are set here; paint and pressAt work out x when they need it.
        categoryBox.setY (94 + shift);
        categoryBox.setWidth (280);
    }

    // The places do not depend on whether OK or Cancel are shown.
    if (noButton->isVisible())
    {
        // Three buttons of 100 with gaps of 20 make 340: at a width of 600 they start at 130, 250
        // and 370. The pair below makes 220 and starts at 190 and 310.
        const int x0 = (w - 340) / 2;
        okButton->setBounds (x0, buttonsY, 100, 34);
        noButton->setBounds (x0 + 120, buttonsY, 100, 34);
        cancelButton->setBounds (x0 + 240, buttonsY, 100, 34);
    }
    else
    {
        const int x0 = (w - 220) / 2;
        okButton->setBounds (x0, buttonsY, 100, 34);
        cancelButton->setBounds (x0 + 120, buttonsY, 100, 34);
    }
    for (auto* b : { okButton.get(), cancelButton.get(), noButton.get() })
        b->repaint();
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    if (! categoryShown)
        return;

    categoryBox.setX ((getWidth() - categoryBox.getWidth()) / 2);
    g.setColour (juce::Colour (0xff272527));
    g.fillRect (categoryBox);
    g.setColour (juce::Colour (0xfff2f0f0));
    g.setFont (juce::Font ("Arial", categoryFontHeight, juce::Font::plain));
    g.drawText (categoryText, categoryBox, juce::Justification::centred, true);
}

void TextInputCont::pressAt (int x, int y)
{
    // Strictly inside the box: its edge belongs to the dialog.
    if (! categoryShown)
        return;
    // Repeated from paint, so the hit test does not depend on the box having been drawn since the
    // last change of width.
    categoryBox.setX ((getWidth() - categoryBox.getWidth()) / 2);
    if (! (x > categoryBox.getX() && x < categoryBox.getRight() && y > categoryBox.getY() && y < categoryBox.getBottom()))
        return;

    juce::PopupMenu menu;
    // Item ids start at 1, because JUCE reports 0 when a menu is dismissed without a choice;
    // chooseCategory takes the 1 off again.
    for (int c = 0; c < kCategoryCount; ++c)
        menu.addItem (c + 1, ::categoryText (c, neoModel()));
    if (processor != nullptr)
        menu.setLookAndFeel (processor->midiState.editBuffer.setLAF());

    // The answer comes later; the dialog may be gone by then.
    juce::Component::SafePointer<TextInputCont> self (this);
    auto apply = [self] (int result)
    {
        if (self != nullptr)
            self->chooseCategory (result);
    };

    // A showMenu that is set replaces the JUCE popup and receives the same callback, so both ways
    // end in chooseCategory.
    if (showMenu)
        showMenu (menu, apply);
    else
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (textEditor.get()), apply);
}

void TextInputCont::chooseCategory (int menuResult)
{
    // A dismissed menu keeps the old category. Otherwise a result of 3 selects category 2.
    if (menuResult <= 0 || menuResult > kCategoryCount)
        return;
    category = menuResult - 1;
    categoryText = upperCaseCategory (category);
    repaint (categoryBox);
}

void TextInputCont::LibBut_Clicked (LibBut*, int buttonId)
{
    answer (buttonId);
}

void TextInputCont::answer (int buttonId)
{
    // Copied first, because a listener may start a new request with showTextInp, which overwrites
    // both members while the others are still to be called. The lambdas refer to these locals.
    const int id1 = answerId1, id2 = answerId2;
    switch (buttonId)
    {
        case okId:     listeners.callLastFirst (this, [&] (textmsgListener& l) { l.Msg_Action_OK (id1, id2); }); break;
        case noId:     listeners.callLastFirst (this, [&] (textmsgListener& l) { l.Msg_Action_NO (id1, id2); }); break;
        case cancelId: listeners.callLastFirst (this, [&] (textmsgListener& l) { l.Msg_Action_CANCEL (id1, id2); }); break;
        default: break;
    }
}
