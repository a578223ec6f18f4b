// A host calls the plug-in on its message thread (a parameter's texts, a
// project saved) while its audio thread plays and the instrument sends:
// neither may wait for that work. Each allocation the call makes (every text
// is one, and so is every piece of a state blob) is a point where the test
// runs a block and an instrument message on threads of their own and waits
// for both; a call that did its work under the controller state's lock
// would keep them waiting until the generous deadline.

#include "processor_fixture.h"
#include "host_and_instrument.h"
#include "support/AllocationCounter.h"

#include <functional>

namespace
{
constexpr int deadlineMs = 20000;

// Runs `call` with the block and the instrument's message at each of its
// allocations; false when they waited for it. `points` counts the allocations.
bool othersRunThroughout (HostAndInstrument& others, const std::function<void()>& call, int& points)
{
    bool inTime = true;
    {
        AllocationCounter::Hook atEach ([&]
        {
            if (! inTime)
                return;   // the threads still wait: nothing more to ask of them
            ++points;
            inTime = others.runWithin (deadlineMs);
            if (inTime)
                others.join();
        });
        call();
    }
    others.join();
    return inTime;
}
} // namespace

struct ProcessorHostCallsThreads : ProcessorFixture
{
    void SetUp() override
    {
        if (! AllocationCounter::available())
            GTEST_SKIP() << "allocations are not counted under a sanitizer";
        make();
        processor->prepareToPlay (48000.0, 64);
    }
};

TEST_F (ProcessorHostCallsThreads, TextLookupsKeepNoThreadWaiting)
{
    HostAndInstrument others (*processor);

    // PROGRAM looks through 300 numbered names, CUTOFF through 128 numbers,
    // OSC 1 TYPE through the model's type names.
    const auto& parameters = processor->getParameters();
    for (const int internal : { (int) kParamProgram, 47, 28 })
    {
        auto* parameter = parameters[hostIndexOf (internal)];
        int points = 0;
        float found = -1.0f;
        const bool inTime = othersRunThroughout (others, [&]
        {
            found = parameter->getValueForText ("no such text");
            (void) parameter->getText (0.5f, 64);
        }, points);

        EXPECT_TRUE (inTime) << "a block or an instrument message waited for the texts of " << internal;
        EXPECT_GT (points, 100) << internal;
        EXPECT_EQ (found, 0.0f) << internal;   // no text matched: the number it starts with, none
    }
}

TEST_F (ProcessorHostCallsThreads, SavingTheStateKeepsNoThreadWaiting)
{
    HostAndInstrument others (*processor);
    juce::MemoryBlock saved;
    int points = 0;
    EXPECT_TRUE (othersRunThroughout (others, [&] { processor->getStateInformation (saved); }, points));
    EXPECT_GT (points, 0);

    // The blob is whole: the layout and an intact extension, read back alike.
    EXPECT_GT ((int) saved.getSize(), QuorelAudioProcessor::bankStateSize);
    auto& restored = make();
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_EQ (again, saved);
}
