// The main window's change polling and render control.
#include "vrankerFrame.h"

#include "ChainBox.h"
#include "EffectChainBuilder.h"
#include "EffectsGrid.h"
#include "MonochromeGrid.h"
#include "SettingsBook.h"
#include "ScopedLock.h"

#include <wx/spinctrl.h>
#include <wx/utils.h>

void vrankerFrame::OnTimer(wxTimerEvent&)
{
    DoCheckState();
}

// Checks on every second idle event: the counter becomes 1 and is passed over, then 2 and the
// check runs. Skip lets wxWidgets finish its own idle work.
void vrankerFrame::OnIdle(wxIdleEvent& event)
{
    if (++idleCount % 2 == 0)
        DoCheckState();
    event.Skip();
}

// Polls for changes instead of having each control report them. It first follows the slice count,
// then gives the current state text to the render control and acts on the answer.
void vrankerFrame::DoCheckState()
{
    if (closing || !render)
        return;
    const int n = sliceNoCtrl->GetValue();
    // The grid has to differ as well, so a count that is already in place does not trigger another
    // resize.
    if (n != lastSliceNo && n != mapGrid->GetNumberCols())
        DoSliceNoChanged();
    if (!loopLoaded)
        return;
    // Nothing is examined while the user drags a slider or paints the grid.
    if (wxGetMouseState().LeftIsDown())
        return;

    // updateWaveforms takes this same lock again further down, so the lock has to allow nesting
    // within one thread.
    ScopedLock lock(&criticalSection, &lockDepth);
    const RenderControl::Check check = render->check(getMachineState());
    // A finished render updates the display and ends this round. It adds no undo step.
    if (check.kind == RenderControl::Check::FINISHED) {
        setStatus(wxString::FromUTF8(check.message));
        updateWaveforms();
        return;
    }
    if (check.kind == RenderControl::Check::NOTHING)
        return;
    setStatus(wxEmptyString);
    if (check.changed)
        history.push(render->getLastState());
}

// Renders on the calling thread and returns when done. Callers first make sure through
// waitForThread that the worker has left the loop object.
void vrankerFrame::vrankSync(LoopSlicer& loop)
{
    ScopedLock lock(&criticalSection, &lockDepth);
    if (!loopLoaded)
        return;
    std::string failure;
    if (!render->renderSync(loop, getMachineState(), &failure))
        setStatus(wxString::FromUTF8(failure));
}

// Returns true once the worker is idle and false when waitLimit runs out. After false the loop
// object must not be used, as the worker may still write to it.
bool vrankerFrame::waitForThread()
{
    ScopedLock lock(&criticalSection, &lockDepth);
    if (render->waitForThread(waitLimit))
        return true;
    setStatus(_("timed out"));
    return false;
}

void vrankerFrame::OnUpdateFileCommands(wxUpdateUIEvent& event)
{
    event.Enable(!render || !render->isRunning());
}

// Copies the control values, effect rows, both chains and the loop's figures into a snapshot, from
// which the chains are then assembled for the loop. onChainsBuilt is optional and runs last.
void vrankerFrame::buildEffectChains(LoopSlicer& loop)
{
    ScopedLock lock(&criticalSection, &lockDepth);
    EffectChainBuilder::Snapshot snapshot;
    // The index is cast straight to the control's enum, so its values have to run from 0 without
    // gaps.
    for (int c = 0; c < settings::CONTROL_COUNT; ++c)
        snapshot.controls[static_cast<size_t>(c)] = settingsBook->controlValue(static_cast<settings::Ctl>(c));
    for (const wxString& name : effectRowNames) {
        std::vector<unsigned> on;
        effectsGrid->getEffectSlices(name, on);
        snapshot.effectRows.emplace_back(name, std::move(on));
    }
    settingsBook->effectsChainBox->getItems(snapshot.effectsChain);
    settingsBook->finishingChainBox->getItems(snapshot.finishingChain);
    snapshot.channels = loop.channels;
    snapshot.inputSamples = static_cast<unsigned>(loop.dataIn.size());
    snapshot.auxCsdPath = auxCsdPath;
    EffectChainBuilder::assemble(snapshot, loop);
    if (onChainsBuilt)
        onChainsBuilt(loop);
}
