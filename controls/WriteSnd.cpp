#include "controls/WriteSnd.h"

#include "engine/PluginProcessor.h"
#include "model/NameTables.h"

// ---- RenameCnt --------------------------------------------------------------------------

RenameCnt::RenameCnt (int width, const juce::String& name, int maxLength, hvsbutListener* listener)
{
    okButton = std::make_unique<HvsBut> ("OK", okCommand);
    okButton->InitializeMe (width - 50, 26, 50, 18);
    okButton->addListener (listener);
    addAndMakeVisible (*okButton);

    cancelButton = std::make_unique<HvsBut> ("Cancel", cancelCommand);
    cancelButton->InitializeMe (0, 26, 50, 18);
    cancelButton->addListener (listener);
    addAndMakeVisible (*cancelButton);

    editor = std::make_unique<TextField> (maxLength);
    editor->setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    editor->setBounds (0, 0, width, 24);
    editor->setText (name.trim(), false);
    addAndMakeVisible (*editor);
}

RenameCnt::~RenameCnt()
{
    editor.reset();
    cancelButton.reset();
    okButton.reset();
}

void RenameCnt::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

// ---- WriteSnd ---------------------------------------------------------------------------

WriteSnd::WriteSnd (QuorelAudioProcessor* p)
    : processor (p)
{
    setBufferedToImage (true);

    writeButton = std::make_unique<HvsBut> ("WRITE", buttonCommand);
    writeButton->InitializeMe (0, 0, 70, 18);
    addAndMakeVisible (*writeButton);

    cancelButton = std::make_unique<HvsBut> ("CANCEL", buttonCommand);
    cancelButton->InitializeMe (0, 0, 70, 18);
    addAndMakeVisible (*cancelButton);

    grid = std::make_unique<HvsGrid> (processor);
    grid->SetUpAsProgramList (gridRowHeight);
    grid->addListener (this);
    addAndMakeVisible (*grid);

    display = std::make_unique<LCD_Comp> (processor, false);
    addAndMakeVisible (*display);

    setNameCat();
}

WriteSnd::~WriteSnd()
{
    cancelPendingUpdate();
    closedPanel.reset();
    renamePanel.reset();
    display.reset();
    grid.reset();
    cancelButton.reset();
    writeButton.reset();
}

void WriteSnd::setNameCat()
{
    if (processor == nullptr)
        return;

    int program = 0, category = 0;
    bool neo = true;
    juce::String programName;
    {
        auto& state = processor->midiState;
        const juce::ScopedLock sl (state.stateLock);
        program = state.editBuffer.value[kParamProgram];
        category = state.editBuffer.value[kParamCategory];
        programName = state.editBuffer.PatchGetName();
        neo = state.editBuffer.neoModel != 0;
    }
    // The slot is the one the dialog opened on, or the user's: a program
    // replaced meanwhile changes what is written, not where.
    if (slotShown)
        program = display->programNumber;
    if (nameChosen)
        programName = display->name;
    juce::String categoryName = categoryText (category, neo);
    if (categoryChosen)
    {
        category = display->categoryValue;
        categoryName = display->categoryText;
    }
    display->Set_LCD (program, category, 0, programName, categoryName, {}, {}, {}, {}, {});
    slotShown = true;

    // An open name field still holding the name it opened with is the old
    // program's name, and WRITE takes the field's text: untouched, it
    // follows the program as the display does. What the user typed stays.
    if (renamePanel != nullptr && ! nameTyped())
    {
        const auto shown = display->name.substring (0, nameLength);
        if (shown.trim() != name.trim())
        {
            name = shown;
            renamePanel->editor->open (name.trim());
        }
    }
}

bool WriteSnd::nameTyped() const
{
    return renamePanel != nullptr && renamePanel->editor->getText() != name.trim();
}

void WriteSnd::chooseCategory (int value, const juce::String& text)
{
    categoryChosen = true;
    display->categoryValue = value;
    display->categoryText = text;
    display->repaint();
}

void WriteSnd::ChangeName (juce::String newName)
{
    if (renamePanel != nullptr)
    {
        // The field is open already: the user clicked the display's strip
        // just above it, meaning the field. What was typed stays, and the
        // field has the keys again.
        renameKeys.take (*renamePanel->editor);
        return;
    }

    name = newName.substring (0, nameLength);

    const auto d = display->getBounds();
    renamePanel = std::make_unique<RenameCnt> (d.getWidth(), name, nameLength, this);
    renamePanel->setBounds (d.getX(), d.getY() + 10, d.getWidth(), 50);
    renamePanel->editor->onAccept = [this] { acceptRename(); };
    renamePanel->editor->onCancel = [this] { closeRename(); };
    addAndMakeVisible (*renamePanel);
    renameOpen = true;
    // The field takes the keys as it opens, its text selected so that typing
    // replaces the old name: typing must go into the name, not to the
    // computer-keyboard router behind it (where capitals play notes on the
    // instrument).
    renamePanel->editor->open (name.trim());
    renameKeys.take (*renamePanel->editor);
}

void WriteSnd::SetPosition (int width, int height, int, int)
{
    const int g = juce::jmax (0, gridRowHeight * ((height - 20) / gridRowHeight));
    display->scale = 1.0f;
    display->setBounds (582, 14, 258, 71);
    display->setVisible (true);
    grid->setBounds (202, 14, 350, g);
    grid->setVisible (true);
    cancelButton->setTopLeftPosition (582, 14 + g - 44);
    writeButton->setTopLeftPosition (582, 14 + g - 16);
    setBounds (0, 100, width, height);
}

WriteSnd::WriteTarget WriteSnd::GetWriteTarget() const
{
    // A name still in the open field is the one the user means: WRITE takes
    // it as OK would.
    juce::String chosenName;
    if (renameOpen && renamePanel != nullptr)
        chosenName = storedName (renamePanel->editor->getText());
    else if (nameChosen)
        chosenName = display->name;
    return { display->programNumber, chosenName, categoryChosen ? display->categoryValue : -1 };
}

juce::String WriteSnd::storedName (const juce::String& typed)
{
    return typed.substring (0, nameLength).paddedRight (' ', nameLength);
}

void WriteSnd::Action_Grid (HvsGrid* source)
{
    // Only the number follows the chosen slot; name and category stay.
    if (source == grid.get() && isProgramNumber (source->selectedProgram))
    {
        slotShown = true;
        display->Set_Num (source->selectedProgram, 0);
    }
}

void WriteSnd::Action_HvsButton (HvsBut* button, int)
{
    if (! renameOpen || renamePanel == nullptr)
        return;

    if (button == renamePanel->cancelButton.get())
    {
        closeRename();
    }
    else if (button == renamePanel->okButton.get())
    {
        acceptRename();
    }
}

void WriteSnd::acceptRename()
{
    if (! renameOpen || renamePanel == nullptr)
        return;
    name = storedName (renamePanel->editor->getText());
    nameChosen = true;
    display->name = name;
    display->repaint();
    closeRename();
}

void WriteSnd::closeRename()
{
    if (renamePanel == nullptr)
        return;
    renamePanel->setVisible (false);
    removeChildComponent (renamePanel.get());
    // The button that asked for this is still inside its own mouse handler.
    closedPanel = std::move (renamePanel);
    renameOpen = false;
    renameKeys.giveBack();
    triggerAsyncUpdate();
}

void WriteSnd::handleAsyncUpdate()
{
    closedPanel.reset();
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff141414));
}
