/*
 * Tests the state before building the dialog, so a refused one costs the user no typing.
 */
#include "ShareCommand.h"

#include "CommunityGui.h"
#include "CommunityRequests.h"
#include "ShareDialog.h"

#include <wx/intl.h>

bool runShareCommand(wxWindow* parent, const wxString& machineState, const wxString& inputFile,
                     wxString* preset, wxString* author, wxString* passcode, wxString* email)
{
    // An empty refusal means the state may be shared.
    const wxString refusal = shareRefusal(machineState);
    if (!refusal.empty()) {
        showCommunityMessage(parent, wxGetTranslation("can't share preset"), wxGetTranslation(refusal));
        return false;
    }
    ShareDialog dialog(parent, "share preset", preset, author, passcode, email, inputFile, machineState);
    // Cancelling gives false, as does closing the dialog.
    return dialog.ShowModal() == wxID_OK;
}
