#include "WorkerPool.h"

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

struct WorkerPool::Job {
    const std::function<void(size_t)>* task;
    size_t count;
    size_t next = 0;
    size_t unfinished;
    std::exception_ptr error;
    size_t errorIndex = 0;
};

// Jobs are claimed index by index under the lock: tasks are coarse (a channel,
// a slice), and a job on the caller's stack is then touched only under the
// lock, which ends before the caller may return.
struct WorkerPool::State {
    std::mutex lock;
    std::condition_variable work;
    std::condition_variable finished;
    std::deque<Job*> queue;
    // Workers asleep on `work`, the only ones a new job must wake.
    size_t sleeping = 0;
};

WorkerPool& WorkerPool::shared()
{
    // At most eight threads in all: a step rarely has more parts than that
    // at a size where another thread pays for itself.
    static WorkerPool* pool = new WorkerPool(std::min(8u, std::max(1u, std::thread::hardware_concurrency())) - 1);
    return *pool;
}

WorkerPool::WorkerPool(size_t workers) : state_(new State), workers_(workers)
{
#ifdef __GLIBC__
    // Each worker allocates in an arena of its own, and glibc's sliding mmap
    // threshold then keeps the buffers of a long loop (tens of megabytes) in
    // those arenas, where the freed ones pile up render after render. A fixed
    // threshold maps every block of 4 MB or more on its own and unmaps it when
    // it is freed; smaller blocks, such as a short loop's channels, stay on
    // the heap as before.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
    for (size_t i = 0; i < workers_; ++i)
        std::thread([this] { workLoop(); }).detach();
}

namespace {

// Runs one claimed index and records its failure; the lock is not held.
void runIndex(const std::function<void(size_t)>& task, size_t index, std::exception_ptr& error)
{
    try {
        task(index);
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace

void WorkerPool::workLoop()
{
    std::unique_lock<std::mutex> guard(state_->lock);
    for (;;) {
        if (state_->queue.empty()) {
            ++state_->sleeping;
            state_->work.wait(guard, [this] { return !state_->queue.empty(); });
            --state_->sleeping;
        }
        Job* job = state_->queue.front();
        const size_t index = job->next++;
        if (job->next == job->count)
            state_->queue.pop_front();
        guard.unlock();
        std::exception_ptr error;
        runIndex(*job->task, index, error);
        guard.lock();
        if (error && (!job->error || index < job->errorIndex)) {
            job->error = error;
            job->errorIndex = index;
        }
        if (--job->unfinished == 0)
            state_->finished.notify_all();
    }
}

void WorkerPool::run(size_t count, const std::function<void(size_t)>& task)
{
    if (count == 0)
        return;
    if (count == 1 || workers_ == 0) {
        for (size_t i = 0; i < count; ++i)
            task(i);
        return;
    }
    Job job;
    job.task = &task;
    job.count = count;
    job.unfinished = count;
    std::unique_lock<std::mutex> guard(state_->lock);
    state_->queue.push_back(&job);
    const size_t wake = std::min(count - 1, state_->sleeping);
    if (wake == state_->sleeping) {
        state_->work.notify_all();
    } else {
        for (size_t i = 0; i < wake; ++i)
            state_->work.notify_one();
    }
    // The caller works on its own job until every index is claimed.
    while (job.next < job.count) {
        const size_t index = job.next++;
        if (job.next == job.count)
            state_->queue.erase(std::find(state_->queue.begin(), state_->queue.end(), &job));
        guard.unlock();
        std::exception_ptr error;
        runIndex(task, index, error);
        guard.lock();
        if (error && (!job.error || index < job.errorIndex)) {
            job.error = error;
            job.errorIndex = index;
        }
        --job.unfinished;
    }
    state_->finished.wait(guard, [&job] { return job.unfinished == 0; });
    if (job.error)
        std::rethrow_exception(job.error);
}
