/*
 * Collects a program name and a bank slot, then reports OK with the slot, or CANCEL, to the
 * listeners. The buttons and the name field's callbacks lead to the same two answers. A press in
 * the slot box opens a menu whose result arrives later and updates targetSlot and slotText
 * together.
 */
#include "library/TextSetCurCont.h"

#include "engine/PluginProcessor.h"

TextSetCurCont::TextSetCurCont (QuorelAudioProcessor* p)
    : processor (p)
{
    // Without a processor showMenu stays empty, and pressAt then opens nothing.
    if (processor != nullptr)
        showMenu = PageMenus::asyncAtPointer (processor->midiState.editBuffer);

    okButton = std::make_unique<LibBut> ("OK", okId);
    cancelButton = std::make_unique<LibBut> ("CANCEL", cancelId);
    for (auto* b : { okButton.get(), cancelButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    nameEditor = std::make_unique<TextField> (kProgramNameLength);
    nameEditor->setFont (juce::Font (16.0f));
    nameEditor->onAccept = [this] { answerOk(); };
    nameEditor->onCancel = [this] { answerCancel(); };
    addAndMakeVisible (nameEditor.get());

    // Comes after the children are created, because setSize calls resized(), which dereferences
    // them.
    setSize (600, 400);
}

TextSetCurCont::~TextSetCurCont()
{
    removeAllChildren();
}

void TextSetCurCont::addListener (textSetCurListener* listener)
{
    listeners.add (listener);
}

void TextSetCurCont::LibBut_Clicked (LibBut*, int id)
{
    if (id == okId)
        answerOk();
    else if (id == cancelId)
        answerCancel();
}

void TextSetCurCont::answerOk()
{
    // A local copy gives every listener the same slot even if one of them changes targetSlot
    // during the calls.
    const int slot = targetSlot;
    listeners.callLastFirst (this, [slot] (textSetCurListener& l) { l.SetCur_Action_OK (slot); });
}

void TextSetCurCont::answerCancel()
{
    listeners.callLastFirst (this, [] (textSetCurListener& l) { l.SetCur_Action_CANCEL(); });
}

void TextSetCurCont::openName (const juce::String& name)
{
    nameEditor->open (name);
    // While hidden, the field is only filled; visibilityChanged takes the keys once the chooser is
    // shown.
    if (isVisible())
        keys.take (*nameEditor);
}

void TextSetCurCont::visibilityChanged()
{
    if (isVisible())
        keys.take (*nameEditor);
    else
        keys.giveBack();
}

juce::String TextSetCurCont::slotTextFor (int slot) const
{
    juce::String name;
    if (processor != nullptr)
    {
        // The lock covers just the bank read, and the text is put together after it is released.
        // buildSlotMenu comes through here once per slot, so it takes the lock briefly many times
        // instead of holding it throughout.
        const juce::ScopedLock sl (processor->midiState.stateLock);
        name = processor->midiState.pluginBank->get_ProgramName (slot);
    }
    return juce::String (slot + 1) + "    " + name;
}

juce::PopupMenu TextSetCurCont::buildSlotMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < kBankProgramCount; ++i)
        menu.addItem (firstSlotItem + i, slotTextFor (i));
    return menu;
}

void TextSetCurCont::applyMenuResult (int result)
{
    // Results 1000 to 1299 map to slots 0 to 299. The 0 of a dismissed menu falls outside and
    // keeps the earlier choice.
    if (result < firstSlotItem || result >= firstSlotItem + kBankProgramCount)
        return;

    targetSlot = result - firstSlotItem;
    // Kept as text so that paint needs neither the bank nor its lock.
    slotText = slotTextFor (targetSlot);
    repaint();
}

void TextSetCurCont::pressAt (int x, int y)
{
    if (! (x > slotBox.getX() && x < slotBox.getRight() && y > slotBox.getY() && y < slotBox.getBottom()))
        return;

    if (! showMenu)
        return;

    // The menu answers asynchronously, and the chooser may have been deleted by then; the
    // SafePointer turns null in that case.
    juce::Component::SafePointer<TextSetCurCont> self (this);
    showMenu (buildSlotMenu(), this, [self] (int result)
    {
        if (self != nullptr)
            self->applyMenuResult (result);
    });
}

void TextSetCurCont::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void TextSetCurCont::resized()
{
    const int w = getWidth();
    nameEditor->setBounds ((w - 280) / 2, 64, 280, 24);
    // Only x follows the width; the box keeps its own y and size. At width 600 the box starts at
    // 160 and the buttons at 190 and 310.
    slotBox.setX ((w - 280) / 2);
    okButton->setBounds ((w - 220) / 2, 256, 100, 34);
    cancelButton->setBounds ((w - 220) / 2 + 120, 256, 100, 34);
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // Reaches one pixel past the box at the left, top and right, and three below it.
    const juce::Rectangle<int> frame (slotBox.getX() - 1, slotBox.getY() - 1, slotBox.getWidth() + 2, slotBox.getHeight() + 4);
    g.setColour (juce::Colours::black);
    g.fillRect (frame);
    g.setColour (juce::Colours::white);
    g.drawRect (frame, 1);

    g.setFont (juce::Font (20.0f));
    g.drawText (slotText, slotBox, juce::Justification::centred, true);

    g.setFont (juce::Font (24.0f));
    g.drawText ("Preset name:", juce::Rectangle<int> (20, 24, getWidth() - 40, 30), juce::Justification::centred, true);
    // Both captions start at y 24 and are centred vertically, so the heights 30 and 180 place them
    // around y 39 and y 114, the second just above the slot box.
    g.drawText ("Replace:", juce::Rectangle<int> (20, 24, getWidth() - 40, 180), juce::Justification::centred, true);
}
