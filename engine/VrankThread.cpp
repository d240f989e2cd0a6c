#include "VrankThread.h"

#include "LoopSlicer.h"

#include <exception>

VrankThread::VrankThread(LoopSlicer* slicer, std::atomic<int>* renderState, std::string* message, uint32_t sliceCount)
    : wxThread(wxTHREAD_DETACHED), slicer(slicer), renderState(renderState), message(message), sliceCount(sliceCount)
{
}

VrankThread::~VrankThread() = default;

// The render state is stored once, in Entry: a second store here could mark
// a newer render done while it still runs.
void VrankThread::OnExit() {}

wxThread::ExitCode VrankThread::Entry()
{
    // No exception may leave the worker: report it as the render's message.
    auto report = [this](const char* what) {
        try {
            if (message)
                *message = std::string("vrank: ") + what;
        } catch (...) {
        }
    };
    try {
        if (slicer)
            slicer->vrank(sliceCount);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error");
    }
    // Publishes everything the render wrote; nothing shared is touched after.
    if (renderState)
        renderState->store(VRANK_DONE, std::memory_order_release);
    return nullptr;
}
