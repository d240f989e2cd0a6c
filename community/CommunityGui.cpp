/*
 * Sends each community message through one replaceable function object, with a modal box while
 * that is empty.
 */
#include "CommunityGui.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

CommunityMessageHandler& handler()
{
    static CommunityMessageHandler current;
    return current;
}

} // namespace

void showCommunityMessage(wxWindow* parent, const wxString& caption, const wxString& text)
{
    if (handler())
        handler()(parent, caption, text);
    else
        wxMessageBox(text, caption, wxOK, parent);
}

CommunityMessageHandler setCommunityMessageHandler(CommunityMessageHandler replacement)
{
    CommunityMessageHandler previous = handler();
    handler() = std::move(replacement);
    return previous;
}

void yieldBeforeRequest()
{
    // Null exempts no window from being disabled meanwhile; true makes a nested yield return
    // quietly.
    wxSafeYield(nullptr, true);
}
