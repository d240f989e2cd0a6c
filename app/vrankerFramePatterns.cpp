// The main window's pattern commands.
#include "vrankerFrame.h"

#include "EffectsGrid.h"
#include "MonochromeGrid.h"
#include "PatternCommands.h"
#include "ProgressGrid.h"
#include "SettingsBook.h"
#include "WarpGrid.h"

#include <wx/aui/auibar.h>
#include <wx/spinctrl.h>


namespace {

// Tells whether the effects follow the pattern. The answer comes from the tool's state, which
// DoLinkEffects keeps equal to effectsLinked.
bool linked(wxAuiToolBar* bar)
{
    return bar->GetToolToggled(ID_LINK_EFFECTS);
}

} // namespace

// The order is made for the grid's current column count, so the new pattern fills the grid as it
// stands.
void vrankerFrame::DoOriginalOrder(MonochromeGrid* grid)
{
    grid->setPattern(PatternCommands::sourceOrder(static_cast<size_t>(grid->GetNumberCols())));
}

void vrankerFrame::DoInvertOrder(MonochromeGrid* grid)
{
    grid->setPattern(PatternCommands::invertedOrder(static_cast<size_t>(grid->GetNumberCols())));
}

void vrankerFrame::DoShuffle(MonochromeGrid* grid)
{
    grid->setPattern(PatternCommands::shuffledOrder(static_cast<size_t>(grid->GetNumberCols())));
    // The effects draw after the pattern, as a seeded run expects.
    if (linked(mapToolbar))
        shuffleEffects();
}

// Reads both grids, replaces the effects half and writes it back. The pattern half of the copy is
// left unchanged.
void vrankerFrame::shuffleEffects()
{
    PatternCommands::PatternGrids grids = PatternCommands::readGrids(*mapGrid, *effectsGrid);
    grids.effects = PatternCommands::randomEffects(grids.effects, static_cast<size_t>(effectsGrid->GetNumberCols()));
    PatternCommands::writeGrids(grids, {false, true}, *mapGrid, *effectsGrid);
}

// Reorders the current pattern by the key from the warp grid. The input is what the grid holds
// now, so warping twice applies the key to the first result. An empty key leaves pattern and
// effects alone.
void vrankerFrame::DoWarp(MonochromeGrid* grid)
{
    std::string key;
    settingsBook->warpGrid->getWarpKey(key);
    if (key.empty())
        return;
    std::vector<int> pattern;
    grid->getPattern(pattern);
    grid->setPattern(PatternCommands::warped(key, pattern));
    if (linked(mapToolbar))
        warpEffects();
}

// Fetches the key again instead of taking it from DoWarp, so it can also be called on its own.
void vrankerFrame::warpEffects()
{
    std::string key;
    settingsBook->warpGrid->getWarpKey(key);
    if (key.empty())
        return;
    PatternCommands::PatternGrids grids = PatternCommands::readGrids(*mapGrid, *effectsGrid);
    grids.effects = PatternCommands::warpedEffects(key, grids.effects,
                                                   static_cast<size_t>(effectsGrid->GetNumberCols()));
    PatternCommands::writeGrids(grids, {false, true}, *mapGrid, *effectsGrid);
}

// Flips the link and disables the separate clear button while it is on. Both tools are changed
// before the single Realize, which saves a second layout.
void vrankerFrame::DoLinkEffects()
{
    effectsLinked = !effectsLinked;
    mapToolbar->EnableTool(ID_CLEAR_EFFECTS, !effectsLinked);
    mapToolbar->ToggleTool(ID_LINK_EFFECTS, effectsLinked);
    mapToolbar->Realize();
    mapToolbar->Refresh();
    auiManager.Update();
}

// Brings the grids to the count in the spin control. The comparison with the grid's real column
// count makes a second call for the same change, from the event and then from the polling, do
// nothing.
void vrankerFrame::DoSliceNoChanged()
{
    const int count = sliceNoCtrl->GetValue();
    if (count == mapGrid->GetNumberCols())
        return;
    mapToolbar->Realize();
    mapGrid->setColCount(count);
    // The pattern grid is square, with one row for each slice and one column for each step. The
    // effects grid changes its columns only, as its rows are the effects.
    mapGrid->setRowCount(count);
    // The labels are numbered once the new rows and columns exist.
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

// Moves the pattern, and with the link on the effects too, so that effects stay with their
// columns. An empty grid has nothing to rotate.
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

// With the link on, the effects are cleared too; their own clear button is disabled then.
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
