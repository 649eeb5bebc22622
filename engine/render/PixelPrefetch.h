// Makes the pixels of textures made from files (atlas pages) on background threads, the
// smallest pages first, so that the frame that loads a scene does not decode every page it
// names and the frame that first draws a page seldom has to. Smallest first: most pages
// are ready soonest for the bytes decoded, and the story's first figures (a run, a walk)
// are on pages of 6 MiB, behind 90 MiB of larger and later ones in load order; pages of
// one size keep the order they were queued in.
// What is made ahead and not yet asked for is held to a budget of bytes: the threads wait
// for pixels to be taken before they make more, so a story of many pages never has all of
// them decoded at once. The render system hands one made page a frame to its backend
// (NextMade), which uploads it and lets it release its pixels, so the budget frees in
// whatever order the pages are first drawn. A page larger than the budget is still made,
// alone. A page asked for before a thread came to it is made by the caller
// (Texture::image()), and the threads skip it.
// Errors of the threads' decoding are dropped: the texture stays without pixels, and the
// caller that asks for them makes them and gets the error itself.
// Where no thread can be started, nothing is made ahead; textures make their pixels when
// asked.
#pragma once
#include <cstddef>
#include <memory>

namespace engine {

class Texture;

class PixelPrefetch {
public:
    static constexpr size_t kDefaultBudget = size_t{32} << 20;
    // Two: with one, the autoplay drew pages before the thread had made them in five
    // sub-scenes, with two in one; a phone's other cores still have the audio mixer and the
    // GPU driver to run.
    static constexpr int kThreads = 2;

    // Queues a texture whose pixels come from a source, before every larger one; others are
    // ignored. The queue holds it weakly: a texture dropped before its turn is skipped.
    static void Queue(const std::shared_ptr<Texture>& texture);
    // The oldest page made ahead whose pixels are still waiting to be taken; null when none
    // is. Each page is handed out once.
    static std::shared_ptr<Texture> NextMade();
    // Bytes of pixels made ahead and not yet asked for.
    static size_t bytesAhead();
    static size_t budget();
    static void SetBudget(size_t bytes);
    // Waits until the threads have nothing they may do now: the queue empty, or what is left
    // waiting for the budget (tests and benchmarks, for figures that do not depend on how
    // far it has come).
    static void WaitUntilIdle();
    // Whether every queued page has been made or dropped and no thread is making one.
    static bool done();
    // Drops everything queued (the texture caches are cleared).
    static void Clear();

private:
    friend class Texture;
    static void Run();  // the thread
    // Pixels made ahead were taken, released or dropped: they leave the budget.
    static void Taken(size_t bytes);
};

}  // namespace engine
