#pragma once
// Runs one render of a loop object on a detached worker thread. The thread
// reports its end only through the shared render state, which it sets to
// VRANK_DONE as its very last access to anything shared.
#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <string>

class LoopSlicer;

enum {
    VRANK_IDLE = 0,
    VRANK_RUNNING = 1,
    VRANK_DONE = 2,
};

class VrankThread : public wxThread {
public:
    // The caller then calls Create(); when it succeeds it sets the render
    // state to VRANK_RUNNING, clears the loop object's cancel byte and calls
    // Run(). The thread deletes itself when it ends.
    VrankThread(LoopSlicer* slicer, std::atomic<int>* renderState, std::string* message, uint32_t sliceCount);
    // Public only so that a thread whose Create() failed can be deleted.
    ~VrankThread() override;

    LoopSlicer* slicer;
    std::atomic<int>* renderState;
    std::string* message;
    uint32_t sliceCount;

protected:
    void OnExit() override;
    ExitCode Entry() override;
};
