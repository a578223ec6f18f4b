// The listener list every widget keeps: once per listener, last registered
// first, and a removed listener hears nothing more (the oscillator chooser
// and the MIDI settings window remove themselves before their lists go).

#include <gtest/gtest.h>

#include <string>

#include "controls/KitListeners.h"

namespace
{
struct Hearer
{
    std::string& log;
    char name;
    void hear() { log += name; }
};

void tell (KitListenerList<Hearer>& list)
{
    list.callLastFirst (nullptr, [] (Hearer& h) { h.hear(); });
}
} // namespace

TEST (KitListenerListTest, RemovedListenersHearNothingMore)
{
    std::string log;
    Hearer a { log, 'a' }, b { log, 'b' }, c { log, 'c' };
    KitListenerList<Hearer> list;
    list.add (&a);
    list.add (&b);
    list.add (nullptr);   // passed over
    list.add (&c);
    list.add (&b);        // already there
    tell (list);
    EXPECT_EQ (log, "cba");

    list.remove (&b);
    list.remove (&b);     // no longer there: nothing changes
    tell (list);
    EXPECT_EQ (log, "cbaca");
    EXPECT_EQ (list.size(), 2);
}

TEST (KitListenerListTest, ARemovalDuringAWalkTakesEffectFromTheNextOne)
{
    std::string log;
    Hearer a { log, 'a' }, leaver { log, 'l' };
    KitListenerList<Hearer> list;
    list.add (&a);
    list.add (&leaver);

    list.callLastFirst (nullptr, [&] (Hearer& h)
    {
        h.hear();
        if (&h == &leaver)
            list.remove (&leaver);
    });
    EXPECT_EQ (log, "la");
    tell (list);
    EXPECT_EQ (log, "laa");
}
