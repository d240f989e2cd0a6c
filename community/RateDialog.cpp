#include "RateDialog.h"

#include "CommunityDialogLayout.h"
#include "CommunityGui.h"
#include "CommunityListText.h"
#include "CommunityRequests.h"
#include "PasscodeButton.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

// OnRatePreset passes the event on only after a successful rating, so the
// dialog's own wxID_OK handling ends it; OnRequestPasscode consumes its event.
wxBEGIN_EVENT_TABLE(RateDialog, wxDialog)
    EVT_BUTTON(communitylayout::ID_REQUEST_PASSCODE, RateDialog::OnRequestPasscode)
    EVT_BUTTON(wxID_OK, RateDialog::OnRatePreset)
wxEND_EVENT_TABLE()

namespace {
const char* const CAPTION = "can't rate preset";
}

RateDialog::RateDialog(wxWindow* parent, const wxString& caption, wxString* titlePointer,
                       wxString* userPointer, wxString* passcodePointer, wxString* emailPointer)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      title(*titlePointer), user(*userPointer), passcode(*passcodePointer), email(*emailPointer),
      titleOut(titlePointer), userOut(userPointer), passcodeOut(passcodePointer),
      emailOut(emailPointer)
{
    using namespace communitylayout;
    comboFont = new wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                           "Arial Unicode MS", wxFONTENCODING_DEFAULT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addSpacer(sizer);
    wxArrayString stars;
    for (int rating = 1; rating <= 5; ++rating)
        stars.Add(ratingStars(rating));
    ratingCombo = new wxComboBox(this, wxID_ANY, wxGetTranslation("rate..."), wxDefaultPosition,
                                 wxSize(FIELD_WIDTH, -1), stars, wxCB_READONLY);
    // A read-only combo box takes no text outside its items: the prompt
    // shows as its hint until a rating is chosen. GTK hides the hint of the
    // focused entry, and the combo box has the focus when the dialog opens,
    // so the prompt is also written into the entry, past the item check.
    ratingCombo->SetHint(wxGetTranslation("rate..."));
    ratingCombo->wxTextEntry::ChangeValue(wxGetTranslation("rate..."));
    ratingCombo->SetInsertionPointEnd();
    ratingCombo->SetFont(*comboFont);
    sizer->Add(ratingCombo, 0, wxLEFT | wxRIGHT, 5);
    userText = addLabelledField(this, sizer, "user", user, 0, &userLabel);
    addSpacer(sizer);
    passcodeText = addLabelledField(this, sizer, "passcode", passcode, wxTE_PASSWORD, &passcodeLabel);
    addSpacer(sizer);
    addNewUserBox(this, sizer, email, &emailLabel, &emailText, &requestPasscodeButton);
    addSpacer(sizer);
    addDialogButtons(this, sizer, "&rate preset");
    SetSizerAndFit(sizer);
    ratingCombo->SetFocus();
}

RateDialog::~RateDialog()
{
    delete comboFont;
    comboFont = nullptr;
}

wxString RateDialog::ratingStars(int rating)
{
    return communitylist::ratingStars(rating);
}

void RateDialog::OnRatePreset(wxCommandEvent& event)
{
    user = userText->GetValue();
    passcode = passcodeText->GetValue();
    wxWindow* owner = GetParent();
    if (!communitylayout::fieldsPass(owner, CAPTION, {user, passcode}, {title, user, passcode},
                                     "please fill in the user and passcode fields",
                                     "the title, user and passcode fields should be no longer than 32 characters"))
        return;
    *titleOut = title;
    *userOut = user;
    *passcodeOut = passcode;
    const int selected = ratingCombo->GetSelection();
    if (selected < 0 || selected > 4) {
        showCommunityMessage(owner, wxGetTranslation(CAPTION), wxGetTranslation("rating required"));
        return;
    }
    yieldBeforeRequest();
    wxString error;
    if (ratePreset(selected + 1, title, user, passcode, &error))
        event.Skip();
    else
        showCommunityMessage(owner, wxGetTranslation(CAPTION), error);
}

void RateDialog::OnRequestPasscode(wxCommandEvent&)
{
    user = userText->GetValue();
    email = emailText->GetValue();
    onRequestPasscodeButton(GetParent(), CAPTION, user, email, emailOut);
}
