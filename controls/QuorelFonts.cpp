/*
 * Swaps a requested font family for its installed twin at the moment JUCE resolves a font to a
 * typeface. The look-and-feel makes itself the default on construction and steps down on
 * destruction, so the swap lasts as long as the object.
 */
#include "controls/QuorelFonts.h"

namespace QuorelFonts
{
juce::String installedFamilyFor (const juce::String& requestedFamily)
{
    // Metric-compatible twins: text laid out for the original keeps its width.
    struct Twin { const char* requested; const char* installed; };
    static constexpr Twin twins[] = {
        { "Arial",           "Liberation Sans" },
        { "Helvetica",       "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" },
        { "Courier New",     "Liberation Mono" },
        { "Calibri",         "Carlito" },
    };

    // Case does not matter: "arial" also gives "Liberation Sans".
    for (const auto& twin : twins)
        if (requestedFamily.equalsIgnoreCase (twin.requested))
            return twin.installed;

    return requestedFamily;
}
} // namespace QuorelFonts

FontMappingLookAndFeel::FontMappingLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
}

FontMappingLookAndFeel::~FontMappingLookAndFeel()
{
    // Steps down only if it is still the default, so one set in the meantime stays in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::Typeface::Ptr FontMappingLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto family = QuorelFonts::installedFamilyFor (font.getTypefaceName());
    if (family == font.getTypefaceName())
        return LookAndFeel_V4::getTypefaceForFont (font);

    // Works on a copy, so height and style carry over and the caller's font keeps its name.
    juce::Font mapped (font);
    mapped.setTypefaceName (family);
    return LookAndFeel_V4::getTypefaceForFont (mapped);
}
