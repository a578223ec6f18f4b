/*
 * Lays out the MIDI settings, paints the port rows and the key map by hand, and reports choices to
 * the listeners as a code and a value. The port rows are not child components: paint draws them
 * from the lists and selections, and pressAt tests a press against the same fixed rectangles. Two
 * settings bypass the listeners: the SysEx size goes to the port manager, the computer-key switch
 * to the engine's IniBlock. The globals panel is built by show_Globals and, once it asks to close,
 * deleted from a timer.
 */
#include "window/MIDI_Setup.h"

#include "controls/Check_But.h"
#include "controls/HvsLabel.h"
#include "editor/Global_Container.h"
#include "editor/AsyncMenu.h"
#include "engine/IniBlockLayout.h"
#include "engine/MIDI_PORTS_Control.h"
#include "engine/MidiCntrState.h"
#include "window/MIDI_Sync.h"

namespace
{
std::unique_ptr<Check_But> checkBox (const juce::String& caption, float fontHeight, juce::Rectangle<int> bounds)
{
    auto box = std::make_unique<Check_But>();
    box->caption = caption;
    box->textColour = juce::Colours::white;
    box->fontHeight = fontHeight;
    // Mode 0 makes MIDI_Setup::paint call PrintOver for a visible box; paint passes over a box
    // with another mode.
    box->captionMode = 0;
    box->setBounds (bounds);
    return box;
}

// The command number is handed to the button, but Action_HvsButton ignores the number it receives
// and tells the buttons apart by pointer.
std::unique_ptr<HvsBut> plateButton (const juce::String& caption, int command, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<HvsBut> (caption, command, 0);
    button->InitializeMe (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    return button;
}
} // namespace

// Without withClock the clock box and the latency panel are never made here, so code that touches
// clockBox has to allow for null.
MIDI_Setup::MIDI_Setup (MidiCntrState& e, bool withClock) : engine (e)
{
    statusLabel = std::make_unique<HvsLabel>();
    statusLabel->text = "------";
    statusLabel->fontName = "Arial";
    statusLabel->fontHeight = 13.0f;
    statusLabel->textColour = juce::Colours::white;
    statusLabel->justification = juce::Justification::centred;
    statusLabel->setBounds (20, 36, 400, 14);
    addAndMakeVisible (*statusLabel);

    sysexSizeLabel = std::make_unique<HvsLabel>();
    sysexSizeLabel->frameMode = 2;
    sysexSizeLabel->backgroundColour = juce::Colour (0xFF000000);
    sysexSizeLabel->frameColour = juce::Colour (0xFF9F9F9F);
    sysexSizeLabel->fontName = "Arial";
    sysexSizeLabel->fontHeight = 12.0f;
    sysexSizeLabel->textColour = juce::Colours::white;
    sysexSizeLabel->justification = juce::Justification::centred;
    // Read from the port manager, so a newly opened panel shows the size chosen earlier.
    sysexSizeLabel->text = sysexSizeText();
    sysexSizeLabel->setBounds (160, 162, 100, 16);
    addAndMakeVisible (*sysexSizeLabel);
    // A change message from this label opens the size menu, in changeListenerCallback.
    sysexSizeLabel->addChangeListener (this);

    okButton = plateButton ("OK", 1111, { 666, 240, 70, 18 });
    addAndMakeVisible (*okButton);
    okButton->addListener (this);

    // The button of the global-settings panel is not shown: what the panel
    // edits is neither sent to the instrument nor stored.
    globalsButton = plateButton ("GLOBALS", 999, { 666, 210, 70, 18 });
    addChildComponent (*globalsButton);
    globalsButton->addListener (this);

    if (withClock)
    {
        clockBox = checkBox ("Clock ON/OFF", 14.0f, { 40, 220, 300, 18 });
        addAndMakeVisible (*clockBox);
        clockBox->addChangeListener (this);
    }

    programChangeBox = checkBox ("Control Program Change with Automation", 13.0f, { 374, 52, 300, 18 });
    addAndMakeVisible (*programChangeBox);
    programChangeBox->addChangeListener (this);

    computerKeysBox = checkBox ("Play Notes Using Computer Keys", 14.0f, { 374, 92, 300, 18 });
    {
        // The same lock is held when changeListenerCallback writes this byte. The box is on for
        // exactly 1; any other value shows it off.
        const juce::ScopedLock sl (engine.stateLock);
        computerKeysBox->on = IniBlockLayout::readByte (engine.IniBlock, IniBlockLayout::computerKeysPlay) == 1;
    }
    addAndMakeVisible (*computerKeysBox);
    computerKeysBox->addChangeListener (this);

    if (withClock)
    {
        latencyPanel = std::make_unique<MIDI_Sync>();
        latencyPanel->menuLook = engine.editBuffer.setLAF();
        latencyPanel->setBounds (340, 180, 310, 80);
        addAndMakeVisible (*latencyPanel);
    }

    // The port names are picked for the model in force while the panel is being built.
    infoLabel = std::make_unique<juce::Label> ("glbLabel", infoText (engine.editBuffer.neoModel != 0));
    infoLabel->setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    infoLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    infoLabel->setColour (juce::Label::textWhenEditingColourId, juce::Colours::black);
    infoLabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    infoLabel->setJustificationType (juce::Justification::centredLeft);
    infoLabel->setEditable (false);
    infoLabel->setBounds (20, 270, 360, 160);
    addAndMakeVisible (*infoLabel);

    setBounds (getX(), getY(), 740, 240);
}

MIDI_Setup::~MIDI_Setup()
{
    // A close asked for by the globals panel may still be waiting for its 100 ms; it is dropped
    // here, and the panel goes with the other members. Its listener entry is removed first, so
    // that it holds no pointer to this object while being destroyed.
    stopTimer();
    if (globalsPanel != nullptr)
        globalsPanel->removeListener (this);
}

juce::String MIDI_Setup::infoText (bool neoModel)
{
    return juce::String ("RavuZIDU Global Settings should be set manually as follows:\n\n")
           + " SYSEX FILTER - ENABLED\n PROGRAM CHANGE FILTER - ENABLED\n BANK CHANGE FILTER - ENABLED\n CONTROL CHANGE FILTER - ENABLED\n\n"
           + "USB SysEx data connection:\n\n"
           + (neoModel ? " MIDI IN Port:  DediROVE ZOV KBD/KNOB\n MIDI OUT Port: DediROVE ZOV SOUND"
                       : " MIDI IN Port:  RavuZIDU KBD/KNOB\n MIDI OUT Port: RavuZIDU SOUND");
}

juce::String MIDI_Setup::sysexSizeText() const
{
    // Any value but 0 counts as small pieces. With no port manager the text is that of the
    // default.
    const bool small = engine.portManager != nullptr && engine.portManager->smallSysexPieces != 0;
    return small ? "256" : "SySex Size";
}

// Each cap holds its letter, its x offset from keyOrigin, whether it sits in the upper row, and
// the label under the letter. The array is static, so the returned reference stays valid.
const std::array<MIDI_Setup::KeyCap, 16>& MIDI_Setup::keyCaps()
{
    // U and I lower and raise the velocity, O and P the octave: the labels
    // follow what the router does with these letters.
    static const std::array<KeyCap, 16> caps { {
        { "Z", 2, false, "C" },    { "S", 17, true, "C#" },  { "X", 33, false, "D" },   { "D", 48, true, "D#" },
        { "C", 64, false, "E" },   { "V", 95, false, "F" },  { "G", 110, true, "F#" },  { "B", 126, false, "G" },
        { "H", 141, true, "G#" },  { "N", 157, false, "A" }, { "J", 172, true, "A#" },  { "M", 188, false, "B" },
        { "U", 252, true, "Vel-" }, { "I", 283, true, "Vel+" }, { "O", 314, true, "Oct-" }, { "P", 345, true, "Oct+" },
    } };
    return caps;
}

// The first number names the setting: 300 and 302 the input and output port, with the row counted
// from 0; 206 the clock and 212 program change, with 0 or 1; 203 the OK button, with 0.
void MIDI_Setup::notify (int what, int value)
{
    listeners.callLastFirst (this, [what, value] (MIDI_SetupListener& l) { l.Config_MIDI (what, value); });
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xAA000000));
    g.setColour (juce::Colour (0xDD15222A));
    g.fillRoundedRectangle (panel.toFloat(), 10.0f);
    g.setColour (juce::Colour (0xDD457089));
    g.drawRoundedRectangle (panel.toFloat(), 10.0f, 3.0f);

    g.setColour (juce::Colour (0xFFF3F3F3));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    g.drawSingleLineText ("MIDI In Port", 40, 64);
    g.drawSingleLineText ("MIDI Out Port", 40, 114);
    g.drawSingleLineText ("SysEx Buffer Size:", 40, 174);
    g.setColour (juce::Colour (0xFF888888));
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.drawSingleLineText ("Change only if receiving causes an error (Receiving SysEx).", 40, 194);

    // The list holds a null when the panel was built without the clock.
    for (auto* box : { clockBox.get(), programChangeBox.get(), computerKeysBox.get() })
        if (box != nullptr && box->isVisible() && box->captionMode == 0)
            box->PrintOver (g);

    Make_Keyboard (g);

    // Draws one port row: box, chosen name and lamp, which is bright red while the port is open. A
    // selection outside the list, such as -1 or an index left from a longer list, leaves the name
    // blank instead of reading past the end.
    const auto row = [&g] (int top, const juce::StringArray& list, int selection, bool open)
    {
        const juce::Rectangle<float> box (40.0f, (float) top, 290.0f, 24.0f);
        g.setColour (juce::Colour (0xFF282626));
        g.fillRect (box);
        g.setColour (juce::Colour (0xFFFBFFFF));
        g.drawRect (box, 1.0f);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
        if (juce::isPositiveAndBelow (selection, list.size()))
            g.drawSingleLineText (list[selection], 44, top + 16);

        const juce::Rectangle<float> led (310.0f, (float) top + 8.0f, 10.0f, 8.0f);
        g.setColour (open ? juce::Colour (0xFFFF0000) : juce::Colour (0xFF432D24));
        g.fillRoundedRectangle (led, 2.0f);
        g.setColour (open ? juce::Colour (0xFF432D24) : juce::Colours::black);
        g.drawRoundedRectangle (led, 2.0f, 1.0f);
    };
    // The tops 70 and 120 and the height of 24 stand as plain numbers in pressAt too; change them
    // together, or presses miss the rows.
    row (70, inputList, inputSelection, inputOpen);
    row (120, outputList, outputSelection, outputOpen);
}

void MIDI_Setup::Make_Keyboard (juce::Graphics& g)
{
    const int kx = keyOrigin.x, ky = keyOrigin.y;
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    g.drawText ("Computer Key Assignment (Shift+):", kx + 2, ky, 300, 22, juce::Justification::centredLeft, true);

    for (const auto& cap : keyCaps())
    {
        // "Z" (left 2, lower row) starts at kx + 2, ky + 75 and "S" (left 17, upper row) at kx +
        // 17, ky + 42. A cap is 32 high, so the upper row ends at ky + 74, just clear of the lower
        // one.
        const juce::Rectangle<int> r (kx + cap.left, ky + (cap.upper ? 42 : 75), 30, 32);
        g.setColour (juce::Colour (0xFF7D7D7D));
        g.fillRect (r);
        g.setColour (juce::Colours::white);
        g.drawRect (r.toFloat(), 1.0f);

        g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
        g.setColour (juce::Colours::black);
        g.drawText (cap.letter, r.getX(), r.getY() + 2, 30, 12, juce::Justification::centred, false);
        g.setColour (juce::Colours::white);
        g.drawText (cap.label, r.getX(), r.getY() + 16, 30, 12, juce::Justification::centred, false);
    }
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.getPosition());
}

// Takes a point in this component's coordinates. The edges do not count: x must be 41 to 329, and
// y 71 to 93 for the input row or 121 to 143 for the output row. A press elsewhere does nothing.
void MIDI_Setup::pressAt (juce::Point<int> p)
{
    if (p.x > 40 && p.x < 330 && p.y > 70 && p.y < 94)
        PopPorts (300);
    else if (p.x > 40 && p.x < 330 && p.y > 120 && p.y < 144)
        PopPorts (302);
}

void MIDI_Setup::PopPorts (int code)
{
    // 300 means the input row; any other code is taken as the output row, here and in choosePort.
    const auto& list = code == 300 ? inputList : outputList;
    // With no port or a single one there is nothing to choose between, so no menu opens.
    if (list.size() < 2)
        return;

    // Item ids start at 1 because PopupMenu keeps 0 for a menu closed without a choice; choosePort
    // takes the 1 off again.
    juce::PopupMenu menu;
    for (int i = 0; i < list.size(); ++i)
        menu.addItem (i + 1, list[i]);

    // At the pointer, on the row just pressed: anchored to this window,
    // which covers the whole editor, the list would open below the editor's
    // bottom edge, away from the row and possibly off the screen.
    juce::Component::SafePointer<MIDI_Setup> self (this);
    // The answer may come when this window is already gone; self is then null and the choice is
    // dropped.
    AsyncMenu::show (menu, nullptr, engine.editBuffer.setLAF(), [self, code] (int item)
    {
        if (self != nullptr)
            self->choosePort (code, item);
    });
}

void MIDI_Setup::choosePort (int code, int item)
{
    // The list is looked up again rather than carried over from PopPorts, so the item is checked
    // against the ports as they are now. In a list of three, item 3 becomes selection 2, while 0
    // and 4 are refused and leave the selection alone.
    const auto& list = code == 300 ? inputList : outputList;
    if (item < 1 || item > list.size())
        return;

    (code == 300 ? inputSelection : outputSelection) = item - 1;
    // The owner opens the port named on this row and then sets the open
    // flag and repaints.
    notify (code, item - 1);
}

void MIDI_Setup::chooseSysexSize (int item)
{
    // Item 1 stores 0 and item 2 stores 1, which shows as "256"; item 0, a dismissed menu, stores
    // nothing.
    if (item > 0 && engine.portManager != nullptr)
        engine.portManager->smallSysexPieces = item - 1;

    // Worked out from the stored value, not from the item, so the label does not show a size that
    // no port manager took.
    const juce::String text = sysexSizeText();
    if (sysexSizeLabel->text != text)
    {
        sysexSizeLabel->text = text;
        sysexSizeLabel->repaint();
    }
}

// Serves the size label and the check boxes, told apart by address. The value passed on is the
// box's state when the message arrives.
void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* sender)
{
    if (sender == sysexSizeLabel.get())
    {
        juce::PopupMenu menu;
        menu.addItem (1, "SySex Size");
        menu.addItem (2, "256");
        juce::Component::SafePointer<MIDI_Setup> self (this);
        AsyncMenu::show (menu, sysexSizeLabel.get(), engine.editBuffer.setLAF(), [self] (int item)
        {
            if (self != nullptr)
                self->chooseSysexSize (item);
        });
    }
    else if (clockBox != nullptr && sender == clockBox.get())
    {
        notify (206, clockBox->on ? 1 : 0);
    }
    else if (sender == programChangeBox.get())
    {
        notify (212, programChangeBox->on ? 1 : 0);
    }
    else if (sender == computerKeysBox.get())
    {
        // Stored straight in the engine's block, where the constructor of the next panel reads it
        // back; the listeners are not told.
        const juce::ScopedLock sl (engine.stateLock);
        IniBlockLayout::writeByte (engine.IniBlock, IniBlockLayout::computerKeysPlay, computerKeysBox->on ? 1 : 0);
    }
}

// OK applies nothing itself: each choice was sent or stored as it was made, and 203 just tells the
// listeners that the button was pressed.
void MIDI_Setup::Action_HvsButton (HvsBut* button, int)
{
    if (button == okButton.get())
        notify (203, 0);
    else if (button == globalsButton.get())
        show_Globals();
}

void MIDI_Setup::show_Globals()
{
    // While the panel is closing (its timer running) it still counts as open.
    if (globalsOpen)
        return;

    // Stays set until hide_Globals. Without it, a press during the closing delay would build a new
    // panel, which the pending timer would then delete.
    globalsOpen = true;
    // The info text makes way for the panel; hide_Globals brings it back.
    infoLabel->setVisible (false);
    globalsPanel = std::make_unique<Global_Container> (engine);
    globalsPanel->setBounds (panel.getX(), panel.getBottom() + 15, panel.getWidth(), 400);
    addAndMakeVisible (*globalsPanel);
    globalsPanel->setAlwaysOnTop (true);
    // The panel's request to close comes back through Config_Glb.
    globalsPanel->addListener (this);
}

// Codes other than 2222 are ignored. A second 2222 while the timer runs just starts the 100 ms
// again.
void MIDI_Setup::Config_Glb (int code, int)
{
    // The close box is pressed inside the panel's own mouse handling, so the
    // panel is deleted later, from the timer, never from that call.
    if (code == 2222)
        startTimer (100);
}

void MIDI_Setup::timerCallback()
{
    // A juce::Timer repeats until it is stopped; stopping it here makes the close happen once.
    stopTimer();
    hide_Globals();
}

// Harmless with no panel open: the flag and the label are simply set to their closed state again.
void MIDI_Setup::hide_Globals()
{
    globalsOpen = false;
    if (globalsPanel != nullptr)
    {
        globalsPanel->removeListener (this);
        globalsPanel.reset();
    }
    infoLabel->setVisible (true);
}
