#pragma once

// Runs a callback on the message thread soon after wake() is called from
// any thread, as juce::AsyncUpdater does, for an owner that a host may
// destroy on a thread of its own. close() returns once no callback is
// running, and none runs afterwards; it waits only for a callback already
// under way, never for the message thread to come round (a host destroying
// a plug-in must not wait for a thread that may be waiting for the host).

#include <juce_events/juce_events.h>

#include <functional>

class MessageThreadWake
{
public:
    explicit MessageThreadWake (std::function<void()> callback);
    ~MessageThreadWake();

    // Any thread; posts at most one message until the callback has run.
    void wake() noexcept;
    void close();

private:
    struct Message;
    juce::ReferenceCountedObjectPtr<Message> message;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadWake)
};
