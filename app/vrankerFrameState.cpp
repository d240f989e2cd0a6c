// The main window's machine-state text, undo and redo.
#include "vrankerFrame.h"

#include "ChainBox.h"
#include "EffectsGrid.h"
#include "MachineStateText.h"
#include "MonochromeGrid.h"
#include "ProgramFolders.h"
#include "ProgressGrid.h"
#include "SettingsBook.h"

#include <wx/spinctrl.h>

// Writes the whole setup as one text. DoPlayVranked uses it as a cache key and the polling hands
// it to the render control, so equal settings have to give equal text. The rows therefore follow
// the fixed order of effectRowNames.
wxString vrankerFrame::getMachineState()
{
    MachineStateText::Snapshot state;
    state.inputFile = inputFile;
    state.sliceNo = sliceNoCtrl->GetValue();
    state.mapGrid = mapGrid->toText();
    const int columns = mapGrid->GetNumberCols();
    std::vector<unsigned> on;
    for (const wxString& name : effectRowNames) {
        // The vector is reused between rows, so the previous row's slices have to go first.
        on.clear();
        effectsGrid->getEffectSlices(name, on);
        state.effectRows.emplace_back(name, MachineStateText::bitString(on, columns));
    }
    state.effectsChain = settingsBook->effectsChainBox->toText();
    state.finishingChain = settingsBook->finishingChainBox->toText();
    state.controls = settingsBook->collectState();
    return MachineStateText::write(state);
}

// Applies a state text to the window. It is parsed completely before anything is touched, so an
// unreadable text changes nothing.
void vrankerFrame::setMachineState(const wxString& text, bool reopen)
{
    const auto parsed = MachineStateText::read(text, effectRowNames, getSamplesDir());
    if (!parsed)
        return;

    mapGrid->clearAll();
    effectsGrid->clearAll();
    if (parsed->inputFile) {
        inputFile = *parsed->inputFile;
        updateTitle(inputFile);
    }

    // The grids get their new size before their contents are filled in below. Setting lastSliceNo
    // as well keeps DoCheckState from seeing this as a change by the user.
    const int n = parsed->sliceNo;
    sliceNoCtrl->SetValue(n);
    mapGrid->setColCount(n);
    mapGrid->setRowCount(n);
    effectsGrid->setColCount(n);
    progressGrid->setColCount(n);
    lastSliceNo = n;

    mapGrid->fromText(parsed->mapGrid);
    mapGrid->numberLabels();
    for (const auto& [name, columns] : parsed->effectRows)
        effectsGrid->setEffectSlices(name, columns);

    // The reset comes before the stored values, so a control the text does not mention does not
    // keep the value of the previous state.
    settingsBook->resetControls();
    if (parsed->effectsChain)
        settingsBook->effectsChainBox->fromText(*parsed->effectsChain);
    if (parsed->finishingChain)
        settingsBook->finishingChainBox->fromText(*parsed->finishingChain);
    settingsBook->applyState(parsed->controls);

    auiManager.Update();
    mapGrid->Refresh();
    effectsGrid->Refresh();
    progressGrid->reset();
    if (controlsShown)
        settingsBook->invalidatePreviews();

    // Undo and redo pass false and keep the audio already loaded. With true the input file is
    // opened again, and loopLoaded records whether that worked.
    if (reopen && render) {
        loopLoaded = DoOpen(render->loop(), inputFile);
        if (loopLoaded)
            updateTitle(inputFile);
    }
}

// Puts a state from the history back and renders it at once. If the worker does not finish in
// time, the render is left to the polling.
void vrankerFrame::DoUndoRedo(const wxString& text)
{
    if (!text.empty())
        setMachineState(text, false);
    // DoCheckState pushes this last state to the history when it finds a change, so it has to
    // match what the window now shows.
    render->setLastState(text);
    if (!waitForThread()) {
        // The worker still renders into the loop object: the polling renders this state after it.
        render->requestRender();
        return;
    }
    vrankSync(render->loop());
    updateWaveforms();
}

void vrankerFrame::OnUndo(wxCommandEvent&)
{
    DoUndoRedo(history.undo());
}

void vrankerFrame::OnRedo(wxCommandEvent&)
{
    DoUndoRedo(history.redo());
}

void vrankerFrame::OnUpdateUndo(wxUpdateUIEvent& event)
{
    event.Enable(history.canUndo());
}

void vrankerFrame::OnUpdateRedo(wxUpdateUIEvent& event)
{
    event.Enable(history.canRedo());
}
