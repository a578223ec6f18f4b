#include "engine/MessageThreadWake.h"

#include <atomic>

// The message lives as long as the queue holds it, so a wake posted just
// before the owner went still finds it; the lock it holds around the
// callback is the one close() takes.
struct MessageThreadWake::Message final : juce::MessageManager::MessageBase
{
    explicit Message (std::function<void()> c) : callback (std::move (c)) {}

    void messageCallback() override
    {
        posted.store (false);
        const juce::ScopedLock sl (lock);
        if (open)
            callback();
    }

    std::function<void()> callback;
    juce::CriticalSection lock;
    bool open = true;   // under lock
    std::atomic<bool> posted { false };
};

MessageThreadWake::MessageThreadWake (std::function<void()> callback)
    : message (new Message (std::move (callback)))
{
}

MessageThreadWake::~MessageThreadWake()
{
    close();
}

void MessageThreadWake::wake() noexcept
{
    if (message->posted.exchange (true))
        return;
    if (! message->post())
        message->posted.store (false);   // no message thread: nothing to wake
}

void MessageThreadWake::close()
{
    const juce::ScopedLock sl (message->lock);
    message->open = false;
}
