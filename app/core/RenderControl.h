#pragma once
// The render protocol around the loop object: the change check the window
// runs on every poll, the one background render at a time with its cancel
// request, the bounded wait, and the render on the calling thread. It owns
// the loop object with its cancel byte and message, and remembers which
// machine-state text the loop object's output was rendered from.
//
// All of it runs on the GUI thread. The worker shares the loop object, the
// render state, the cancel byte and the message; nothing here touches the
// loop object while a worker runs.
#include "LoopSlicer.h"
#include "VrankThread.h"

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class RenderControl {
public:
    // Everything a render takes from the window besides the loop object.
    struct Sources {
        // The pattern grid's slice map, one entry per column (its length is the slice count).
        std::function<std::vector<int>()> pattern;
        // Fills the loop object's two effect lists from the current controls.
        std::function<void(LoopSlicer&)> buildChains;
    };

    // What one check found.
    struct Check {
        enum Kind {
            NOTHING,           // no change, nothing finished
            FINISHED,          // a background render has ended; message holds its message
            STARTED,           // a change and a new background render
            CANCEL_REQUESTED,  // a change while a render runs: it was asked to stop
            NOT_STARTED,       // a change that could not be rendered (no loop, no thread)
        };
        Kind kind = NOTHING;
        // The text differed from the last one seen: the caller pushes it onto the undo history.
        bool changed = false;
        std::string message; // FINISHED: the render's message, UTF-8, empty on success
    };

    static constexpr uint32_t CROSSFADE = 1024;
    static constexpr std::chrono::milliseconds WAIT_LIMIT{10000};

    explicit RenderControl(Sources sources);
    // Asks a running render to stop and waits for it without limit: the
    // worker never outlives the loop object.
    ~RenderControl();
    RenderControl(const RenderControl&) = delete;
    RenderControl& operator=(const RenderControl&) = delete;

    LoopSlicer& loop() { return *slicer; }
    const LoopSlicer& loop() const { return *slicer; }

    // One poll with the window's current machine-state text.
    Check check(const wxString& currentState);

    // The text the next check compares with; undo, redo and a successful open
    // set it so the check does not take their state for a change.
    void setLastState(const wxString& text) { lastState = text; }
    const wxString& getLastState() const { return lastState; }
    // A change is waiting for its background render.
    bool isChangePending() const { return stateChanged; }
    // Renders the current state at a later check without a new history
    // entry (an applied state whose render could not run at once).
    void requestRender() { stateChanged = true; }

    bool isRunning() const;
    // Waits for a running background render in short steps, up to limit;
    // true when none runs any more. The GUI thread blocks meanwhile.
    bool waitForThread(std::chrono::milliseconds limit = WAIT_LIMIT);

    // Renders target on the calling thread with the current pattern and
    // chains, labelling its output with stateText. Refuses (false, nothing
    // touched) while a background render runs, or when the target holds no
    // loop. A failure's text goes to *failure.
    bool renderSync(LoopSlicer& target, const wxString& stateText, std::string* failure);

    // The machine-state text the window's loop object's output belongs to;
    // empty when it holds no valid output.
    const wxString& outputState() const { return rendered; }
    bool hasOutputFor(const wxString& stateText) const;
    // The loop object was refilled (a new open): its old output is gone.
    void forgetOutput() { rendered.clear(); }

    // For the loop object's own use; tests read them.
    std::atomic<int>& renderState() { return state; }
    std::atomic<char>& cancelFlag() { return cancel; }

private:
    // A slice map that notes that a render reached it, so that a render
    // cancelled on entry (old output left in place) is told from a new output.
    class TrackedMapper;
    // The worker thread, which says when it is gone.
    class Worker;

    Check startAsync();

    Sources sources;
    std::atomic<int> state{VRANK_IDLE};
    std::atomic<char> cancel{0};
    std::atomic<int> workers{0}; // worker threads not yet deleted
    std::string message;
    std::unique_ptr<LoopSlicer> slicer;
    std::unique_ptr<TrackedMapper> backgroundMap; // lives until the next background render
    wxString lastState;
    wxString pendingState; // the text the running background render renders
    wxString rendered;
    bool stateChanged = false;
};
