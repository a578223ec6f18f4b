// Host parameters: names and texts, the host's changes going to the
// instrument, the panel's and the instrument's changes going to the host.

#include "processor_fixture.h"

using ProcessorParameters = ProcessorFixture;

// Fixed cases cover the entries whose names don't come from the voice table; the loop then checks
// the voice parameters against the table itself, so a renamed voice parameter needs no change
// here.
TEST_F (ProcessorParameters, NamesFollowTheHostList)
{
    auto& p = make();
    struct Case { int host; const char* name; };
    // Controllers sit at host 1000 plus their number and the AT# entries at 1128 plus theirs, so
    // CC# 127 is 1127 and AT# 0 follows it directly. PROGRAM, VOLUME and PAN appear twice, at 0-2
    // and 994-996. Host 1258 is one past the end and must give an empty name.
    const Case cases[] = {
        { 0, "PROGRAM" }, { 1, "VOLUME" }, { 2, "PAN" }, { 994, "PROGRAM" }, { 995, "VOLUME" }, { 996, "PAN" },
        { 1000, "CC# 0" }, { 1001, "MOD WHEEL" }, { 1007, "VOLUME" }, { 1127, "CC# 127" },
        { 1128, "AT# 0" }, { 1255, "AT# 127" }, { 1256, "PITCHBEND" }, { 1257, "CHANNELPRESS" },
        { 3, "" }, { 500, "" }, { 1258, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (p.getParameterName (c.host), c.name) << "host " << c.host;

    // Voice parameters: the short name, else the long name.
    const auto& table = p.midiState.editBuffer;
    // A voice parameter's host index is its internal index less 6, so the first one here, internal
    // 13, is host 7 and internal 50 is host 44.
    for (int i = 13; i < kVoiceParamCount; ++i)
    {
        const auto expected = table.shortName[i].isNotEmpty() ? table.shortName[i] : table.longName[i];
        EXPECT_EQ (p.getParameterName (i - 6), expected) << "internal " << i;
    }
    // Both counts must agree, because other tests use a host index directly as a position in
    // getParameters().
    EXPECT_EQ (p.getNumParameters(), 1258);
    EXPECT_EQ (p.getParameters().size(), 1258);
}

// Values are written straight into the edit buffer and only read back as text, so this covers
// formatting without any sending or host gestures.
TEST_F (ProcessorParameters, TextsShowValuesAndTheProgram)
{
    auto& p = make();
    auto& table = p.midiState.editBuffer;

    // The name must come from the instrument's bank, not the plug-in's own, and must follow each
    // new number.
    for (int program : { 5, 123 })
    {
        table.value[kParamProgram] = program;
        EXPECT_EQ (p.getParameterText (0), MidiCntrState::FormatProg (program) + " "
                                               + p.midiState.instrumentBank->get_ProgramName (program));
    }

    // Hosts 1 and 995 are two entries for one internal value, so a single write has to show in
    // both texts.
    table.value[kParamVolume] = 100;
    EXPECT_EQ (p.getParameterText (1), "100");
    EXPECT_EQ (p.getParameterText (995), "100");
    table.value[kParamControllerFirst + 74] = 64;
    EXPECT_EQ (p.getParameterText (1074), "64");
    table.value[kParamControllerFirst + 3] = 9;
    EXPECT_EQ (p.getParameterText (1003), "9");   // the low controllers show their values too
    EXPECT_EQ (p.getParameterText (3), "");
    EXPECT_EQ (p.getParameterText (500), "");

    for (int i = 13; i < kVoiceParamCount; ++i)
        EXPECT_EQ (p.getParameterText (i - 6), table.ParamCaption (table.displayKind[i], table.value[i])) << i;

    // The parameter object's text follows the value it is asked about.
    auto* tempo = p.getParameters()[kParamTempo - 6];
    const int tempoMin = table.minValue[kParamTempo];
    const float tempoMax = table.maxValue[kParamTempo];
    // The table's own tempo isn't set to 140 here: the text has to come from the normalised value
    // passed in. The 100 is the longest text the caller accepts.
    EXPECT_EQ (tempo->getText (HostParameterMap::toNormalised (140, tempoMin, tempoMax), 100),
               table.ParamCaption (table.displayKind[kParamTempo], 140));
    // The way back parses the caption to a number and normalises it again, so a small tolerance
    // allows for float rounding.
    EXPECT_NEAR (tempo->getValueForText (table.ParamCaption (table.displayKind[kParamTempo], 140)),
                 HostParameterMap::toNormalised (140, tempoMin, tempoMax), 1.0e-6);
}

// Each value goes from the table to the host's 0-1 range and back. The round trip has to be exact,
// or a host that merely replays what it read would alter the sound.
TEST_F (ProcessorParameters, EveryValueOfEveryParameterSurvivesTheHost)
{
    auto& p = make();
    auto& table = p.midiState.editBuffer;

    for (int h = 0; h < 1258; ++h)
    {
        const int i = p.internalIndexOf (h);
        const int minimum = table.minValue[i];
        const int maximum = (int) table.maxValue[i];
        // Both ends and a point a third of the way up: for 0 to 127 that is 0, 127 and 42; for -64
        // to 63 it is -64, 63 and -22.
        for (int v : { minimum, maximum, minimum + (maximum - minimum) / 3 })
        {
            table.value[i] = v;
            const float f = p.getParameter (h);
            ASSERT_GE (f, 0.0f) << "host " << h;
            ASSERT_LE (f, 1.0f) << "host " << h;
            // Move the table away from v first; otherwise the check below would pass even if
            // setParameter wrote nothing. Where minimum and maximum are equal there is no other
            // value to move to.
            table.value[i] = v == minimum ? maximum : minimum;
            p.setParameter (h, f);
            ASSERT_EQ (table.value[i], v) << "host " << h << " internal " << i;
            // A program, or a value the list shows twice, has the host told
            // of other entries: the reports reach it, as the host's message
            // thread runs, before it writes again.
            if (HostParameterMap::twinOf (h) >= 0)
                pumpMessages (20);
        }
    }
}

// The host's value is clamped to 0-1, scaled to the range and rounded, with exact halves going to
// the even number.
TEST_F (ProcessorParameters, HostValuesMapLinearlyWithTiesToEven)
{
    struct Case { int minimum; float maximum; float f; int expected; };
    // Halfway in 0 to 5 is 2.5 and gives 2; halfway in 0 to 3 is 1.5 and also gives 2; halfway in
    // 0 to 1 is 0.5 and gives 0. For -64 to 63 the middle is -0.5, which gives 0. A range of one
    // value, 7 to 7, gives 7 whatever the host sends.
    const Case cases[] = {
        { 0, 5.0f, 0.5f, 2 }, { 0, 3.0f, 0.5f, 2 }, { 0, 1.0f, 0.5f, 0 }, { 0, 127.0f, 11.0f / 127.0f, 11 },
        { -64, 63.0f, 0.0f, -64 }, { -64, 63.0f, 1.0f, 63 }, { -64, 63.0f, 0.5f, 0 },
        { 0, 127.0f, -0.5f, 0 }, { 0, 127.0f, 1.5f, 127 }, { 7, 7.0f, 0.3f, 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HostParameterMap::fromNormalised (c.f, c.minimum, c.maximum), c.expected)
            << c.minimum << ".." << c.maximum << " at " << c.f;

    EXPECT_EQ (HostParameterMap::toNormalised (-64, -64, 63.0f), 0.0f);
    // A range of one value would divide zero by zero; the result has to be 0 and not NaN.
    EXPECT_EQ (HostParameterMap::toNormalised (5, 5, 5.0f), 0.0f);
}

TEST_F (ProcessorParameters, OutOfRangeHostIndicesChangeNothing)
{
    auto& p = make();
    // The whole table is copied, not just the entries hosts can reach, so a stray write anywhere
    // in it shows up.
    const std::vector<int> before (p.midiState.editBuffer.value, p.midiState.editBuffer.value + kParamTableSize);
    p.setParameter (1258, 0.5f);
    p.setParameter (-1, 0.5f);
    EXPECT_EQ (std::vector<int> (p.midiState.editBuffer.value, p.midiState.editBuffer.value + kParamTableSize), before);
    EXPECT_EQ (p.getParameter (1300), 0.0f);
}

TEST_F (ProcessorParameters, HostChangeIsSentOnceAndRedrawn)
{
    withInstrumentPorts();
    auto& p = make();
    const int i = 50, h = hostIndexOf (50);
    const auto& table = p.midiState.editBuffer;
    // Choose a value that differs from the current one: an unchanged value sends nothing, and the
    // wait below would then time out.
    const float f = HostParameterMap::toNormalised (table.value[i] == 11 ? 12 : 11, table.minValue[i], table.maxValue[i]);

    window->forget();
    p.setParameter (h, f);
    p.setParameter (h, f);   // the same value again: nothing more

    ASSERT_TRUE (sound->waitForPackets (1, 2000));
    // Gives the redraw time to arrive on the message thread, and a wrongly repeated packet time to
    // show itself.
    pumpMessages (50);
    EXPECT_EQ (sound->arrivals().size(), 1u);
    const auto message = p.midiState.ParamChangeMessage (i, table.value[i]);
    EXPECT_EQ (sound->bytes(), std::vector<uint8_t> (message.begin(), message.end()));
    // The update code carries the internal index, 50, not the host index, 44.
    EXPECT_EQ (window->codes(), (std::vector<juce::uint32> { GuiUpdateCode::parameterChanged + i }));
}

TEST_F (ProcessorParameters, ControllerChangesGoOutAtOnceWithoutRedraw)
{
    withInstrumentPorts();
    auto& p = make();
    window->forget();

    // Host 1074 is controller 74, and 100/127 scales back to exactly 100, the last byte of the
    // message below.
    p.setParameter (1074, 100.0f / 127.0f);
    ASSERT_TRUE (sound->waitForPackets (1, 2000));
    EXPECT_EQ (sound->bytes(), (std::vector<uint8_t> { 0xB0, 74, 100 }));
    EXPECT_TRUE (window->codes().empty());
}

TEST_F (ProcessorParameters, ValueFromTheInstrumentIsNotSentBack)
{
    withInstrumentPorts();
    auto& p = make();
    const int i = 50;
    auto& table = p.midiState.editBuffer;
    // Must differ from the current value, so that the host has a change to be told of.
    const int received = table.value[i] == 20 ? 21 : 20;

    window->forget();
    p.midiState.Send_ParamInt (i, received);
    p.moonChangedMessage();
    pumpMessages (300);
    // The gesture's 200 ms timer may run late on a loaded or sanitized build.
    for (int waited = 0; waited < 3000 && host.kindsFor (hostIndexOf (i)) != "bve"; waited += 50)
        pumpMessages (50);

    EXPECT_EQ (table.value[i], received);
    // The received value has been used up; no mark of it may stay behind once the change is
    // handled.
    EXPECT_EQ (table.lastReceivedValue[i], kNoReceivedValue);
    EXPECT_TRUE (sound->arrivals().empty());
    EXPECT_TRUE (window->contains (GuiUpdateCode::parameterChanged + i));
    // The letters are gesture begin, value and gesture end, in the order the host saw them.
    EXPECT_EQ (host.kindsFor (hostIndexOf (i)), "bve");
}

TEST_F (ProcessorParameters, PanelDragIsOneGestureClosedAfterTheLastChange)
{
    auto& p = make();
    const int i = 50, h = hostIndexOf (50);
    // The changes come about 20 ms apart, well inside the 200 ms of quiet that closes a gesture,
    // so all ten share one begin.
    for (int n = 0; n < 10; ++n)
    {
        p.ParValueChanged (i, 10 + n);
        pumpMessages (20);
    }
    EXPECT_EQ (host.kindsFor (h), "bvvvvvvvvvv");   // still open
    // Long enough for the 200 ms of quiet to pass and the end to be reported.
    pumpMessages (350);
    EXPECT_EQ (host.kindsFor (h), "bvvvvvvvvvve");
    EXPECT_EQ (p.midiState.editBuffer.value[i], 19);
}

TEST_F (ProcessorParameters, InstrumentControllersAreSingleChangeGestures)
{
    withInstrumentPorts();
    auto& p = make();

    p.ParValueChanged (kParamControllerFirst + 74, 90);
    // Checked without running the message thread: begin, value and end all happen inside the call,
    // unlike a voice parameter, whose gesture waits for quiet.
    EXPECT_EQ (host.kindsFor (1074), "bve");
    ASSERT_TRUE (sound->waitForPackets (1, 2000));
    EXPECT_EQ (sound->bytes(), (std::vector<uint8_t> { 0xB0, 74, 90 }));

    // The instrument's volume reaches the host as host 995 and is not sent back.
    sound->clear();
    p.midiState.Send_ParamInt (kParamVolume, 90);
    p.moonChangedMessage();
    pumpMessages (300);
    EXPECT_EQ (host.kindsFor (995), "bve");
    EXPECT_TRUE (sound->arrivals().empty());

    // Name characters and the category have no host road, nor has an index
    // past the table's parameters: neither reaches the host or the buffer.
    const int nameChar = p.midiState.editBuffer.value[3];
    // Counting events for all parameters, not one index, also catches a change reported under a
    // wrong host index.
    const auto eventsBefore = host.events.size();
    p.ParValueChanged (3, nameChar + 1);
    p.ParValueChanged (1500, 1);
    EXPECT_EQ (p.midiState.editBuffer.value[3], nameChar);
    EXPECT_EQ (p.midiState.editBuffer.value[1500], 0);
    EXPECT_EQ (host.events.size(), eventsBefore);
}

TEST_F (ProcessorParameters, ProgramByAutomationOnlyWhenAllowed)
{
    withInstrumentPorts();
    auto& p = make();
    auto& state = p.midiState;
    const float ten = HostParameterMap::toNormalised (10, state.editBuffer.minValue[kParamProgram], state.editBuffer.maxValue[kParamProgram]);

    // With program automation off, the number is still stored in the edit buffer, but nothing may
    // reach the instrument.
    state.pcAutomation = 0;
    window->forget();
    p.setParameter (0, ten);
    EXPECT_EQ (state.editBuffer.value[kParamProgram], 10);
    pumpMessages (50);
    EXPECT_TRUE (sound->arrivals().empty());

    state.pcAutomation = 1;
    // The first half left 10 here; without the reset, the same host value would be no change.
    state.editBuffer.value[kParamProgram] = 0;
    p.setParameter (0, ten);
    ASSERT_TRUE (sound->waitForPackets (3, 2000));
    // Bank select high and low, both 0, then the program change. Its data byte is one above the
    // internal number, so program 10 goes out as 11.
    EXPECT_EQ (sound->bytes(), (std::vector<uint8_t> { 0xB0, 0, 0, 0xB0, 32, 0, 0xC0, 11 }));
    // The top byte of a code is its kind and the lower bits hold the index, so the shift rules out
    // a redraw for every parameter at once.
    for (auto code : window->codes())
        EXPECT_NE (code >> 24, GuiUpdateCode::parameterChanged >> 24);
}

TEST_F (ProcessorParameters, ControlEditionKeepsControllersToItself)
{
    withInstrumentPorts();
    auto& p = make (QuorelEdition::control);
    window->forget();

    p.setParameter (1001, 1.0f);
    // The control edition still stores the controller's value, so the host reads back what it
    // wrote; only the sending and the redraw are left out.
    EXPECT_EQ (p.midiState.editBuffer.value[kParamControllerFirst + 1], 127);
    pumpMessages (50);
    EXPECT_TRUE (sound->arrivals().empty());
    EXPECT_TRUE (window->codes().empty());

    EXPECT_FALSE (p.getParameters()[1001]->isAutomatable());
    EXPECT_TRUE (p.getParameters()[7]->isAutomatable());
}

TEST_F (ProcessorParameters, DestroyingEndsOpenGestures)
{
    make();
    const int h = hostIndexOf (50);
    processor->ParValueChanged (50, 33);
    window.reset();
    processor.reset();   // within 200 ms of the edit
    // No messages are pumped after the edit, so the end can't have come from the timer:
    // destruction itself has to close the gesture. The host's record outlives the processor and
    // can still be read.
    EXPECT_EQ (host.kindsFor (h), "bve");
}

TEST_F (ProcessorParameters, GestureNeverEndsSoonerThan200MsAfterTheLastChange)
{
    // JUCE's timers may tick early; the host must still see the whole quiet
    // time before the gesture ends.
    struct Clocked : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            // Overwritten by each change, so it ends up holding the time of the last one, from
            // which the quiet time is measured.
            lastChange = juce::Time::getMillisecondCounterHiRes();
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override
        {
            ended = juce::Time::getMillisecondCounterHiRes();
        }
        // Zero in ended means that no end has been seen yet; the wait below relies on this.
        double lastChange = 0, ended = 0;
    };

    auto& p = make();
    // Timer jitter varies, so one run could pass by luck.
    for (int run = 0; run < 5; ++run)
    {
        Clocked clock;
        p.addListener (&clock);
        for (int n = 0; n < 3; ++n)
        {
            // Successive calls carry rising values, 10 to 12 in the first run and 22 to 24 in the
            // fifth, so that later ones count as changes and restart the quiet time.
            p.ParValueChanged (50, 10 + run * 3 + n);
            pumpMessages (15);
        }
        pumpUntil ([&] { return clock.ended > 0.0; });
        // The listener is a local object and must be detached before the loop body ends, and
        // before the ASSERT below, which can leave the test early.
        p.removeListener (&clock);
        ASSERT_GT (clock.ended, 0.0) << run;
        EXPECT_GE (clock.ended - clock.lastChange, 200.0) << run;
        // Late is harmless and a loaded machine is late; only a gesture that
        // never ends would be a fault.
        EXPECT_LT (clock.ended - clock.lastChange, 3000.0) << run;
    }
}

TEST_F (ProcessorParameters, HostValuesDependOnTheProgramAlone)
{
    // A control an oscillator type hides keeps its panel range from the type
    // before; the host's value of it must not: program 150 reads the same
    // after program 3 as in a fresh instance.
    auto& fresh = make();
    fresh.setCurrentProgram (150);
    std::vector<float> expected;
    // The values are copied out now, because the calls to make() below set up other instances.
    for (int h = 0; h < QuorelAudioProcessor::numHostParameters; ++h)
        expected.push_back (fresh.getParameter (h));

    for (int before : { 3, 0, 299 })
    {
        // A new instance for each starting program, so nothing but that one program comes before
        // 150.
        auto& p = make();
        p.setCurrentProgram (before);
        p.setCurrentProgram (150);
        for (int h = 0; h < QuorelAudioProcessor::numHostParameters; ++h)
            EXPECT_EQ (p.getParameter (h), expected[(size_t) h])
                << p.hostTraits (h).title << " (host " << h << ") after program " << before;
    }
}

TEST_F (ProcessorParameters, OnlyParametersThatDoSomethingAreAutomatable)
{
    // Hosts offer a limited number of lanes (Ardour: the first 512
    // automatable parameters); entries without a function take none of them.
    struct Case { int host; bool instrument, control; };
    // Of the doubled entries only the second, 994 to 996, takes a lane. The controller entries do
    // so in the instrument edition alone, since the control edition doesn't send them.
    const Case cases[] = {
        { 7, true, true },       // VOICE MODE
        { 227, true, true },     // the last voice parameter
        { 228, false, false },   // Unused 0234
        { 993, false, false },   // Unused 0999
        { 0, false, false },     // PROGRAM, first entry
        { 3, false, false },     // Reserved 1003, first entry
        { 6, false, false },     // Reserved 1006
        { 994, true, true },     // PROGRAM
        { 995, true, true },     // VOLUME
        { 996, true, true },     // PAN
        { 997, false, false },   // Reserved 1003, second entry
        { 1000, true, false },   // CC# 0
        { 1257, true, false },   // CHANNELPRESS
    };
    auto& instrument = make();
    for (const auto& c : cases)
        EXPECT_EQ (instrument.isHostAutomatable (c.host), c.instrument) << "instrument, host " << c.host;
    auto& control = make (QuorelEdition::control);
    for (const auto& c : cases)
        EXPECT_EQ (control.isHostAutomatable (c.host), c.control) << "control, host " << c.host;

    // Every automatable parameter of the instrument edition fits in 512.
    auto& p = make();
    std::vector<int> automatable;
    for (int h = 0; h < QuorelAudioProcessor::numHostParameters; ++h)
        if (p.getParameters()[h]->isAutomatable())
            automatable.push_back (h);
    ASSERT_LE (automatable.size(), 512u);
    // These high host indices would fall outside a limit counted by plain position; they fit only
    // because unused entries are left out of the count.
    for (int h : { 994, 995, 996, 1000, 1001, 1007, 1127, 1257 })
        EXPECT_NE (std::find (automatable.begin(), automatable.end(), h), automatable.end()) << h;
}

TEST_F (ProcessorParameters, TitlesNeverRepeatTheirGroupsWord)
{
    auto& p = make();
    for (int h = 0; h < QuorelAudioProcessor::numHostParameters; ++h)
    {
        juce::StringArray words;
        // The empty last argument means that quote marks don't group words; only spaces split the
        // title.
        words.addTokens (p.hostTraits (h).title, " ", "");
        // Only neighbours are compared: "Timbre Timbre A" would fail, while a word that returns
        // later in the title is allowed.
        for (int w = 1; w < words.size(); ++w)
            EXPECT_NE (words[w], words[w - 1]) << "host " << h << ": " << p.hostTraits (h).title;
        // A title must not fall back on the host index, such as "#10" for host 10. "CC# 74" passes
        // because of its space and its different number.
        EXPECT_FALSE (p.hostTraits (h).title.contains ("#" + juce::String (h))) << p.hostTraits (h).title;
    }
    // The same control exists once per timbre, 80 host entries apart, and only the group word
    // tells the two titles apart.
    EXPECT_EQ (p.hostTraits (10).title, "Timbre A VOICE ASSIGN");
    EXPECT_EQ (p.hostTraits (90).title, "Timbre B VOICE ASSIGN");
}
