// A host asks for a parameter's texts on its message thread while its audio
// thread plays and the instrument sends: a text lookup makes up to 1,025
// texts, and neither thread may wait for them. Each allocation the lookup
// makes (every text is one) is a point where the test runs a block and an
// instrument message on threads of their own and waits for both; a lookup
// that made its texts under the controller state's lock would keep them
// waiting until the generous deadline.

#include "processor_fixture.h"
#include "host_and_instrument.h"
#include "support/AllocationCounter.h"

namespace
{
constexpr int deadlineMs = 20000;
}

using ProcessorTextThreads = ProcessorFixture;

TEST_F (ProcessorTextThreads, TextLookupsKeepNoThreadWaiting)
{
    if (! AllocationCounter::available())
        GTEST_SKIP() << "allocations are not counted under a sanitizer";

    make();
    processor->prepareToPlay (48000.0, 64);
    HostAndInstrument others (*processor);

    // PROGRAM looks through 300 numbered names, CUTOFF through 128 numbers,
    // OSC 1 TYPE through the model's type names.
    const auto& parameters = processor->getParameters();
    for (const int internal : { (int) kParamProgram, 47, 28 })
    {
        auto* parameter = parameters[hostIndexOf (internal)];
        int points = 0;
        bool inTime = true;
        float found = -1.0f;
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
            found = parameter->getValueForText ("no such text");
            (void) parameter->getText (0.5f, 64);
        }
        others.join();

        EXPECT_TRUE (inTime) << "a block or an instrument message waited for the texts of " << internal;
        EXPECT_GT (points, 100) << internal;
        EXPECT_EQ (found, 0.0f) << internal;   // no text matched: the number it starts with, none
    }
}
