#include "controls/HvsResorPrefetch.h"
#include "controls/HvsResorPicture.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
class Decoder
{
public:
    ~Decoder()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            quitting = true;
            queue.clear();
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }

    void post (std::vector<juce::Image> pictures)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        for (auto& p : pictures)
            queue.push_back (std::move (p));
        if (! thread.joinable())
            thread = std::thread ([this] { run(); });
        changed.notify_all();
    }

    void cancel()
    {
        std::deque<juce::Image> dropped;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            dropped.swap (queue);
        }
        changed.notify_all();
    }

    void waitUntilIdle()
    {
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait (lock, [this] { return queue.empty() && ! busy; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        for (;;)
        {
            changed.wait (lock, [this] { return quitting || ! queue.empty(); });
            if (quitting)
                return;

            auto picture = std::move (queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            HvsResorPicture::decodeNow (picture);
            picture = {};   // the last holder may be this thread: released here
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<juce::Image> queue;
    bool busy = false, quitting = false;
    std::thread thread;
};

Decoder& decoder()
{
    static Decoder d;
    return d;
}
} // namespace

namespace HvsResorPrefetch
{
void decode (std::vector<juce::Image> pictures) { decoder().post (std::move (pictures)); }
void cancel() { decoder().cancel(); }
void waitUntilIdle() { decoder().waitUntilIdle(); }
} // namespace HvsResorPrefetch
