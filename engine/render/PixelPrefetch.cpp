#include "engine/render/PixelPrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Queued {
    std::weak_ptr<Texture> texture;
    size_t bytes = 0;
};

struct PrefetchState {
    std::mutex mutex;
    std::condition_variable wake;  // work queued, budget freed
    std::condition_variable idle;  // a thread has finished a page
    std::deque<Queued> queue;
    std::deque<std::weak_ptr<Texture>> made;  // made ahead, not yet handed out
    // Reserved when a thread takes a page, handed back when its pixels are taken.
    long long bytesAhead = 0;
    size_t budget = PixelPrefetch::kDefaultBudget;
    int busy = 0;  // threads with a page popped and not yet done with
    bool started = false, noThread = false;
};

// Never destroyed: the thread may still wait on it while the program's statics (the
// texture caches among them) are torn down.
PrefetchState& state() {
    static PrefetchState* s = new PrefetchState;
    return *s;
}

// The front page fits the budget, or nothing is ahead (a page larger than the budget goes
// alone), or it is gone and only to be dropped.
bool FrontMayGo(const PrefetchState& s) {
    const Queued& front = s.queue.front();
    return s.bytesAhead <= 0 || front.texture.expired() ||
           s.bytesAhead + static_cast<long long>(front.bytes) <= static_cast<long long>(s.budget);
}

}  // namespace

void PixelPrefetch::Run() {
    PrefetchState& s = state();
    for (;;) {
        Queued next;
        {
            std::unique_lock lock(s.mutex);
            // The front is taken only when it fits, its bytes reserved at once: the threads
            // make pages in queue order and never overrun the budget between them.
            s.wake.wait(lock, [&] { return !s.queue.empty() && FrontMayGo(s); });
            next = std::move(s.queue.front());
            s.queue.pop_front();
            s.bytesAhead += static_cast<long long>(next.bytes);
            ++s.busy;
        }
        std::shared_ptr<Texture> texture = next.texture.lock();
        bool made = false;
        try {
            made = texture && !texture->madeOnce() && texture->MakePixels(true);
        } catch (...) {
            // The caller that asks for the pixels makes them and hears of the error.
        }
        // Dropped before the thread counts itself idle: when it was the last owner, the
        // destructor has handed the bytes back by then.
        const std::weak_ptr<Texture> done = texture;
        texture.reset();
        {
            std::lock_guard lock(s.mutex);
            // Made: the bytes stay reserved until the pixels are taken (Texture hands them
            // back). Not made: the reservation goes.
            if (made)
                s.made.push_back(done);
            else
                s.bytesAhead -= static_cast<long long>(next.bytes);
            --s.busy;
            s.idle.notify_all();
            s.wake.notify_all();
        }
    }
}

void PixelPrefetch::Queue(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->canReleasePixels()) return;
    PrefetchState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.noThread) return;
    if (!s.started) {
        for (int i = 0; i < kThreads; ++i) {
            try {
                std::thread(&PixelPrefetch::Run).detach();
                s.started = true;
            } catch (const std::system_error&) {
                // Fewer threads, or none on a platform without them: then pixels are made
                // when they are asked for.
            }
        }
        if (!s.started) {
            s.noThread = true;
            return;
        }
    }
    const size_t bytes = static_cast<size_t>(texture->width()) * texture->height() * 4;
    auto at = std::upper_bound(s.queue.begin(), s.queue.end(), bytes,
                               [](size_t b, const Queued& q) { return b < q.bytes; });
    s.queue.insert(at, {texture, bytes});
    s.wake.notify_all();
}

std::shared_ptr<Texture> PixelPrefetch::NextMade() {
    PrefetchState& s = state();
    for (;;) {
        std::weak_ptr<Texture> next;
        {
            std::lock_guard lock(s.mutex);
            if (s.made.empty()) return nullptr;
            next = std::move(s.made.front());
            s.made.pop_front();
        }
        // Locked outside the mutex: a texture dropped here hands its bytes back.
        std::shared_ptr<Texture> texture = next.lock();
        if (texture && texture->pixelsInMemory()) return texture;
    }
}

size_t PixelPrefetch::bytesAhead() {
    PrefetchState& s = state();
    std::lock_guard lock(s.mutex);
    return s.bytesAhead > 0 ? static_cast<size_t>(s.bytesAhead) : 0;
}

size_t PixelPrefetch::budget() {
    PrefetchState& s = state();
    std::lock_guard lock(s.mutex);
    return s.budget;
}

void PixelPrefetch::SetBudget(size_t bytes) {
    PrefetchState& s = state();
    std::lock_guard lock(s.mutex);
    s.budget = bytes;
    s.wake.notify_all();
    s.idle.notify_all();
}

void PixelPrefetch::WaitUntilIdle() {
    PrefetchState& s = state();
    std::unique_lock lock(s.mutex);
    s.idle.wait(lock, [&] { return s.busy == 0 && (s.queue.empty() || !FrontMayGo(s)); });
}

bool PixelPrefetch::done() {
    PrefetchState& s = state();
    std::lock_guard lock(s.mutex);
    return s.queue.empty() && s.busy == 0;
}

void PixelPrefetch::Clear() {
    PrefetchState& s = state();
    std::lock_guard lock(s.mutex);
    s.queue.clear();
    s.made.clear();
}

void PixelPrefetch::Taken(size_t bytes) {
    PrefetchState& s = state();
    std::lock_guard lock(s.mutex);
    s.bytesAhead -= static_cast<long long>(bytes);
    s.wake.notify_all();
}

}  // namespace engine
