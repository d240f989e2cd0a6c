#pragma once
// A few persistent threads that share the independent parts of one render
// step: the two channels of an effect, the slice positions of one per-slice
// entry, the frames of a mask. The caller takes part in its own step and
// returns only when every part has run, so steps keep their order and a
// render can still be cancelled between them. Steps may nest (an effect run
// on a worker may split its channels), and several renders may use the pool
// at once.
//
// The pool is made on first use and never destroyed: its threads wait idle
// until the process ends, so neither exit nor the order of static
// destruction waits for them or pulls their state away.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

class WorkerPool {
public:
    static WorkerPool& shared();

    // Runs task(0) .. task(count - 1), each once, spread over the pool and
    // the calling thread. When tasks throw, the exception of the lowest such
    // index is rethrown here after every task has ended.
    void run(size_t count, const std::function<void(size_t)>& task);

    // Threads that work on a step, the caller included.
    size_t concurrency() const { return workers_ + 1; }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

private:
    explicit WorkerPool(size_t workers);
    struct Job;
    struct State;
    void workLoop();
    State* state_;
    size_t workers_;
};

// Channels shorter than this are not worth handing to another thread...
constexpr size_t kParallelChannelSamples = 16384;
// ...unless every sample costs a function of its own (an LFO) or more.
constexpr size_t kParallelHeavyChannelSamples = 2048;

// fn(*left, 0), and fn(*right, 1) beside it on the pool when there is a right
// channel and the channels hold at least minSamples: for effects whose
// channels do not depend on each other.
template <typename Channel, typename Fn>
void forEachChannel(Channel* left, Channel* right, Fn fn, size_t minSamples = kParallelChannelSamples)
{
    const size_t longest = std::max(left ? left->size() : 0, right ? right->size() : 0);
    if (!left || !right || longest < minSamples) {
        if (left)
            fn(*left, size_t(0));
        if (right)
            fn(*right, size_t(1));
        return;
    }
    WorkerPool::shared().run(2, [&](size_t i) { fn(i == 0 ? *left : *right, i); });
}
