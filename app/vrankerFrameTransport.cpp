// The main window's playback commands.
#include "vrankerFrame.h"

#include <wx/grid.h>
#include <wx/spinctrl.h>

void vrankerFrame::OnPlayVranked(wxCommandEvent&)
{
}

void vrankerFrame::OnPlayOriginal(wxCommandEvent&)
{
}

void vrankerFrame::OnTogglePlay(wxCommandEvent&)
{
}

void vrankerFrame::OnPause(wxCommandEvent&)
{
}

void vrankerFrame::OnStop(wxCommandEvent&)
{
}

void vrankerFrame::OnToggleLoop(wxCommandEvent&)
{
}

void vrankerFrame::OnVolumeChanged(wxSpinEvent&)
{
}

void vrankerFrame::OnGridLabelClick(wxGridEvent&)
{
    // Consumed: passed on, the grid would select the column.
}
