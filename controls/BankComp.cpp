/*
 * Builds, places and paints a panel with command buttons, a row of category buttons and a program
 * grid, and passes presses on to its listeners. A category press refills the grid and goes no
 * further. The other handled controls store a number in code and send a change message, which
 * carries no data, so the listener reads code when it arrives. Delivery is asynchronous, and
 * presses that come close together can merge into one message with the last code. The constructor
 * mostly gives sizes only; ApplyLayout sets the positions, from which paint works out its labels
 * and frame.
 */
#include "controls/BankComp.h"

#include "controls/KitPicture.h"
#include "engine/PluginProcessor.h"
#include "model/NameTables.h"

BankComp::BankComp (QuorelAudioProcessor* p)
    : processor (p)
{
    // The panel's drawing is cached: it repaints only when a child or the
    // background changes.
    setBufferedToImage (true);

    frameTop = KIT_PICTURE (resource_BankComp_g_top_png);
    frameBottom = KIT_PICTURE (resource_BankComp_g_bottom_png);
    frameLeft = KIT_PICTURE (resource_BankComp_g_left_png);
    frameRight = KIT_PICTURE (resource_BankComp_g_right_png);

    // The caller's member owns the button, since adding a child component does not take ownership.
    // The position of 0, 0 holds until ApplyLayout runs.
    auto commandButton = [this] (const char* caption)
    {
        auto b = std::make_unique<HvsBut> (caption, 6);
        b->addListener (this);
        b->InitializeMe (0, 0, 70, 16);
        b->fontHeight = 11.0f;
        addAndMakeVisible (*b);
        return b;
    };
    fileButton = commandButton ("FILE");
    midiButton = commandButton ("MIDI");
    presetsButton = commandButton ("PRESETS");

    // Added hidden, and heard through changeListenerCallback instead of the button listener.
    // ApplyLayout later moves it but keeps this size.
    useLoadedDataSwitch = std::make_unique<SwitchLED> ("Use Loaded Data");
    useLoadedDataSwitch->setBounds (54, 21, 100, 15);
    useLoadedDataSwitch->addChangeListener (this);
    addChildComponent (*useLoadedDataSwitch);

    grid = std::make_unique<HvsGrid> (processor);
    grid->SetUpAsProgramList (gridRowHeight);
    addAndMakeVisible (*grid);

    // Without a processor the captions are those for neo being true.
    bool neo = true;
    if (processor != nullptr)
    {
        // The lock covers only the read of neoModel and is released before any button is built.
        const juce::ScopedLock sl (processor->midiState.stateLock);
        neo = processor->midiState.editBuffer.neoModel != 0;
    }
    const auto ledOn = KIT_PICTURE (resource_Cont_Images_led_kk_v_on_png);
    const auto ledOff = KIT_PICTURE (resource_Cont_Images_led_kk_v_off_png);
    for (int k = 0; k < kCategoryCount; ++k)
    {
        // A button's index in this array is its category number, which Action_HvsButton and
        // litCategory rely on, so the order must not change.
        auto* b = categoryButtons.add (new HvsBut ({}, 0));
        b->addListener (this);
        b->caption = categoryText (k, neo);
        b->setLedMode (ledOn, ledOff);
        b->InitializeMe (0, 0, 28, 53);
        b->lit = false;
        addAndMakeVisible (b);
    }

    okButton = std::make_unique<HvsBut> ("OK", 0);
    okButton->addListener (this);
    okButton->InitializeMe (0, 0, 70, 16);
    addChildComponent (*okButton);
}

BankComp::~BankComp()
{
    useLoadedDataSwitch->removeChangeListener (this);
}

void BankComp::ApplyLayout (int areaHeight)
{
    setBounds (0, 100, panelWidth, areaHeight);
    fileButton->setTopLeftPosition (20, 4);
    midiButton->setTopLeftPosition (98, 4);
    presetsButton->setTopLeftPosition (176, 4);
    for (int k = 0; k < categoryButtons.size(); ++k)
        categoryButtons[k]->setTopLeftPosition (20 + 46 * k, topOffset + 40);
    // The height is cut down to whole rows, so no row shows in part. If rows were 20 high, an area
    // of 500 would leave 370, giving 18 rows or 360 pixels. An area too short for one row gives
    // height 0, never a negative one.
    grid->setBounds (34, 120, 336, juce::jmax (0, gridRowHeight * ((areaHeight - 130) / gridRowHeight)));
    useLoadedDataSwitch->setTopLeftPosition (264, 76);
}

// Gives -1 while no category is lit, as after construction. Action_HvsButton keeps at most one
// lit, so the first match is the only one.
int BankComp::litCategory() const
{
    for (int k = 0; k < categoryButtons.size(); ++k)
        if (categoryButtons[k]->lit)
            return k;
    return -1;
}

void BankComp::Action_HvsButton (HvsBut* button, int)
{
    const int k = categoryButtons.indexOf (button);
    // indexOf gives -1 for a button outside the category row, which then falls through to the
    // command buttons.
    if (k >= 0)
    {
        // Filtering stays inside the panel; the main window hears nothing.
        grid->Populate (1, k);
        for (int i = 0; i < categoryButtons.size(); ++i)
        {
            auto* b = categoryButtons[i];
            // Only buttons whose state changes are repainted: going from category 2 to 5 touches
            // those two and spares the rest.
            if (b->lit != (i == k))
            {
                b->lit = (i == k);
                b->repaint();
            }
        }
        return;
    }

    // A button that matches none of these leaves code as it was and sends no message.
    if (button == fileButton.get())
        code = fileCode;
    else if (button == midiButton.get())
        code = midiCode;
    else if (button == presetsButton.get())
        code = presetsCode;
    else
        return;
    sendChangeMessage();
}

void BankComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != useLoadedDataSwitch.get())
        return;
    code = useLoadedDataCode;
    sendChangeMessage();
}

void BankComp::paint (juce::Graphics& g)
{
    // The window's background as it lies under the panel.
    if (processor != nullptr)
    {
        const auto& background = processor->midiState.sharedImages.background;
        g.setOpacity (1.0f);
        // The source rectangle is the panel's own place in its parent, copied without scaling:
        // with the panel at y = 100, its top row shows row 100 of the picture.
        g.drawImage (background, 0, 0, getWidth(), getHeight(), getX(), getY(), getWidth(), getHeight());
    }

    // Category names above the LEDs, which draw no caption themselves.
    if (! categoryButtons.isEmpty())
    {
        g.setFont (juce::Font (11.0f));
        g.setColour (juce::Colours::black);
        // Each label's box reaches 50 pixels past its button on both sides, so a name wider than
        // the button stays centred over it. Neighbouring boxes overlap, as the buttons are only 46
        // apart.
        const int top = categoryButtons[0]->getY() - 18;
        for (auto* b : categoryButtons)
            g.drawText (b->caption, b->getX() - 50, top, b->getWidth() + 100, 16, juce::Justification::centred, true);
    }

    // A dark rounded frame with edge pictures around the grid.
    const auto gb = grid->getBounds();
    const int gx = gb.getX(), gy = gb.getY(), gh = gb.getHeight();
    g.setColour (juce::Colour (0xff090909));
    g.fillRoundedRectangle ((float) (gx - 13), (float) (gy - 13), 310.0f, (float) (gh + 28), 7.5f);
    g.setOpacity (1.0f);
    g.drawImage (frameTop, gx - 7, gy - 7, 297, 15, 0, 0, frameTop.getWidth(), frameTop.getHeight());
    g.drawImage (frameBottom, gx - 7, gy + gh - 8, 297, 15, 0, 0, frameBottom.getWidth(), frameBottom.getHeight());
    // The side pieces are gh - 14 high, so a lower grid, such as an empty one, leaves nothing to
    // draw. With gh = 100 they run from 8 to 94 below the grid's top, meeting the top piece at 8
    // and overlapping the bottom one, which starts at 92.
    if (gh > 14)
    {
        g.drawImage (frameLeft, gx - 7, gy + 8, 7, gh - 14, 0, 0, frameLeft.getWidth(), frameLeft.getHeight());
        g.drawImage (frameRight, gx + 283, gy + 8, 7, gh - 14, 0, 0, frameRight.getWidth(), frameRight.getHeight());
    }
}
