/*
 * Makes two-word program names by pairing random words from lists that suit the style. Each name
 * handed out or reserved goes into one set shared by all styles, and a candidate counts only if it
 * is new there. Reservations therefore have to be made before the first name is drawn. The draws
 * come from the caller's Random, so the number of rejected candidates also affects what is
 * designed next.
 */
#include "ProgramNames.h"

#include <vector>

namespace
{
// Neither list may be empty, since an index is drawn from each. The pointers refer to string
// literals, so they outlive the vectors.
struct Words
{
    std::vector<const char*> first;
    std::vector<const char*> second;
};

Words wordsOf (Style style)
{
    switch (style)
    {
        case Style::Synth:   return { { "Poly", "Analog", "Retro", "Neon", "Warm", "Fat", "Glass", "Velvet", "Hyper", "Solar", "Cosmic", "Classic" },
                                      { "Synth", "Stab", "Saws", "Chord", "Keys", "Pulse", "Wave", "Sweep", "Brass", "Poly" } };
        case Style::Lead:    return { { "Sync", "Acid", "Solo", "Screamin", "Mono", "Sharp", "Liquid", "Dirty", "Bright", "Laser", "Hero", "Razor" },
                                      { "Lead", "Line", "Whistle", "Saw", "Square", "Glide", "Solo", "Fifths", "Buzz" } };
        case Style::Bass:    return { { "Sub", "Deep", "Funk", "Acid", "Rubber", "Punch", "Dark", "Round", "Growl", "Analog", "Reso", "Wobble" },
                                      { "Bass", "Low", "Pluck", "Thump", "Bass 2", "Drop", "Tube" } };
        case Style::Brass:   return { { "Poly", "Soft", "Bright", "Stab", "Big", "Swell", "Power", "Synth", "Fanfare", "Mellow" },
                                      { "Brass", "Horns", "Section", "Stab", "Blast", "Trumpet" } };
        case Style::Strings: return { { "Lush", "Tape", "Silk", "Slow", "Wide", "Ensemble", "Warm", "Vintage", "Glass", "Dream" },
                                      { "Strings", "Str", "Ensemble", "Choir", "Pad", "Bows", "Voices" } };
        case Style::Pad:     return { { "Airy", "Misty", "Dream", "Cloud", "Ocean", "Aurora", "Frozen", "Halo", "Calm", "Vapor", "Drift", "Silent" },
                                      { "Pad", "Air", "Choir", "Sky", "Breath", "Field", "Haze", "Space" } };
        case Style::Piano:   return { { "Grand", "Stage", "Bright", "Soft", "Upright", "Concert", "Tine", "Dyno", "Suit", "Mellow" },
                                      { "Piano", "EP", "Keys", "Grand", "Tines", "Rhodes" } };
        case Style::Keys:    return { { "Combo", "Drawbar", "Perc", "Rock", "Gospel", "Church", "Funky", "Vox", "Jazz", "Wurly" },
                                      { "Organ", "Clav", "Keys", "Marimba", "Org", "B3" } };
        case Style::Bell:    return { { "Crystal", "Glass", "Digi", "Tiny", "Temple", "Chime", "Ice", "Music", "Gamelan", "Dyno" },
                                      { "Bell", "Bells", "Mallet", "Chime", "Box", "Tines" } };
        case Style::Motion:  return { { "Pulse", "Step", "Gated", "Arp", "Trance", "Seq", "Rhythm", "Rolling", "Groove", "Tempo" },
                                      { "Motion", "Seq", "Gate", "Arp", "Runner", "Loop", "Steps", "Cycle" } };
        case Style::Effect:  return { { "Space", "Robot", "Alien", "Noise", "Vocoder", "Radio", "Zap", "Storm", "Talk", "Laser", "Echo", "Static" },
                                      { "FX", "Voice", "Vox", "Sweep", "Drops", "Wind", "Bleeps", "Rise" } };
        case Style::Misc:    return { { "Lofi", "Odd", "Toy", "Cinema", "Hit", "Rave", "Kick", "Tek", "Dusty", "Box" },
                                      { "Hit", "Toy", "Guitar", "Pluck", "Mix", "Perc", "Tones" } };
    }
    // Keeps both lists filled for a value outside the enum.
    return { { "Init" }, { "Sound" } };
}

// No bounds check: n must lie in 0..size - 1.
const char* nth (const std::vector<const char*>& words, int n)
{
    return words[(size_t) n];
}
} // namespace

// Made names never end in a blank, so a blank-padded name must be trimmed to match them.
void ProgramNames::reserve (const juce::String& name)
{
    used.insert (name.trimEnd());
}

juce::String ProgramNames::make (Style style, Random& random)
{
    const auto words = wordsOf (style);
    // The cap keeps the loop finite. As the draws are random, a style can run through its attempts
    // while some pairs are still unused.
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        const juce::String a = nth (words.first, random.range (0, (int) words.first.size() - 1));
        const juce::String b = nth (words.second, random.range (0, (int) words.second.size() - 1));
        const juce::String name = a + " " + b;
        // The insert comes last, so a rejected pair never enters the set. "Poly Poly" fails the
        // first test, and "Screamin Whistle" fails the second with 16 characters.
        if (a != b && name.length() <= kProgramNameLength && used.insert (name).second)
            return name;
    }
    // Every pairing taken: number the style's first word instead.
    for (int n = 2;; ++n)
    {
        // Gives "Poly 2", "Poly 3" and so on. Synth and Brass both start with "Poly" and share the
        // count through the set. The length is not tested here; the longest first word, "Crystal",
        // leaves room for four digits.
        const juce::String name = juce::String (nth (words.first, 0)) + " " + juce::String (n);
        if (used.insert (name).second)
            return name;
    }
}
