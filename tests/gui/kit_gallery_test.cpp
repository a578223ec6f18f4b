// Draws every widget of the control kit in its states onto one sheet, so a
// person can judge them all at once: <build>/gui-output/control_kit_gallery.png

#include <gtest/gtest.h>

#include "controls/BankComp.h"
#include "controls/Check_But.h"
#include "controls/HvBut.h"
#include "controls/HvsBut.h"
#include "controls/HvsGrid.h"
#include "controls/HvsLabel.h"
#include "controls/KitPicture.h"
#include "controls/LCD_Comp.h"
#include "controls/LibBut.h"
#include "controls/ProgBar.h"
#include "controls/QuorelFonts.h"
#include "controls/SimpleLabel.h"
#include "controls/SwitchLED.h"
#include "controls/WriteSnd.h"
#include "controls/CatContainer.h"
#include "controls/CorButton.h"
#include "controls/GroupImg.h"
#include "controls/HorScrollClass.h"
#include "controls/KeyBrd.h"
#include "controls/KeyPlayClass.h"
#include "controls/MsgCont.h"
#include "controls/OctaveKeyClass.h"
#include "controls/PianoKey.h"
#include "controls/PianoPad.h"
#include "controls/RateSlider.h"
#include "controls/TextInputCont.h"
#include "controls/VelIndClass.h"
#include "controls/WheelCnt.h"
#include "controls/WinMovCan.h"
#include "controls/ZoneKeyClass.h"
#include "engine/IniBlockLayout.h"
#include "engine/PluginProcessor.h"
#include "model/NameTables.h"
#include "support/ScratchSettingsFolder.h"

#include <functional>
#include <vector>

namespace
{
constexpr juce::uint32 cellColour = 0xff2b2e33;

// A finished picture with its caption. The widget itself can be destroyed as soon as the cell is
// made.
struct Cell
{
    juce::String label;
    juce::Image image;
};

struct Section
{
    juce::String title;
    std::vector<Cell> cells;
};

// The widget drawn over the cell colour, with its children, plus an
// optional extra drawing on the same graphics (captions parents draw).
juce::Image shot (juce::Component& c, std::function<void (juce::Graphics&)> extra = {}, int extraWidth = 0)
{
    // The extra width adds a strip to the right of the widget, for what a parent draws beside it.
    juce::Image image (juce::Image::ARGB, c.getWidth() + extraWidth, c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (cellColour));
    {
        juce::Graphics::ScopedSaveState s (g);
        // The clip keeps the widget inside its own bounds, as a window would. The saved state ends
        // before the extra drawing runs, so that drawing can reach the added strip.
        g.reduceClipRegion (0, 0, c.getWidth(), c.getHeight());
        c.paintEntireComponent (g, true);
    }
    if (extra)
        extra (g);
    return image;
}

// Works in two passes, because the image needs its height before anything can be drawn: the first
// pass places the cells and adds up the height, the second draws titles, labels and pictures at
// the stored positions.
juce::Image sheetOf (const std::vector<Section>& sections)
{
    constexpr int width = 1900, gap = 14, labelHeight = 18, titleHeight = 28;

    // First pass: where each cell goes.
    struct Placed { int x, y; const Cell* cell; };
    // Placed holds pointers into the caller's sections, which stay unchanged until the sheet is
    // drawn.
    std::vector<Placed> placed;
    std::vector<std::pair<int, juce::String>> titles;
    int y = 50;
    for (const auto& s : sections)
    {
        titles.push_back ({ y, s.title });
        y += titleHeight;
        int x = gap, rowHeight = 0;
        for (const auto& c : s.cells)
        {
            // Narrow widgets get at least 90 pixels, to leave room for their label.
            const int w = juce::jmax (c.image.getWidth(), 90);
            // A row ends where the next cell would pass x = 1886. With cells 420 wide, four start
            // at 14, 448, 882 and 1316, and the fifth wraps. The test for x > gap lets a cell
            // wider than the sheet stay on its row instead of leaving an empty one above it.
            if (x + w > width - gap && x > gap)
            {
                x = gap;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            placed.push_back ({ x, y, &c });
            x += w + gap;
            rowHeight = juce::jmax (rowHeight, labelHeight + c.image.getHeight());
        }
        // Wrapping adds the height of the finished rows only, so the last row of the section is
        // added here.
        y += rowHeight + 2 * gap;
    }

    juce::Image sheet (juce::Image::RGB, width, y, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff1b1d20));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 22.0f, juce::Font::bold));
    g.drawText ("Quorel control kit", gap, 12, 800, 28, juce::Justification::centredLeft);
    for (const auto& [ty, title] : titles)
    {
        g.setColour (juce::Colour (0xff9fc6e8));
        g.setFont (juce::Font ("Arial", 16.0f, juce::Font::bold));
        g.drawText (title, gap, ty, width - 2 * gap, titleHeight - 6, juce::Justification::centredLeft);
    }
    for (const auto& p : placed)
    {
        g.setColour (juce::Colour (0xffc8ccd0));
        g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
        // The label may run into the gap but stops 2 pixels before the next cell: a 90 pixel cell
        // gives it 102 of the 104 pixels to its neighbour. Longer labels are cut with an ellipsis.
        g.drawText (p.cell->label, p.x, p.y, juce::jmax (p.cell->image.getWidth(), 90) + gap - 2, labelHeight - 2,
                    juce::Justification::centredLeft, true);
        g.drawImageAt (p.cell->image, p.x, p.y + labelHeight);
    }
    return sheet;
}

// Builds a button and sets its hover and pressed flags directly, so a state can be drawn without
// mouse events. The flags are set after InitializeMe.
std::unique_ptr<HvsBut> commandButton (const juce::String& caption, int w, int h, bool hover, bool pressed)
{
    auto b = std::make_unique<HvsBut> (caption, 1);
    b->InitializeMe (0, 0, w, h);
    b->hover = hover;
    b->pressed = pressed;
    return b;
}
} // namespace

TEST (ControlKitGallery, DrawsEveryWidgetInItsStates)
{
    // Must outlive both the widget pictures and the final sheet, since text is drawn in each.
    ScopedFontMapping fonts;
    // Declared before the processor, so the scratch folder is in place when the processor is built
    // and goes away after it.
    ScratchSettingsFolder settings ("kit-gallery");
    QuorelAudioProcessor processor (QuorelEdition::instrument);
    auto& state = processor.midiState;
    const bool neo = state.editBuffer.neoModel != 0;
    // The shared background is filled before the first widget is built, so a widget that reads it
    // finds a picture.
    state.sharedImages.background = HvsResor::tiledBackground (HvsResor::modelTexture (state.neoModel), 1200, 830);

    // Sections appear on the sheet in the order they are added. Each block below builds its
    // widgets, keeps only their pictures and lets the widgets go.
    std::vector<Section> sections;

    // Command buttons.
    {
        Section s { "HvsBut: command button (normal, hover, pressed, both; plate heights 16, 18, 24; wide; LED dark and lit)", {} };
        struct State { const char* name; bool hover, pressed; };
        for (const auto& st : { State { "normal", false, false }, State { "hover", true, false },
                                State { "pressed", false, true }, State { "hover+pressed", true, true } })
        {
            auto b = commandButton ("WRITE", 70, 18, st.hover, st.pressed);
            s.cells.push_back ({ st.name, shot (*b) });
        }
        auto bar = commandButton ("FILE", 70, 16, false, false);
        bar->fontHeight = 11.0f;
        s.cells.push_back ({ "16 px, 11 pt", shot (*bar) });
        // The temporary button lives until the end of the whole statement, long enough for shot to
        // draw it.
        s.cells.push_back ({ "24 px CANCEL", shot (*commandButton ("CANCEL", 60, 24, false, false)) });
        s.cells.push_back ({ "wide 160 x 18", shot (*commandButton ("Receive Program", 160, 18, true, false)) });
        for (bool lit : { false, true })
        {
            auto led = std::make_unique<HvsBut> ("LEAD", 0);
            led->setLedMode (KIT_PICTURE (resource_Cont_Images_led_kk_v_on_png), KIT_PICTURE (resource_Cont_Images_led_kk_v_off_png));
            led->InitializeMe (0, 0, 28, 53);
            led->lit = lit;
            s.cells.push_back ({ lit ? "LED lit" : "LED dark", shot (*led) });
        }
        sections.push_back (std::move (s));
    }

    // Text buttons, image buttons, labels.
    {
        Section s { "HvBut: text button (18, 20, 22 px; hover, pressed)  /  LibBut: image button  /  HvsLabel, SimpleLabel", {} };
        struct State { const char* name; int h; bool hover, pressed; };
        for (const auto& st : { State { "HvBut 18", 18, false, false }, State { "HvBut 20 hover", 20, true, false },
                                State { "HvBut 22 pressed", 22, false, true } })
        {
            HvBut b ("OK", 1);
            b.InitializeMe (0, 0, 100, st.h);
            b.hover = st.hover;
            b.pressed = st.pressed;
            s.cells.push_back ({ st.name, shot (b) });
        }
        LibBut load ("Load", 1);
        load.setSize (100, 24);
        s.cells.push_back ({ "LibBut 100 x 24", shot (load) });
        // No size is set here, so the picture shows the size the constructor gives the button.
        LibBut narrow ("Add", 2);
        s.cells.push_back ({ "LibBut 60 x 40", shot (narrow) });
        for (int mode : { 0, 1, 2 })
        {
            HvsLabel label;
            label.fontName = "Arial";
            label.textColour = juce::Colours::white;
            label.backgroundColour = juce::Colour (0xff000000);
            label.frameColour = juce::Colour (0xff9f9f9f);
            label.frameMode = mode;
            label.text = "Rate 48000";
            label.setSize (120, 20);
            s.cells.push_back ({ "HvsLabel frame " + juce::String (mode), shot (label) });
        }
        SimpleLabel title (juce::Colour (0xff373535), juce::Colours::white, 16.0f, juce::Font::bold,
                           juce::Justification::centredLeft, "Library");
        title.setSize (100, 20);
        s.cells.push_back ({ "SimpleLabel bold", shot (title) });
        // The text is longer than the 100 pixels given below, to show how the label cuts it.
        SimpleLabel count (juce::Colour (0xff202020), juce::Colours::white, 12.0f, juce::Font::plain,
                           juce::Justification::centred, "12 programs in a long line");
        count.setSize (100, 20);
        s.cells.push_back ({ "SimpleLabel, cut", shot (count) });
        sections.push_back (std::move (s));
    }

    // Check box and LED switch.
    {
        Section s { "Check_But with the caption its parent draws (off, on, held)  /  SwitchLED (off, on)", {} };
        struct State { const char* name; bool on, pressed; };
        for (const auto& st : { State { "off", false, false }, State { "on", true, false }, State { "held", true, true } })
        {
            Check_But box;
            box.setBounds (0, 0, 100, 15);
            box.caption = "Send MIDI Clock";
            box.textColour = juce::Colours::white;
            box.on = st.on;
            box.pressed = st.pressed;
            // The parent draws the caption, not the box, so PrintOver runs as the extra drawing.
            // The image is 100 pixels wider than the 100 pixel box to hold it. The lambda's
            // reference is good because shot calls it before returning.
            s.cells.push_back ({ st.name, shot (box, [&box] (juce::Graphics& g) { box.PrintOver (g); }, 100) });
        }
        for (bool on : { false, true })
        {
            SwitchLED sw ("Use Loaded Data");
            sw.setSize (160, 18);
            sw.on = on;
            s.cells.push_back ({ on ? "SwitchLED on" : "SwitchLED off", shot (sw) });
        }
        sections.push_back (std::move (s));
    }

    // Program display and progress overlay.
    {
        Section s { "LCD_Comp (application bar, write dialog)  /  ProgBar at 0, 50 and 100 %", {} };
        LCD_Comp bar (&processor, true);
        bar.Set_LCD (41, 3, 0, "Warm Pad", categoryText (3, neo), "HALL", "CHOR", "DIST", "ARP", "120 BPM");
        s.cells.push_back ({ "application bar", shot (bar) });
        LCD_Comp dialog (&processor, false);
        // The slot number counts from zero: 299 is the slot the cell's label calls 300. The empty
        // strings leave the effect, arpeggiator and tempo fields without text.
        dialog.Set_LCD (299, 9, 0, "Deep Bass", "*/*", {}, {}, {}, {}, {});
        s.cells.push_back ({ "write dialog, slot 300, category 9", shot (dialog) });
        for (int value : { 0, 50, 100 })
        {
            ProgBar progress (100, 520, 150);
            // The number is padded to three digits, giving "Receiving 000", "Receiving 050" and
            // "Receiving 100".
            progress.ValuePBChanged (value, "Receiving " + juce::String (value).paddedLeft ('0', 3));
            s.cells.push_back ({ juce::String (value) + " %", shot (progress) });
        }
        sections.push_back (std::move (s));
    }

    // Bank panel (grid with a selected row, one category lit) and write dialog with the rename panel open.
    {
        Section s { "BankComp with HvsGrid (category lit, row selected, scrolled)  /  WriteSnd with the rename panel open", {} };
        BankComp panel (&processor);
        panel.ApplyLayout (630);
        // Calls the button handler directly, with the panel's own first category button, in place
        // of a click. The row is chosen after that, so the selection is made in the list of the
        // chosen category.
        panel.Action_HvsButton (panel.categoryButtons[0], 0);
        panel.grid->Value_Changed (2);
        s.cells.push_back ({ "bank panel, first category", shot (panel) });

        // A fresh panel, so the category and the row chosen in the first one do not carry over.
        BankComp all (&processor);
        all.ApplyLayout (630);
        // Two wheel steps give the two scrolled rows the label names; the row is selected after
        // the scrolling.
        all.grid->wheelStep (-1.0f);
        all.grid->wheelStep (-1.0f);
        all.grid->Value_Changed (4);
        s.cells.push_back ({ "all programs, scrolled two rows", shot (all) });

        WriteSnd write (&processor);
        write.SetPosition (870, 420);
        write.grid->Value_Changed (5);
        // Opens the rename panel over the dialog. The name is twelve characters long with its
        // spaces, so the cell shows a padded name in the field.
        write.ChangeName ("  Warm Pad  ");
        s.cells.push_back ({ "write dialog, rename open", shot (write) });
        sections.push_back (std::move (s));
    }

    // Editor-panel parts and the delay slider.
    {
        Section s { "HorScrollClass (start, middle, end)  /  CorButton (87 %, narrow)  /  RateSlider (0, 500 ms, 1000 ms held)  /  GroupImg (shade, picture)", {} };
        for (int position : { 0, 575, 1150 })
        {
            HorScrollClass bar;
            bar.setSize (420, 14);
            // The position is written straight into the field, with no drag: 575 is half of the
            // end position 1150.
            bar.position = position;
            s.cells.push_back ({ "scroll " + juce::String (position), shot (bar) });
        }
        CorButton corner;
        corner.zoomPercent = 87;
        s.cells.push_back ({ "zoom corner", shot (corner) });
        // The same button is made smaller and drawn again. The cell above already holds its own
        // image and keeps the first size.
        corner.setSize (14, 14);
        s.cells.push_back ({ "narrow", shot (corner) });
        for (int value : { 0, 500, 1000 })
        {
            RateSlider slider;
            slider.value = (float) value;
            // Each end value is drawn with the button on its side held: left at 0, right at 1000.
            // At 500 neither is held.
            slider.leftPressed = value == 0;
            slider.rightPressed = value == 1000;
            s.cells.push_back ({ juce::String (value) + " ms", shot (slider) });
        }
        GroupImg shade (0x77000000);
        shade.setBounds (0, 0, 90, 40);
        shade.shown = true;
        s.cells.push_back ({ "shade", shot (shade) });
        GroupImg picture (0);
        picture.setBounds (0, 0, 90, 40);
        picture.shown = true;
        // The picture is made at the 90 x 40 of its bounds, so it covers the whole area.
        picture.image = HvsResor::tiledBackground (HvsResor::modelTexture (state.neoModel), 90, 40);
        s.cells.push_back ({ "picture", shot (picture) });
        sections.push_back (std::move (s));
    }

    // Keyboard strips, velocity setter and wheels.
    {
        Section s { "ZoneKeyClass (split 0, 60)  /  OctaveKeyClass (base 0, 36, 72)  /  VelIndClass (5, 100)  /  WheelCnt pitch (0, rest, 127), modulation (rest, 127)", {} };
        for (int split : { 0, 60 })
        {
            ZoneKeyClass zone;
            zone.Set_SplitKey (split);
            s.cells.push_back ({ "split " + juce::String (split), shot (zone) });
        }
        // The bases are multiples of 12, so each strip starts on an octave.
        for (int base : { 0, 36, 72 })
        {
            OctaveKeyClass strip (state);
            strip.setSize (269, 18);
            strip.Set_Octave (base);
            s.cells.push_back ({ "octave base " + juce::String (base), shot (strip) });
        }
        for (int velocity : { 5, 100 })
        {
            VelIndClass setter (state);
            setter.setSize (80, 120);
            setter.Set_Value (velocity);
            s.cells.push_back ({ "velocity " + juce::String (velocity), shot (setter) });
        }
        struct Wheel { const char* name; int value; int pitch; };
        // The last number tells the wheels apart: 1 for pitch, 0 for modulation. They rest at
        // different values, pitch in the middle at 64 and modulation at 0, so pitch needs three
        // cells and modulation two.
        for (const auto& w : { Wheel { "pitch 0", 0, 1 }, Wheel { "pitch rest", 64, 1 }, Wheel { "pitch 127", 127, 1 },
                               Wheel { "mod rest", 0, 0 }, Wheel { "mod 127", 127, 0 } })
        {
            WheelCnt wheel (state, w.value, w.pitch);
            wheel.setSize (31, 112);
            s.cells.push_back ({ w.name, shot (wheel) });
        }
        sections.push_back (std::move (s));
    }

    // The whole keyboard panel with keys held (no port is open: nothing sounds).
    {
        Section s { "KeyBrd: keyboard panel, C, E, G and F# held, status line and router text", {} };
        KeyBrd panel (state);
        // The panel is scaled before keys are held and wheels are set, so those states are put on
        // a panel that already has its final size.
        panel.ScaleMe (1.0f, 0, 1200, KeyBrd::panelHeight);
        // The index counts semitones from a C: 12, 16 and 19 are C, E and G of one octave, and 30
        // = 2 * 12 + 6 is the F# in the next.
        for (int key : { 12, 16, 19, 30 })
            panel.pad->keys[key]->NoteON (120);
        panel.Set_Status ("RavuZidu ON-LINE");
        panel.keyRouter->shownText = "Play Chn: 1 Key: C4 Vel: 100";
        // Neither wheel is left at its rest value, so both are seen moved.
        panel.pitchWheel->Set_Value (100);
        panel.modWheel->Set_Value (40);
        s.cells.push_back ({ "1200 wide", shot (panel) });
        // The held keys are released only after the picture is taken, and before the panel is
        // destroyed.
        panel.pad->allNotesOff();
        sections.push_back (std::move (s));
    }

    // Dialogs.
    {
        Section s { "MsgCont  /  TextInputCont (with the category box, with NO and no box)  /  CatContainer  /  WinMovCan (off, lit)", {} };
        MsgCont box ("Please restart the Quorel", 560, 200);
        s.cells.push_back ({ "message box", shot (box) });

        TextInputCont rename (&processor);
        rename.setSize (480, 190);
        // The 3 is the category, which brings up the category box; the -1 in the question below
        // leaves it out. The empty string stands where the question passes "NO", so this dialog
        // has no such button.
        rename.showTextInp ("Rename Program", "Warm Pad", "Cancel", "OK", "", 3, 1203, 0);
        s.cells.push_back ({ "rename with category", shot (rename) });
        TextInputCont question (&processor);
        question.setSize (480, 170);
        // The text field is hidden before showTextInp is called, which makes the dialog a plain
        // question.
        question.textEditor->setVisible (false);
        question.showTextInp ("Save the library before loading?", "", "Cancel", "YES", "NO", -1, 1, 2);
        s.cells.push_back ({ "question with NO", shot (question) });

        CatContainer categories (&processor);
        categories.setSize (440, 150);
        for (int i = 0; i < CatContainer::buttonCount; ++i)
        {
            // The buttons stand four to a row, 110 apart, with 46 between rows. Button 5 is at
            // (110, 46) and its count label 22 lower, at (110, 68).
            categories.buttons[i]->SetPosition (110 * (i % 4), 46 * (i / 4));
            categories.countLabels[i]->setBounds (110 * (i % 4), 46 * (i / 4) + 22, 100, 22);
            // Sample counts from 0 to 39, mixing one and two digits: button 5 shows 35, button 6
            // shows 42 % 40 = 2.
            categories.countLabels[i]->text = juce::String (i * 7 % 40);
        }
        s.cells.push_back ({ "category buttons", shot (categories) });

        for (bool lit : { false, true })
        {
            WinMovCan strip;
            strip.hover = lit;
            s.cells.push_back ({ lit ? "close strip lit" : "close strip", shot (strip) });
        }
        sections.push_back (std::move (s));
    }

    // Called once all sections are complete, because the layout needs every cell's size.
    const auto sheet = sheetOf (sections);
    const juce::File folder (QUOREL_GUI_OUTPUT_DIR);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("control_kit_gallery.png");
    // Without this the stream would add the new picture behind the old one, and the old one would
    // be read back.
    file.deleteFile();
    {
        // Leaving this scope closes the stream, so the check at the end reads a complete file.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
    std::cout << "control kit gallery: " << file.getFullPathName() << std::endl;
    // Proves that the file decodes and has the sheet's size. How the widgets look is not compared
    // with anything; that is left to the person who opens the sheet.
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (file).getBounds(), sheet.getBounds());
}
