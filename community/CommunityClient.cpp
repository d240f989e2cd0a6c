/*
 * Adapts the free request functions and the rate dialog to the notebook's interface.
 */
#include "CommunityClient.h"

#include "CommunityGui.h"
#include "CommunityRequests.h"
#include "RateDialog.h"

#include <wx/intl.h>

bool CommunityClient::fetchPresetList(wxString& text)
{
    yieldBeforeRequest();
    // The leading :: reaches the free function, whose name the member hides here.
    return ::fetchPresetList(&text);
}

bool CommunityClient::downloadPreset(const wxString& title, const wxString& user, wxString& state,
                                     wxString& error)
{
    yieldBeforeRequest();
    wxString reason;
    const bool ok = ::downloadPreset(title, user, &state, &reason);
    // An empty reason stays empty, because the interface uses that to mark a request that was not
    // read.
    error = reason.empty() ? wxString() : wxGetTranslation(reason);
    return ok;
}

bool CommunityClient::ratePreset(wxWindow* parent, const wxString& title, wxString* author,
                                 wxString* passcode, wxString* email)
{
    // The dialog writes the title back; the notebook's row keeps its own.
    wxString copy = title;
    RateDialog dialog(parent, title, &copy, author, passcode, email);
    return dialog.ShowModal() == wxID_OK;
}
