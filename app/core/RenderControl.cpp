/*
 * Renders the loop on a worker thread or inside the call, and remembers which machine-state text
 * the slicer's output belongs to. Repeated calls to check() drive the background work: one call
 * starts a render, a later one asks it to stop when the text has changed, and another collects the
 * result and labels it. The atomics state, cancel and workers link the two threads. renderSync()
 * skips the worker and refuses the shared slicer while a background render is using it.
 */
#include "RenderControl.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

// Notes whether a render got as far as mapping its slices. check() needs this to tell new output
// from output that was there before a render cancelled at its start.
class RenderControl::TrackedMapper : public VrankGridMapper<LoopSlicer::Slice> {
public:
    explicit TrackedMapper(const std::vector<int>& pattern) : VrankGridMapper(pattern) {}
    void map(std::vector<LoopSlicer::Slice>& slices) override
    {
        reached.store(true, std::memory_order_relaxed);
        VrankGridMapper::map(slices);
    }
    std::atomic<bool> reached{false};
};

class RenderControl::Worker : public VrankThread {
public:
    Worker(LoopSlicer* slicer, std::atomic<int>* state, std::string* message, uint32_t count,
           std::atomic<int>* workers)
        : VrankThread(slicer, state, message, count), workers(workers)
    {
        // Counted on the starting thread before Run(), so the destructor of RenderControl cannot
        // see zero while a worker is about to begin.
        workers->fetch_add(1);
    }
    // Runs also for the delete after a failed Create(), which brings the count back down.
    ~Worker() override { workers->fetch_sub(1, std::memory_order_release); }

private:
    std::atomic<int>* workers;
};

namespace {

bool holdsLoop(const LoopSlicer& loop)
{
    return loop.getState() != WAV16_INIT && loop.getState() != WAV16_ERROR;
}

} // namespace

RenderControl::RenderControl(Sources sources)
    : sources(std::move(sources)), slicer(std::make_unique<LoopSlicer>(&cancel, &message, CROSSFADE))
{
}

RenderControl::~RenderControl()
{
    // The request shortens the wait below, which is needed because the worker holds pointers into
    // this object.
    if (state.load(std::memory_order_acquire) == VRANK_RUNNING)
        cancel.store(1);
    // Until the thread object is deleted the worker still uses the counter.
    while (workers.load(std::memory_order_acquire) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool RenderControl::isRunning() const
{
    return state.load(std::memory_order_acquire) == VRANK_RUNNING;
}

bool RenderControl::hasOutputFor(const wxString& stateText) const
{
    // An empty label means that the output's state is unknown, so an empty stateText does not
    // match it.
    return !rendered.empty() && rendered == stateText && slicer->getState() == WAV16_HAS_DATA_OUT;
}

RenderControl::Check RenderControl::check(const wxString& currentState)
{
    Check result;
    // One load per check: a render that ends after it is seen by the next check.
    const int seen = state.load(std::memory_order_acquire);
    // A finished render is collected before the text is compared. A change made meanwhile is left
    // for the next call, as lastState is not updated here.
    if (seen == VRANK_DONE) {
        const bool succeeded = backgroundMap && backgroundMap->reached.load(std::memory_order_relaxed) &&
                               slicer->getState() == WAV16_HAS_DATA_OUT;
        // The label is the text saved at the start, since the current one may have changed during
        // the render.
        if (succeeded)
            rendered = pendingState;
        else if (slicer->getState() != WAV16_HAS_DATA_OUT)
            rendered.clear();
        // A render cancelled on entry leaves the earlier output, still labelled as it was.
        result.kind = Check::FINISHED;
        result.message.swap(message);
        message.clear();
        state.store(VRANK_IDLE, std::memory_order_release);
        return result;
    }

    // The lengths are compared first as a cheap test. stateChanged lets an unchanged text through
    // while its render is still owed.
    if (currentState.length() == lastState.length() && currentState == lastState && !stateChanged)
        return result;
    if (currentState != lastState) {
        result.changed = true;
        lastState = currentState;
    }
    // Stays set across a cancel. When the text changes during a render, calls return
    // CANCEL_REQUESTED until the worker ends, then one returns FINISHED and the next starts the
    // render for the latest text.
    stateChanged = true;
    if (seen == VRANK_RUNNING) {
        cancel.store(1);
        result.kind = Check::CANCEL_REQUESTED;
        return result;
    }
    Check started = startAsync();
    started.changed = result.changed;
    return started;
}

RenderControl::Check RenderControl::startAsync()
{
    Check result;
    result.kind = Check::NOT_STARTED;
    if (!holdsLoop(*slicer)) {
        std::printf("vrankAsync: wav16State == WAV16_INIT || wav16State == WAV16_ERROR\n");
        // Without a loop the change counts as handled, so the line above is not printed again
        // until the text changes.
        stateChanged = false;
        return result;
    }
    try {
        slicer->resetMapper();
        backgroundMap = std::make_unique<TrackedMapper>(sources.pattern());
        // The slicer gets a bare pointer, so the map is held in a member that outlives this call.
        slicer->mapper = backgroundMap.get();
        sources.buildChains(*slicer);
        const auto slices = static_cast<uint32_t>(backgroundMap->indexMap.size());

        auto* thread = new Worker(slicer.get(), &state, &message, slices, &workers);
        if (thread->Create() != wxTHREAD_NO_ERROR) {
            delete thread;
            state.store(VRANK_IDLE, std::memory_order_release);
            throw std::runtime_error("vrankerFrame::vrankAsync() - thread->Create() unsuccessful");
        }
        // All of this must precede Run(). Were VRANK_RUNNING stored afterwards, it could overwrite
        // the VRANK_DONE of a quick worker, and check() would never collect it; an old cancel
        // request would stop the new render.
        pendingState = lastState;
        message.clear();
        state.store(VRANK_RUNNING, std::memory_order_release);
        stateChanged = false;
        cancel.store(0);
        thread->Run();
        result.kind = Check::STARTED;
    } catch (const std::exception& e) {
        // After an exception from the steps before the launch, stateChanged is still set, so the
        // next check() tries again.
        std::printf("vrankAsync: %s\n", e.what());
    }
    std::fflush(stdout);
    return result;
}

bool RenderControl::waitForThread(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Waits for the render to end but does not collect it; check() still has to. The state is
    // tested before the clock, so a zero limit succeeds when nothing runs.
    while (isRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
}

bool RenderControl::renderSync(LoopSlicer& target, const wxString& stateText, std::string* failure)
{
    // For any other slicer, the label, the cancel flag and the background map are left alone.
    const bool shared = &target == slicer.get();
    if (shared && isRunning())
        return false;
    if (!holdsLoop(target)) {
        std::printf("vrankSync: wav16State == WAV16_INIT || wav16State == WAV16_ERROR\n");
        std::fflush(stdout);
        if (shared)
            stateChanged = false;
        return false;
    }
    if (shared) {
        // A cancel request left over from an ended render would stop this one at once.
        cancel.store(0);
        // A finished background render not yet shown must not relabel this output.
        if (backgroundMap)
            backgroundMap->reached.store(false, std::memory_order_relaxed);
    }

    // The render's own message: a finished background render's message waits to be shown.
    std::string own;
    std::string* const shownMessage = target.message;
    // The address of a local must not stay in the slicer; it is put back below, also after a
    // caught exception.
    target.message = &own;
    bool ok = false;
    try {
        target.resetMapper();
        TrackedMapper map(sources.pattern());
        target.mapper = &map;
        sources.buildChains(target);
        ok = target.vrank(static_cast<uint32_t>(map.indexMap.size()));
    } catch (const std::exception& e) {
        std::printf("vrankSync: %s\n", e.what());
        std::fflush(stdout);
        own = std::string("vrankSync: ") + e.what();
    }
    // The map dies with this call; the slice bounds of the new output stay for the preview.
    target.mapper = nullptr;
    target.message = shownMessage;
    if (!ok && failure)
        *failure = own;
    // A failed render clears the label, so hasOutputFor() does not offer what is left in the
    // slicer.
    if (shared)
        rendered = ok ? stateText : wxString();
    return ok;
}
