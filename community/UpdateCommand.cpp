/*
 * Asks for the version verdict and shows one window for it: a message box when there is no usable
 * answer, else an UpdateDialog. The overload without addresses only supplies the built-in ones.
 */
#include "UpdateCommand.h"

#include "CommunityGui.h"
#include "UpdateDialog.h"

#include <wx/intl.h>

void checkForUpdates(wxWindow* parent)
{
    checkForUpdates(parent, builtInUpdateAddresses());
}

void checkForUpdates(wxWindow* parent, const UpdateAddresses& addresses)
{
    const wxString caption = "can't check for updates";
    yieldBeforeRequest();
    // Passed to checkVersion to be filled in; only the Newer case uses it, for the link's label.
    wxString code;
    // The request is over before any dialog opens.
    switch (checkVersion(addresses.versionUrl, &code)) {
    case UpdateVerdict::NotRead:
        showCommunityMessage(parent, caption, "check internet connection");
        return;
    case UpdateVerdict::UnexpectedFormat:
        showCommunityMessage(parent, caption, "unexpected file format");
        return;
    // A message with empty link strings makes the dialog show plain text; the Newer case does the
    // reverse to get the link.
    case UpdateVerdict::Latest: {
        UpdateDialog dialog(parent, wxGetTranslation("no update available"),
                            wxGetTranslation("the currently installed version is already the latest version"),
                            wxString(), wxString());
        dialog.ShowModal();
        return;
    }
    case UpdateVerdict::Newer: {
        UpdateDialog dialog(parent, "update available", wxString(),
                            downloadLinkLabel(code, addresses.site),
                            wxString::FromUTF8(addresses.downloadUrl));
        dialog.ShowModal();
        return;
    }
    }
}
