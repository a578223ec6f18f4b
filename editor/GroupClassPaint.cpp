// What a group panel draws behind its controls: its piece of the shared
// window background, the group caption, a caption over each control, and
// the envelope frame, brackets and effect labels of some groups.

#include "editor/GroupClass.h"

#include "editor/EditorRules.h"
#include "editor/HvsCont.h"
#include "editor/HvSOtherCont.h"
#include "engine/PluginProcessor.h"

#include <vector>

namespace
{
juce::Font calibri (float height, float s, bool bold = false)
{
    return juce::Font ("Calibri", height * s, bold ? juce::Font::bold : juce::Font::plain);
}

// y is an unscaled distance from the top of the panel; Print_ParCap multiplies it by the zoom when
// it draws.
struct CaptionRow { std::vector<int> parameters; int y; };

// Captions of the timbre groups, by timbre A's group number; timbre B's
// groups (13-24) draw the same rows 80 parameters on.
std::vector<CaptionRow> timbreCaptions (int groupA)
{
    switch (groupA)
    {
        case 1:  return { { { 54, 55, 56, 57 }, 70 } };
        case 2:  return { { { 58, 59, 60, 61, 62 }, 88 } };
        case 3:  return { { { 63, 64, 65, 66, 67 }, 88 } };
        case 4:  return { { { 46, 47, 48, 49, 52, 53, 50, 51 }, 70 } };
        case 5:  return { { { 71, 69 }, 110 }, { { 72 }, 60 }, { { 70 }, 110 } };
        case 6:  return { { { 76, 74 }, 110 }, { { 77 }, 60 }, { { 75 }, 110 } };
        case 7:  return { { { 29, 30, 31, 32, 43 }, 70 } };
        case 8:  return { { { 34, 35, 36, 37, 44 }, 70 } };
        case 9:  return { { { 39, 40, 41, 42, 45 }, 70 } };
        case 10: return { { { 20, 21, 27, 24, 25, 26, 22, 23 }, 70 } };
        case 11: return { { { 16, 17, 19, 18 }, 70 } };
        case 12:
        {
            std::vector<CaptionRow> rows;
            for (int k = 0; k < 6; ++k)
            {
                // Six triples of consecutive parameters: k = 0 puts 78 at 60 with 79 and 80 at
                // 110, and k = 5 puts 93 at 195 with 94 and 95 at 245.
                const int base = 78 + 3 * k;
                rows.push_back ({ { base }, k < 3 ? 60 : 195 });
                rows.push_back ({ { base + 1, base + 2 }, k < 3 ? 110 : 245 });
            }
            return rows;
        }
        default: return {};
    }
}

// Captions of the shared groups: each row sits a fixed distance below the
// top of its first listed parameter's box.
struct SharedRow { std::vector<int> parameters; int anchor; int below; };

// The anchor is named apart from the list because it need not come first: group 26's top row lists
// 226 first but hangs from 221. A group not listed here gets no rows.
std::vector<SharedRow> sharedCaptions (int group)
{
    switch (group)
    {
        case 25: return { { { 178, 181, 182, 185, 186 }, 178, 50 } };
        case 26: return { { { 226, 221, 227, 228, 229 }, 221, 50 }, { { 222, 225 }, 222, 22 },
                          { { 231, 223, 224 }, 231, 22 }, { { 230 }, 230, 22 } };
        // BAND 8 PAR and BAND 16 PAR are drawn inside the group (see
        // EditorRules::controlBox), so they carry captions like their rows.
        case 27: return { { { 187, 188, 220, 219, 218, 217 }, 188, 50 }, { { 190, 189, 191, 192, 194, 193 }, 189, 50 },
                          { { 198, 195, 196, 197, 200, 199 }, 195, 50 },
                          { { 201, 202, 203, 204, 205, 206, 207, 208 }, 201, 50 },
                          { { 209, 210, 211, 212, 213, 214, 215, 216 }, 209, 50 } };
        default: return {};
    }
}

bool isOscillatorGroup (int groupA) { return groupA >= 7 && groupA <= 9; }
} // namespace

void GroupClass::paint (juce::Graphics& g)
{
    if (! drawn)
        return;

    const auto& state = processor->midiState;
    const auto& images = state.sharedImages;
    const int w = getWidth(), h = getHeight();
    g.setColour (juce::Colours::black);

    if (state.flashMode && group != 0)
    {
        if (images.editorBackground.isValid())
            g.drawImageAt (images.editorBackground, 0, 0);
    }
    else if (images.panelBackground.isValid())
    {
        // A panel cut off at the owner's left edge shows the background of
        // the part still visible.
        const int x = getX(), y = getY();
        const auto ownerPos = parent != nullptr ? parent->getPosition() : juce::Point<int>();
        // dx is how many pixels lie left of the owner's edge. With x = -30 and the owner at 10, dx
        // is 30 and sourceX 10, so the image goes to 20 and local column 30 shows image column 10.
        // With x = 5, dx is 0 and the image goes to -15.
        const int dx = x < 0 ? -x : 0;
        const int sourceX = ownerPos.x + juce::jmax (0, x);
        const int sourceY = ownerPos.y + y;
        // The clip must end with this block, or the captions painted afterwards would lose their
        // left part too.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (dx, 0, w - dx, h);
        g.drawImageAt (images.panelBackground, dx - sourceX, -sourceY);
    }
    else
    {
        g.fillAll (juce::Colour (0xFF6A6A6A));
    }

    paintGroupContent (g);
}

// Collects the parameters to caption with their rows, fetches the captions in one call, then
// draws. captions[k] is paired with rowY[k] by index, so the fetched list must keep the order of
// the parameter list.
void GroupClass::paintGroupContent (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    // The fixed columns of the table (boxes, groups) are written once, as the
    // engine is built; names and shown flags change with an oscillator's type
    // on the audio and MIDI threads, so the captions come from a copy.
    const auto& table = processor->midiState.editBuffer;
    const auto& geometry = EditorRules::groupGeometry (group);
    const float s = scale;

    std::vector<int> parameters;
    std::vector<int> rowY;
    auto place = [&] (int p, int y) { parameters.push_back (p); rowY.push_back (y); };

    if (group == 0)
    {
        place (13, 60);
        for (int p : { 15, 233, 14 })
            place (p, 30);
        for (auto* knob : { volumeControl, panControl })
            if (knob != nullptr)
                place (knob->parameter, -1);
    }
    else if (group >= 1 && group <= 24)
    {
        // Timbre B's groups reuse timbre A's tables: group 22 becomes 10, and shift moves each
        // listed parameter to its timbre B counterpart.
        const int groupA = group > 12 ? group - 12 : group;
        const int shift = group > 12 ? kParamTimbreBOffset : 0;
        for (const auto& row : timbreCaptions (groupA))
            for (int p : row.parameters)
                place (p + shift, row.y);
    }
    else
    {
        // These rows follow the table's boxes, still unscaled: an anchor box at top 40 with 50
        // below puts the caption at 90. A group number without rows leaves both lists empty.
        for (const auto& row : sharedCaptions (group))
            for (int p : row.parameters)
                place (p, table.boxTop[row.anchor] + row.below);
    }

    const auto captions = ParamReading::captions (processor->midiState, parameters);

    if (group == 0)
    {
        for (size_t k = 0; k < captions.size(); ++k)
            if (rowY[k] >= 0)
                Print_ParCap (captions[k], rowY[k], g);
        for (auto* knob : { volumeControl, panControl })
            if (knob != nullptr)
                for (const auto& caption : captions)
                    if (caption.parameter == knob->parameter)
                        Print_OtherCap (caption, knob->getX(), knob->getWidth(), g);
        return;
    }

    Print_GroupCap (geometry.caption, geometry.captionX, g);

    if (group >= 1 && group <= 24)
    {
        const int groupA = group > 12 ? group - 12 : group;

        // The whole picture is stretched into the scaled box, and it goes down before the captions
        // so that they stay on top.
        if (envelopeFrame.isValid())
            g.drawImage (envelopeFrame, EditorRules::scaled (296, s), EditorRules::scaled (22, s),
                         EditorRules::scaled (345, s), EditorRules::scaled (104, s),
                         0, 0, envelopeFrame.getWidth(), envelopeFrame.getHeight());

        // An oscillator control hidden by its type paints nothing (HvsCont::paint), so its caption
        // must go too; in other groups the shown flag is not asked.
        for (size_t k = 0; k < captions.size(); ++k)
            if (! isOscillatorGroup (groupA) || captions[k].shown)
                Print_ParCap (captions[k], rowY[k], g);

        g.setColour (juce::Colours::black);
        if (groupA == 10)
        {
            // Portamento bracket over the switch and time.
            const float v = (float) table.boxLeft[105];
            g.setFont (calibri (13.0f, s));
            g.drawText ("PORTAMENTO", juce::Rectangle<float> (v * s, 2 * s, 140 * s, 20 * s).toNearestIntEdges(),
                        juce::Justification::centred, true);
            // Each corner is a stub at y 10 and a leg down to 20. With v = 100 the stubs cover 100
            // to 115 and 225 to 240, and the word sits in the gap. The lines stay one pixel thick
            // at any zoom.
            g.drawRect (juce::Rectangle<float> (v * s, 10 * s, 15 * s, 1), 1.0f);
            g.drawRect (juce::Rectangle<float> (v * s, 10 * s, 1, 10 * s), 1.0f);
            g.drawRect (juce::Rectangle<float> ((v + 125) * s, 10 * s, 15 * s, 1), 1.0f);
            g.drawRect (juce::Rectangle<float> ((v + 140) * s, 10 * s, 1, 10 * s), 1.0f);
        }
        else if (groupA == 11)
        {
            // The right stub reuses the width of box 97, so the two boxes are taken as equally
            // wide. Boxes at 100 and 200, each 60 wide, give stubs over 100 to 160 and 200 to 260
            // with the word centred on 180.
            const float l97 = (float) table.boxLeft[97], w97 = (float) table.boxWidth[97], l98 = (float) table.boxLeft[98];
            g.setFont (calibri (13.0f, s));
            g.drawText ("UNISON", juce::Rectangle<float> (l97 * s, 2 * s, (w97 + l98 - l97) * s, 20 * s).toNearestIntEdges(),
                        juce::Justification::centred, true);
            g.drawRect (juce::Rectangle<float> (l97 * s, 10 * s, w97 * s, 1), 1.0f);
            g.drawRect (juce::Rectangle<float> (l97 * s, 10 * s, 1, 10 * s), 1.0f);
            g.drawRect (juce::Rectangle<float> (l98 * s, 10 * s, w97 * s, 1), 1.0f);
            g.drawRect (juce::Rectangle<float> ((l98 + w97) * s, 10 * s, 1, 10 * s), 1.0f);
        }
        return;
    }

    for (size_t k = 0; k < captions.size(); ++k)
        Print_ParCap (captions[k], rowY[k], g);

    if (group == 25)
    {
        // All three switches take the top and width of box 177; only the left edge is read for
        // each, so they must stay in one row at one size.
        const int top = table.boxTop[177], width = table.boxWidth[177];
        const std::pair<int, const char*> switches[] = { { 177, "PRE FX" }, { 180, "MOD FX" }, { 184, "REV/DELAY" } };
        auto box = [s] (int x, int y, int w, int h)
        {
            return juce::Rectangle<float> ((float) x * s, (float) y * s, (float) w * s, (float) h * s).toNearestIntEdges();
        };
        for (const auto& [p, label] : switches)
        {
            const int l = table.boxLeft[p];
            g.setFont (calibri (11.0f, s, true));
            g.drawText (label, box (l - 210, top - 3, 200, 20), juce::Justification::centredRight, true);
            g.setFont (calibri (11.0f, s));
            g.drawText ("A", box (l, top - 18, 14, 20), juce::Justification::centred, true);
            g.drawText ("B", box (l + width - 14, top - 18, 14, 20), juce::Justification::centred, true);
        }
    }
}

void GroupClass::Print_GroupCap (const juce::String& text, int x, juce::Graphics& g)
{
    if (! isVisible())
        return;
    g.setColour (juce::Colours::black);
    g.setFont (calibri (14.0f, scale, true));
    // x arrives unscaled, unlike the control positions used below. The 400 is not scaled, so at a
    // high zoom a long caption runs into its ellipsis sooner.
    g.drawText (text, juce::Rectangle<int> ((int) ((float) x * scale), 0, 400, (int) (20.0f * scale)),
                juce::Justification::left, true);
}

void GroupClass::Print_ParCap (const ParamReading::Caption& caption, int y, juce::Graphics& g)
{
    auto* control = ControlFor (caption.parameter);
    if (control == nullptr || ! control->isVisible())
        return;
    g.setColour (juce::Colours::black);
    g.setFont (calibri (11.0f, scale));
    // The box reaches 100 pixels past both sides, so a name wider than its control still fits and
    // stays centred. The control's bounds are already in panel pixels; only y still needs the
    // zoom.
    g.drawText (caption.shortName,
                juce::Rectangle<int> (control->getX() - 100, (int) ((float) y * scale),
                                      control->getWidth() + 200, (int) (20.0f * scale)),
                juce::Justification::centred, true);
}

// x and width come in already scaled. Row 60 lies directly under the knob's default box, which
// starts at 8 and is 52 high.
void GroupClass::Print_OtherCap (const ParamReading::Caption& caption, int x, int width, juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.setFont (calibri (11.0f, scale));
    g.drawText (caption.longName,
                juce::Rectangle<int> (x - 100, (int) (60.0f * scale), width + 200, (int) (20.0f * scale)),
                juce::Justification::centred, true);
}
