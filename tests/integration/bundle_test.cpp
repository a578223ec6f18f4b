// Both editions loaded through their VST3 entry points, checked by what a
// host sees of them.

#include <gtest/gtest.h>
#include "HostKit.h"

namespace
{
struct Edition
{
    // All text members point at string literals or build macros that outlive the tests, so
    // GoogleTest can copy an Edition freely as the suite's parameter.
    const char* bundle;
    const char* name;
    // Compared whole with the category the bundle reports, so for the instrument both words and
    // the bar between them must match.
    const char* category;
    bool isInstrument;
};

// Adding a row here runs every BundleTest case on it, but the name generator at the end of the
// file must then still give each row its own name.
const Edition editions[] = {
    { QUOREL_INSTRUMENT_BUNDLE, "RavuZIDU Quorel Instrument", "Instrument|Synth", true },
    { QUOREL_CONTROL_BUNDLE,    "RavuZIDU Quorel Control",    "Fx",               false },
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Edition's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo (const Edition& edition, std::ostream* os)
{
    *os << edition.name;
}

// JUCE's VST3 client adds parameters of its own (bypass, program, MIDI
// controller emulation); these are not the plug-in's.
bool isFrameworkParameter (const juce::AudioProcessorParameter& p)
{
    const auto name = p.getName (64);
    // The controller parameters are matched by prefix, the other two by their whole name, so a
    // plug-in parameter called exactly "Program" would drop out of the count.
    return name.startsWith ("MIDI CC ") || name == "Bypass" || name == "Program";
}

int countOwnParameters (juce::AudioProcessor& p)
{
    int n = 0;
    for (auto* parameter : p.getParameters())
        if (! isFrameworkParameter (*parameter))
            ++n;
    return n;
}

class BundleTest : public ::testing::TestWithParam<Edition>
{
protected:
    HostKit::LoadedPlugin load() const
    {
        auto plugin = HostKit::loadBundle (juce::File (GetParam().bundle));
        // ASSERT_TRUE needs a function returning void, so a failed load is only recorded here with
        // its error text; each caller asserts the result again before using the instance.
        EXPECT_TRUE (plugin) << plugin.error;
        return plugin;
    }
};
} // namespace

TEST_P (BundleTest, DescribesItselfAsTheEdition)
{
    const auto types = HostKit::describeBundle (juce::File (GetParam().bundle));
    // Stops the test on an empty list, where getFirst() below would give a null pointer to
    // dereference.
    ASSERT_EQ (types.size(), 1);
    const auto& d = *types.getFirst();
    EXPECT_EQ (d.name, GetParam().name);
    EXPECT_EQ (d.manufacturerName, "Halvane");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, GetParam().category);
    EXPECT_EQ (d.isInstrument, GetParam().isInstrument);
    EXPECT_EQ (d.pluginFormatName, "VST3");
}

TEST_P (BundleTest, HasStereoBusesMidiAndTheHostLists)
{
    auto plugin = load();
    ASSERT_TRUE (plugin);
    auto& p = *plugin.instance;

    // The bus counts are asserted because getBus (…, 0) is dereferenced right after.
    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getNumberOfChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getNumberOfChannels(), 2);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());

    EXPECT_EQ (countOwnParameters (p), 1258);
    EXPECT_EQ (p.getNumPrograms(), 300);
    p.setCurrentProgram (5);
    EXPECT_EQ (p.getCurrentProgram(), 5);
}

TEST_P (BundleTest, StateSavedInOneInstanceReadsBackIdenticalInAnother)
{
    auto first = load();
    ASSERT_TRUE (first);
    first.instance->setCurrentProgram (7);

    juce::MemoryBlock saved;
    first.instance->getStateInformation (saved);
    // Two empty blocks would compare equal below, so an instance that saves nothing has to fail
    // here.
    ASSERT_GT (saved.getSize(), 0u);

    auto second = load();
    ASSERT_TRUE (second);
    second.instance->setStateInformation (saved.getData(), (int) saved.getSize());

    juce::MemoryBlock restored;
    second.instance->getStateInformation (restored);
    EXPECT_EQ (restored, saved);
}

TEST_P (BundleTest, AudioPassesThroughUnchanged)
{
    auto plugin = load();
    ASSERT_TRUE (plugin);

    constexpr int numSamples = 256;
    juce::AudioBuffer<float> audio (2, numSamples), original (2, numSamples);
    // The fixed seed gives the same samples in each run; scaling moves them from 0..1 to -1..1.
    juce::Random random (42);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            original.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    for (int block = 0; block < 4; ++block)
    {
        // processBlock works in place, so each block starts from a fresh copy and a change in one
        // cannot carry into the next.
        audio.makeCopyOf (original);
        juce::MidiBuffer midi;
        plugin.instance->processBlock (audio, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (audio.getSample (ch, i), original.getSample (ch, i)) << "block " << block << " channel " << ch;
    }
}

TEST_P (BundleTest, EditorOpensInAWindowAndDrawsText)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    auto plugin = load();
    ASSERT_TRUE (plugin);
    {
        // The inner scope destroys the window and its editor before releaseResources() is called
        // and before the plug-in itself goes.
        HostKit::EditorWindow window (*plugin.instance, GetParam().name);
        ASSERT_NE (window.getEditor(), nullptr);

        // Text is drawn light on the black shell: some light pixels must show
        // inside the editor's area, below the window's title bar. A loaded
        // machine (a sanitizer build, a parallel run) may take a while to
        // paint the first time: the window is looked at until it shows them.
        const auto area = window.getLocalArea (window.getEditor(), window.getEditor()->getLocalBounds());
        int lightPixels = 0;
        // At most 20 looks of 500 ms, so about ten seconds of waiting before the test fails; the
        // loop ends early once a look finds more than 100 light pixels.
        for (int look = 0; look < 20 && lightPixels <= 100; ++look)
        {
            HostKit::pumpMessages (500);
            const auto image = HostKit::grabWindow (window);
            ASSERT_TRUE (image.isValid());
            // Each look counts afresh: 30 stray pixels seen in four looks would otherwise add up
            // to 120 and pass.
            lightPixels = 0;
            for (int y = area.getY(); y < juce::jmin (area.getBottom(), image.getHeight()); ++y)
                for (int x = area.getX(); x < juce::jmin (area.getRight(), image.getWidth()); ++x)
                    if (image.getPixelAt (x, y).getBrightness() > 0.7f)
                        ++lightPixels;
        }
        EXPECT_GT (lightPixels, 100);
    }
    plugin.instance->releaseResources();
}

// The suffixes must be unique within the suite; two rows with the same isInstrument would clash.
INSTANTIATE_TEST_SUITE_P (Editions, BundleTest, ::testing::ValuesIn (editions),
                          [] (const ::testing::TestParamInfo<Edition>& info)
                          { return info.param.isInstrument ? std::string ("Instrument") : std::string ("Control"); });
