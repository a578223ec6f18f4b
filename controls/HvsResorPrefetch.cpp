/*
 * Passes images from the calling thread through a queue to worker threads, which force the pixels
 * of each to be made. One mutex guards the queue, the busy count and the quitting flag, and one
 * condition variable wakes both the workers and whoever waits for idleness. The single decoder is
 * a local static, built on first use; its destructor drops the queue and joins the threads.
 */
#include "controls/HvsResorPrefetch.h"
#include "controls/HvsResorPicture.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// Two threads: the knob strip, the largest picture, decodes beside the rest.
constexpr int decodingThreads = 2;

class Decoder
{
public:
    ~Decoder()
    {
        {
            // Set under the lock so that a worker about to sleep cannot miss it. A picture already
            // being decoded is finished before its thread can be joined.
            const std::lock_guard<std::mutex> lock (mutex);
            quitting = true;
            queue.clear();
        }
        changed.notify_all();
        for (auto& thread : threads)
            thread.join();
    }

    void post (std::vector<juce::Image> pictures)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        for (auto& p : pictures)
            queue.push_back (std::move (p));
        // Only the first call starts threads; they block on the mutex held here until this call
        // returns.
        while (threads.size() < (size_t) decodingThreads)
            threads.emplace_back ([this] { run(); });
        changed.notify_all();
    }

    void cancel()
    {
        // Declared outside the locked scope so that the images are released after the unlock and
        // do not hold up the workers.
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
        changed.wait (lock, [this] { return queue.empty() && busy == 0; });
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
            // Raised before the unlock: otherwise waitUntilIdle could see an empty queue while
            // this picture is still being decoded.
            ++busy;
            lock.unlock();
            HvsResorPicture::decodeNow (picture);
            picture = {};   // the last holder may be this thread: released here
            lock.lock();
            --busy;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<juce::Image> queue;
    int busy = 0;
    bool quitting = false;
    std::vector<std::thread> threads;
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
