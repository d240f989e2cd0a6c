// The main window's pattern commands.
#include "vrankerFrame.h"

#include "EffectsGrid.h"
#include "MonochromeGrid.h"
#include "ProgressGrid.h"

#include <wx/aui/auibar.h>
#include <wx/spinctrl.h>

#include <numeric>

namespace {

bool linked(wxAuiToolBar* bar)
{
    return bar->GetToolToggled(ID_LINK_EFFECTS);
}

} // namespace

void vrankerFrame::DoOriginalOrder(MonochromeGrid* grid)
{
    std::vector<int> pattern(static_cast<size_t>(grid->GetNumberCols()));
    std::iota(pattern.begin(), pattern.end(), 0);
    grid->setPattern(pattern);
}

void vrankerFrame::DoInvertOrder(MonochromeGrid* grid)
{
    std::vector<int> pattern(static_cast<size_t>(grid->GetNumberCols()));
    std::iota(pattern.rbegin(), pattern.rend(), 0);
    grid->setPattern(pattern);
}

void vrankerFrame::DoShuffle(MonochromeGrid*)
{
}

void vrankerFrame::DoWarp(MonochromeGrid*)
{
}

void vrankerFrame::shuffleEffects()
{
}

void vrankerFrame::warpEffects()
{
}

void vrankerFrame::DoLinkEffects()
{
    effectsLinked = !effectsLinked;
    mapToolbar->EnableTool(ID_CLEAR_EFFECTS, !effectsLinked);
    mapToolbar->ToggleTool(ID_LINK_EFFECTS, effectsLinked);
    mapToolbar->Realize();
    mapToolbar->Refresh();
    auiManager.Update();
}

void vrankerFrame::DoSliceNoChanged()
{
    const int count = sliceNoCtrl->GetValue();
    if (count == mapGrid->GetNumberCols())
        return;
    mapToolbar->Realize();
    mapGrid->setColCount(count);
    mapGrid->setRowCount(count);
    mapGrid->numberLabels();
    effectsGrid->setColCount(count);
    progressGrid->setColCount(count);
    progressGrid->reset();
    lastSliceNo = count;
}

void vrankerFrame::OnOriginalOrder(wxCommandEvent&)
{
    DoOriginalOrder(mapGrid);
}

void vrankerFrame::OnInvertOrder(wxCommandEvent&)
{
    DoInvertOrder(mapGrid);
}

void vrankerFrame::OnRotateLeft(wxCommandEvent&)
{
    if (mapGrid->GetNumberCols() == 0)
        return;
    mapGrid->rotateLeft();
    if (linked(mapToolbar))
        effectsGrid->rotateLeft();
    auiManager.Update();
}

void vrankerFrame::OnRotateRight(wxCommandEvent&)
{
    if (mapGrid->GetNumberCols() == 0)
        return;
    mapGrid->rotateRight();
    if (linked(mapToolbar))
        effectsGrid->rotateRight();
    auiManager.Update();
}

void vrankerFrame::OnShuffle(wxCommandEvent&)
{
    DoShuffle(mapGrid);
}

void vrankerFrame::OnWarp(wxCommandEvent&)
{
    DoWarp(mapGrid);
}

void vrankerFrame::OnClearPattern(wxCommandEvent&)
{
    mapGrid->clearAll();
    if (linked(mapToolbar))
        effectsGrid->clearAll();
}

void vrankerFrame::OnClearEffects(wxCommandEvent&)
{
    effectsGrid->clearAll();
}

void vrankerFrame::OnLinkEffects(wxCommandEvent&)
{
    DoLinkEffects();
}

void vrankerFrame::OnSliceNoChanged(wxSpinEvent&)
{
    DoSliceNoChanged();
}
