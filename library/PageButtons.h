#pragma once

// The command buttons of the preset manager's pages: each page lists its
// buttons as a table of caption, id and hint, and both build and show them
// the same way; the hint line shows the hint of the button under the pointer.

#include "controls/LibBut.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

struct PageButtonSpec
{
    const char* caption;
    int id;
    const char* hint;
};

// Makes one button per entry, in the table's order, shown on page and
// reporting to listener.
template <size_t count>
void addPageButtons (juce::Component& page, juce::OwnedArray<LibBut>& buttons,
                     const PageButtonSpec (&specs)[count], LibButListener* listener)
{
    for (const auto& spec : specs)
    {
        auto* button = buttons.add (new LibBut (spec.caption, spec.id));
        button->hintText = spec.hint;
        page.addAndMakeVisible (button);
        button->addListener (listener);
    }
}

// Changes visibility only when it differs, so an unchanged button is not
// repainted.
inline void setShown (juce::Component& c, bool shown)
{
    if (c.isVisible() != shown)
        c.setVisible (shown);
}

// The hint line of a preset manager window: empty, 400 x 24, text height
// 15 in 0xFFCEBDBD, left-aligned and vertically centred, not editable,
// shown on page. It shows the hint of the button under the pointer.
std::unique_ptr<juce::Label> makeHintLine (juce::Component& page);

// The pointer entered a button (its hint shows) or left it (line emptied).
// A missing line or button is passed over.
void showHint (juce::Label* line, const LibBut* button);
void clearHint (juce::Label* line);
