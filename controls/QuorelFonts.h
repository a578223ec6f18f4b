#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The panels draw their text in "Arial" and, in a few places, "Calibri".
// Neither font exists on Linux and JUCE matches family names exactly, so
// without a mapping that text would not be drawn at all. This is the one
// place that maps them onto installed fonts with the same metrics.
namespace QuorelFonts
{
    // The installed family used for a requested one ("Arial" -> "Liberation Sans").
    // Families that need no mapping come back unchanged.
    juce::String installedFamilyFor (const juce::String& requestedFamily);
}

// The default look-and-feel while any Quorel editor exists: JUCE asks the
// default look-and-feel for every typeface, whichever component draws.
class FontMappingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    FontMappingLookAndFeel();
    ~FontMappingLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};

// Holding one keeps the font mapping in force; the last holder's release
// hands the default look-and-feel back to JUCE.
using ScopedFontMapping = juce::SharedResourcePointer<FontMappingLookAndFeel>;
